/*
 * Turns taps on a conversation tile into events. Once its parts are ready, the tile registers with
 * its nearest PrivateChatRoomsComponent ancestor, if it has one. Closing fades the tile first, and
 * from then on m_removing blocks selection and a second close.
 */
#include "chatroomcomponent.h"

#include "chatevents.h"
#include "platform/ui/effect.h"
#include "privatechatroomscomponent.h"

#include <QPointer>

namespace vz {

ChatRoomComponent::ChatRoomComponent(QQuickItem *parent) : UiItem(parent) {}

ChatRoomComponent::~ChatRoomComponent() = default;

void ChatRoomComponent::partsReady()
{
    UiItem::partsReady();
    for (QQuickItem *p = parentItem(); p; p = p->parentItem()) {
        if (auto *rooms = qobject_cast<PrivateChatRoomsComponent *>(p)) {
            rooms->listenTo(this);
            break;
        }
    }
}

void ChatRoomComponent::tapBody()
{
    if (m_removing)
        return;
    setUnreadMessages(0);
    dispatchEvent(NotifyChatRoomSelectedEvent(ChatRoomId(), UserName()));
}

void ChatRoomComponent::tapClose()
{
    removeRoom();
}

void ChatRoomComponent::removeRoom()
{
    if (m_removing)
        return;
    m_removing = true;
    Effect *effect = Effect::fade(this, 0, RemoveRoomDurationMs);
    QPointer<ChatRoomComponent> self(this);
    // The id is copied here, so the close event names the conversation the tile had when its
    // removal began.
    const double id = ChatRoomId();
    connect(effect, &Effect::effectEnd, this, [self, id] {
        if (self)
            self->dispatchEvent(NotifyChatRoomClosedEvent(id));
    });
    effect->playOnce();
}

} // namespace vz
