#include "chatcontroller.h"

#include "chatwindow.h"
#include "room/components/roomcomponent.h"
#include "room/ui/mainmenuwindow.h"
#include "room/windows/windowfocuschangeevent.h"

namespace vz {

ChatController::ChatController(RoomComponent *room) : BaseController(room)
{
    if (ChatWindow *window = chatWindow()) {
        window->addEventListener(WindowFocusChangeEvent::EVENT_WINDOWFOCUSCHANGE, this,
                                 [this](Event &e) { handlesChatWindowFocusChanges(e); });
    }
    // TODO: hear the chat gateway's new-public-message, new-private-conversation,
    // new-private-message and public-chat-enabled notices and the chat window's send and
    // switch events, once the chat gateway and those views exist.
}

ChatController::~ChatController() = default;

ChatWindow *ChatController::chatWindow() const
{
    return qobject_cast<ChatWindow *>(room->chatWindow());
}

void ChatController::clearChatStatus()
{
    // TODO: cancel the public messages' delivery timers and empty the messages, private
    // rooms, tabs and selectors, once the chat feature keeps them.
    m_unreadMessages = false;
    if (ChatWindow *window = chatWindow()) {
        window->setPublicChatSwitchShown(true);
        window->setInputBarShown(true);
    }
}

void ChatController::handlesChatWindowFocusChanges(Event &)
{
    ChatWindow *window = chatWindow();
    MainMenuWindow *menu = room->mainMenuWindow();
    if (!window || !menu)
        return;
    if (!window->IsOnFocus() && m_unreadMessages) {
        if (!menu->existsChatNotification())
            menu->showNewChatMessageAnimation();
        return;
    }
    m_unreadMessages = false;
    menu->hideNewChatMessageAnimation();
}

} // namespace vz
