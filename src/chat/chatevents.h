#pragma once

#include "platform/events/event.h"

#include <QString>

namespace vz {

// "sendNewPublicChatMessage": the chat window sends an own public line. Not bubbling.
class SendNewPublicChatMessageEvent : public Event {
public:
    static inline const QString EVENT_SENDNEWPUBLICCHATMESSAGE =
        QStringLiteral("sendNewPublicChatMessage");

    SendNewPublicChatMessageEvent(const QString &message, int messageIndex);
    ~SendNewPublicChatMessageEvent() override;

    const QString &Message() const { return m_message; }
    int MessageIndex() const { return m_messageIndex; }

private:
    QString m_message;
    int m_messageIndex;
};

// "sendNewPrivateChatMessage": the chat window sends an own line into the entered conversation.
// Not bubbling.
class SendNewPrivateChatMessageEvent : public Event {
public:
    static inline const QString EVENT_SENDNEWPRIVATECHATMESSAGE =
        QStringLiteral("sendNewPrivateChatMessage");

    SendNewPrivateChatMessageEvent(double chatRoomId, const QString &message, int messageIndex);
    ~SendNewPrivateChatMessageEvent() override;

    double ChatRoomId() const { return m_chatRoomId; }
    const QString &Message() const { return m_message; }
    int MessageIndex() const { return m_messageIndex; }

private:
    double m_chatRoomId;
    QString m_message;
    int m_messageIndex;
};

// "notifyPublicChatTabSelected": the selector's public tab was chosen. Not bubbling.
class NotifyPublicChatTabSelectedEvent : public Event {
public:
    static inline const QString EVENT_NOTIFYPUBLICCHATTABSELECTED =
        QStringLiteral("notifyPublicChatTabSelected");
    NotifyPublicChatTabSelectedEvent();
    ~NotifyPublicChatTabSelectedEvent() override;
};

// "notifyPrivateChatTabSelected": the selector's private tab was chosen. Not bubbling.
class NotifyPrivateChatTabSelectedEvent : public Event {
public:
    static inline const QString EVENT_NOTIFYPRIVATECHATTABSELECTED =
        QStringLiteral("notifyPrivateChatTabSelected");
    NotifyPrivateChatTabSelectedEvent();
    ~NotifyPrivateChatTabSelectedEvent() override;
};

// "notifyGoBackToPrivateChatsList": the selector's back button was tapped. Not bubbling.
class NotifyGoBackToPrivateChatsListEvent : public Event {
public:
    static inline const QString EVENT_NOTIFYGOBACKTOPRIVATECHATSLIST =
        QStringLiteral("notifyGoBackToPrivateChatsList");
    NotifyGoBackToPrivateChatsListEvent();
    ~NotifyGoBackToPrivateChatsListEvent() override;
};

// "notifyChatRoomSelected": a conversation tile's body was tapped. Bubbling: the conversations
// component enters the conversation, the chat window enters it on its side and stops it.
class NotifyChatRoomSelectedEvent : public Event {
public:
    static inline const QString EVENT_NOTIFYCHATROOMSELECTED =
        QStringLiteral("notifyChatRoomSelected");

    NotifyChatRoomSelectedEvent(double chatRoomId, const QString &userName);
    ~NotifyChatRoomSelectedEvent() override;

    double ChatRoomId() const { return m_chatRoomId; }
    const QString &UserName() const { return m_userName; }

private:
    double m_chatRoomId;
    QString m_userName;
};

// "notifyChatRoomClosed": a conversation tile's removal effect has ended. Not bubbling.
class NotifyChatRoomClosedEvent : public Event {
public:
    static inline const QString EVENT_NOTIFYCHATROOMCLOSED = QStringLiteral("notifyChatRoomClosed");

    explicit NotifyChatRoomClosedEvent(double chatRoomId);
    ~NotifyChatRoomClosedEvent() override;

    double ChatRoomId() const { return m_chatRoomId; }

private:
    double m_chatRoomId;
};

} // namespace vz
