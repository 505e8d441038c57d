#include "connectingcomponent.h"

namespace vz {

ConnectingComponent::ConnectingComponent(QQuickItem *parent) : UiItem(parent) {}

ConnectingComponent::~ConnectingComponent() = default;

} // namespace vz
