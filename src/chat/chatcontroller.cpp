#include "chatcontroller.h"

#include "chatevents.h"
#include "chatnames.h"
#include "chatwindow.h"
#include "gateway/events/notifynewchatconversationevent.h"
#include "gateway/events/notifynewchatmessageevent.h"
#include "gateway/events/notifynewprivatechatmessageevent.h"
#include "gateway/events/notifypublicchatenabled.h"
#include "gateway/gateways/chatgateway.h"
#include "people/participantscontroller.h"
#include "people/participantslistwindow.h"
#include "people/permissionsoptionscomponent.h"
#include "privatechatroomscomponent.h"
#include "room/components/overlaybasecomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "room/ui/mainmenuwindow.h"
#include "room/windows/windowfocuschangeevent.h"
#include "startprivatechatevent.h"
#include "whiteboard/whiteboardwindow.h"

#include <cmath>

namespace vz {

ChatController::ChatController(RoomComponent *room) : BaseController(room)
{
    ChatGateway &gateway = ChatProxy();
    gateway.on<NotifyNewChatMessageEvent>(
        NotifyNewChatMessageEvent::EVENT_NEWPUBLICCHATMESSAGE, this,
        [this](NotifyNewChatMessageEvent &e) { handlesNewPublicMessage(e); });
    gateway.on<NotifyNewChatConversationEvent>(
        NotifyNewChatConversationEvent::EVENT_NOTIFYNEWCHATCONVERSATION, this,
        [this](NotifyNewChatConversationEvent &e) { handlesNewConversation(e); });
    gateway.on<NotifyNewPrivateChatMessageEvent>(
        NotifyNewPrivateChatMessageEvent::EVENT_NOTIFYNEWPRIVATECHATMESSAGE, this,
        [this](NotifyNewPrivateChatMessageEvent &e) { handlesNewPrivateMessage(e); });
    gateway.on<NotifyPublicChatEnabled>(
        NotifyPublicChatEnabled::EVENT_NOTIFYPUBLICCHATENABLED, this,
        [this](NotifyPublicChatEnabled &e) { handlesNotifyPublicChatEnabled(e); });

    ChatWindow *window = chatWindow();
    if (!window)
        return;
    window->addEventListener(WindowFocusChangeEvent::EVENT_WINDOWFOCUSCHANGE, this,
                             [this](Event &e) { handlesChatWindowFocusChanges(e); });
    window->on<SendNewPublicChatMessageEvent>(
        SendNewPublicChatMessageEvent::EVENT_SENDNEWPUBLICCHATMESSAGE, this,
        [](SendNewPublicChatMessageEvent &e) {
            ChatProxy().sendChatMessage(e.Message(), e.MessageIndex());
        });
    window->on<SendNewPrivateChatMessageEvent>(
        SendNewPrivateChatMessageEvent::EVENT_SENDNEWPRIVATECHATMESSAGE, this,
        [](SendNewPrivateChatMessageEvent &e) {
            ChatProxy().sendRealTimeMessage(e.ChatRoomId(), e.Message(), e.MessageIndex());
        });
    connect(window, &ChatWindow::publicChatSwitchTapped, this, &ChatController::togglePublicChat);
    for (EventDispatcher *source : {static_cast<EventDispatcher *>(room->participantsListWindow()),
                                    static_cast<EventDispatcher *>(room->permissionSettings())}) {
        if (!source)
            continue;
        source->on<StartPrivateChatEvent>(StartPrivateChatEvent::EVENT_STARTPRIVATECHAT, this,
                                          [this](StartPrivateChatEvent &e) {
                                              e.stopPropagation();
                                              startPrivateChat(e.ClientId());
                                          });
    }
}

ChatController::~ChatController() = default;

ChatWindow *ChatController::chatWindow() const
{
    return qobject_cast<ChatWindow *>(room->chatWindow());
}

void ChatController::clearChatStatus()
{
    m_partnerNames.clear();
    if (ChatWindow *window = chatWindow())
        window->clearChatStatus();
    m_unreadMessages = false;
    if (MainMenuWindow *menu = room->mainMenuWindow())
        menu->hideNewChatMessageAnimation();
}

void ChatController::addPublicChatNotification(const QString &clientId, const QString &text)
{
    ChatWindow *window = chatWindow();
    if (!window)
        return;
    MessageDTO message;
    message.text = text;
    message.userFromClientId = clientId;
    message.userFromDisplayName = ChatNames::nameOf(clientId, QString());
    window->addNewPublicMessage(message, true);
    otherParticipantsMessage();
}

void ChatController::refreshNewMessagesNotification()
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

void ChatController::handlesChatWindowFocusChanges(Event &)
{
    refreshNewMessagesNotification();
}

void ChatController::otherParticipantsMessage()
{
    m_unreadMessages = true;
    refreshNewMessagesNotification();
}

void ChatController::handlesNewPublicMessage(const NotifyNewChatMessageEvent &event)
{
    ChatWindow *window = chatWindow();
    if (!window)
        return;
    const MessageDTO &message = event.Message();
    if (ChatNames::isCurrentUser(message.userFromClientId)) {
        window->notifyPublicChatArrived(message);
        return;
    }
    window->addNewPublicMessage(message);
    otherParticipantsMessage();
}

void ChatController::handlesNotifyPublicChatEnabled(const NotifyPublicChatEnabled &event)
{
    RoomContext::setIsPublicChatEnabled(event.Enabled());
    if (!event.Enabled()) {
        if (ChatWindow *window = chatWindow())
            window->setInputText(QString());
    }
}

void ChatController::togglePublicChat()
{
    // The switch changes chat for the whole room: only a teacher or an admin may use it.
    if (!ChatNames::currentUserIsPresenter())
        return;
    const bool enabled = !RoomContext::IsPublicChatEnabled();
    RoomContext::setIsPublicChatEnabled(enabled);
    if (ChatWindow *window = chatWindow())
        window->setInputText(QString());
    ChatProxy().changeChatStatus(enabled);
}

void ChatController::startPrivateChat(const QString &partner)
{
    ChatWindow *window = chatWindow();
    if (!window)
        return;
    ChatProxy().startRealTimeConversation(partner);
    RoomContext::setPrivateChatClientId(partner);
    if (!window->IsOnFocus()) {
        if (RoomContext::ShowStrokesEditor()) {
            if (auto *board = qobject_cast<WhiteboardWindow *>(room->whiteboardWindow()))
                board->hideStrokesEditor();
            RoomContext::setShowStrokesEditor(false);
        }
        if (UIController *ui = room->uiController())
            ui->setFocusOnChatWindow();
    }
    window->enterPrivateChatRoomsList();
    // The general list closes only when it is the one open: the partner list closes itself
    // when a partner is chosen, and a second close on the same window would cut that short.
    if (RoomContext::ShowingParticipantsList() &&
        !RoomContext::ShowingPrivateChatParticipantSelectionList()) {
        if (auto *list = qobject_cast<ParticipantsListWindow *>(room->participantsListWindow()))
            list->closeParticipantsList();
    }
    if (auto *panel = qobject_cast<PermissionsOptionsComponent *>(room->permissionSettings()))
        panel->hidePermissionsWithParticipantsList();
    if (ParticipantsController *participants = room->participantsController())
        participants->lowerParticipantHand(partner);
}

void ChatController::handlesNewConversation(const NotifyNewChatConversationEvent &event)
{
    const RealTimePrivateConversationDTO &c = event.Conversation();
    ChatWindow *window = chatWindow();
    if (!window || !std::isfinite(c.Id))
        return;
    const qint64 id = std::llround(c.Id);
    const bool toMe = ChatNames::isCurrentUser(c.ToClientId);
    const QString partnerId = toMe ? c.FromClientId : c.ToClientId;
    const QString partnerName = toMe ? c.FromUserName : c.ToUserName;
    m_partnerNames.insert(id, partnerName);
    window->addNewPrivateChatRoom(id, partnerId, partnerName);
    if (!partnerId.isEmpty() && RoomContext::PrivateChatClientId() == partnerId) {
        RoomContext::setPrivateChatClientId(QString());
        window->enterNewPrivateChatRoom(id, partnerName);
    }
}

void ChatController::handlesNewPrivateMessage(const NotifyNewPrivateChatMessageEvent &event)
{
    const ChatConversationDTO &message = event.Message();
    ChatWindow *window = chatWindow();
    if (!window || !std::isfinite(message.Id))
        return;
    if (ChatNames::isCurrentUser(message.FromClientId)) {
        window->privateChatsRooms()->notifyPrivateChatArrived(message);
        return;
    }
    window->addNewPrivateMessage(message, m_partnerNames.value(std::llround(message.Id)));
    otherParticipantsMessage();
}

} // namespace vz
