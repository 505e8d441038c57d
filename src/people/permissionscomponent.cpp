#include "permissionscomponent.h"

namespace vz {

PermissionsComponent::PermissionsComponent(QQuickItem *parent) : UiItem(parent) {}

PermissionsComponent::~PermissionsComponent() = default;

} // namespace vz
