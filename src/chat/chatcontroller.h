#pragma once

#include "room/controllers/basecontroller.h"

namespace vz {

class ChatWindow;
class Event;

// The controller of public and private chat. What is built so far is what the room frame
// calls: the clean-up of the chat state and the chat badge of the main menu following the chat
// window's focus. Made fifth of the room controllers.
class ChatController : public BaseController {
    Q_OBJECT
public:
    explicit ChatController(RoomComponent *room);
    ~ChatController() override;

    // Empties the chat state (unread mark included) and shows the public-chat switch and the
    // input bar again.
    void clearChatStatus();
    // On "windowFocusChange" of the chat window: the chat badge shows while the window lacks
    // the focus and messages are unread; otherwise the unread mark is cleared and the badge
    // hidden.
    void handlesChatWindowFocusChanges(Event &event);

    // Messages arrived that the user has not read yet (set by the message notices).
    bool unreadMessages() const { return m_unreadMessages; }
    void setUnreadMessages(bool unread) { m_unreadMessages = unread; }

private:
    ChatWindow *chatWindow() const;
    bool m_unreadMessages = false;
};

} // namespace vz
