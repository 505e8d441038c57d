#include "breakoutroomspopupcomponent.h"

#include "room/context/roomcontext.h"

namespace vz {

BreakoutRoomsPopupComponent::BreakoutRoomsPopupComponent(QQuickItem *parent) : UiItem(parent) {}

BreakoutRoomsPopupComponent::~BreakoutRoomsPopupComponent() = default;

void BreakoutRoomsPopupComponent::setMessage()
{
    const QString text = RoomContext::BreakoutRoomsMessageText();
    if (text == m_messageText)
        return;
    m_messageText = text;
    Q_EMIT messageTextChanged();
}

} // namespace vz
