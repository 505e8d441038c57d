#pragma once

#include "room/controllers/basecontroller.h"

#include <QHash>
#include <QString>

namespace vz {

class ChatWindow;
class Event;
class NotifyNewChatConversationEvent;
class NotifyNewChatMessageEvent;
class NotifyNewPrivateChatMessageEvent;
class NotifyPublicChatEnabled;

// The controller of public and private chat: turns the chat gateway's notices into calls on
// the chat window and the window's send requests into remote calls, keeps the unread mark
// behind the main menu's chat badge and switches public chat. Made fifth of the room
// controllers; subscribes in its constructor.
class ChatController : public BaseController {
    Q_OBJECT
public:
    explicit ChatController(RoomComponent *room);
    ~ChatController() override;

    // Empties the chat (lines, timers, conversations, tabs), clears the unread mark and hides
    // the main menu's chat badge, so nothing of one room shows in the next.
    void clearChatStatus();
    // A highlighted public line from that participant, named by the roster.
    void addPublicChatNotification(const QString &clientId, const QString &text);
    // The badge rule: while the chat window lacks the focus and messages are unread the badge
    // shows (an existing one is left alone); otherwise the mark is cleared and the badge hidden.
    void refreshNewMessagesNotification();
    void handlesChatWindowFocusChanges(Event &event);
    void handlesNotifyPublicChatEnabled(const NotifyPublicChatEnabled &event);
    // On "startPrivateChat" from the participant list or the permission panel: asks the
    // server for the conversation, remembers the partner, brings the chat window forward on
    // its private tab (closing an open stroke editor first), closes the participant list and
    // the permission panel and lowers the partner's raised hand.
    void startPrivateChat(const QString &partner);

    // Messages arrived that the user has not read yet.
    bool unreadMessages() const { return m_unreadMessages; }
    bool unreadChatMessages() const { return m_unreadMessages; }
    void setUnreadMessages(bool unread) { m_unreadMessages = unread; }

private:
    ChatWindow *chatWindow() const;
    void handlesNewPublicMessage(const NotifyNewChatMessageEvent &event);
    void handlesNewConversation(const NotifyNewChatConversationEvent &event);
    void handlesNewPrivateMessage(const NotifyNewPrivateChatMessageEvent &event);
    void togglePublicChat();
    void otherParticipantsMessage();

    bool m_unreadMessages = false;
    // The partner names of the conversations seen, for senders without roster entry.
    QHash<qint64, QString> m_partnerNames;
};

} // namespace vz
