#include "chatevents.h"

namespace vz {

SendNewPublicChatMessageEvent::SendNewPublicChatMessageEvent(const QString &message,
                                                             int messageIndex)
    : Event(EVENT_SENDNEWPUBLICCHATMESSAGE, false), m_message(message), m_messageIndex(messageIndex)
{}
SendNewPublicChatMessageEvent::~SendNewPublicChatMessageEvent() = default;

SendNewPrivateChatMessageEvent::SendNewPrivateChatMessageEvent(double chatRoomId,
                                                               const QString &message,
                                                               int messageIndex)
    : Event(EVENT_SENDNEWPRIVATECHATMESSAGE, false), m_chatRoomId(chatRoomId), m_message(message),
      m_messageIndex(messageIndex)
{}
SendNewPrivateChatMessageEvent::~SendNewPrivateChatMessageEvent() = default;

NotifyPublicChatTabSelectedEvent::NotifyPublicChatTabSelectedEvent()
    : Event(EVENT_NOTIFYPUBLICCHATTABSELECTED, false)
{}
NotifyPublicChatTabSelectedEvent::~NotifyPublicChatTabSelectedEvent() = default;

NotifyPrivateChatTabSelectedEvent::NotifyPrivateChatTabSelectedEvent()
    : Event(EVENT_NOTIFYPRIVATECHATTABSELECTED, false)
{}
NotifyPrivateChatTabSelectedEvent::~NotifyPrivateChatTabSelectedEvent() = default;

NotifyGoBackToPrivateChatsListEvent::NotifyGoBackToPrivateChatsListEvent()
    : Event(EVENT_NOTIFYGOBACKTOPRIVATECHATSLIST, false)
{}
NotifyGoBackToPrivateChatsListEvent::~NotifyGoBackToPrivateChatsListEvent() = default;

NotifyChatRoomSelectedEvent::NotifyChatRoomSelectedEvent(double chatRoomId, const QString &userName)
    : Event(EVENT_NOTIFYCHATROOMSELECTED, true), m_chatRoomId(chatRoomId), m_userName(userName)
{}
NotifyChatRoomSelectedEvent::~NotifyChatRoomSelectedEvent() = default;

NotifyChatRoomClosedEvent::NotifyChatRoomClosedEvent(double chatRoomId)
    : Event(EVENT_NOTIFYCHATROOMCLOSED, false), m_chatRoomId(chatRoomId)
{}
NotifyChatRoomClosedEvent::~NotifyChatRoomClosedEvent() = default;

} // namespace vz
