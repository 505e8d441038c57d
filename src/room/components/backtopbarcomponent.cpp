#include "backtopbarcomponent.h"

#include "room/events/gobackmenuevent.h"

namespace vz {

BackTopbarComponent::BackTopbarComponent(QQuickItem *parent) : UiItem(parent) {}

BackTopbarComponent::~BackTopbarComponent() = default;

void BackTopbarComponent::backTapped()
{
    dispatchEvent(GoBackMenuEvent());
}

} // namespace vz
