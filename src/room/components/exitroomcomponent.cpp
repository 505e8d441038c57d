#include "exitroomcomponent.h"

#include "closeroomcheckevent.h"
#include "helpcomponent.h"

namespace vz {

ExitRoomComponent::ExitRoomComponent(QQuickItem *parent) : UiItem(parent) {}

ExitRoomComponent::~ExitRoomComponent() = default;

void ExitRoomComponent::toggleCloseRoom()
{
    m_closeRoom = !m_closeRoom;
    Q_EMIT CloseRoomChanged();
    dispatchEvent(CloseRoomCheckEvent(m_closeRoom));
}

void ExitRoomComponent::setCloseRoomShown(bool shown)
{
    if (m_closeRoomShown == shown)
        return;
    m_closeRoomShown = shown;
    Q_EMIT closeRoomShownChanged();
}

QUrl ExitRoomComponent::checkSourceOn()
{
    return HelpComponent::checkSourceOn();
}

QUrl ExitRoomComponent::checkSourceOff()
{
    return HelpComponent::checkSourceOff();
}

} // namespace vz
