/*
 * Runs the chat column: sends and receives lines and decides which tab, input bar and switch are
 * shown. An own public line is appended to m_public and gets a timer in m_publicTimers under its
 * index, which ends with the echo or the timeout. Private lines go to the rooms component, which
 * keeps their lines and timers. Choices made in the selector and the tiles arrive as events, are
 * stopped here and change the window's tab and selection state.
 */
#include "chatwindow.h"

#include "chatevents.h"
#include "chatnames.h"
#include "chatselectorcomponent.h"
#include "gateway/entities/chatconversationdto.h"
#include "gateway/entities/messagedto.h"
#include "platform/time/timer.h"
#include "privatechatroomscomponent.h"
#include "room/context/roomcontext.h"

namespace vz {

ChatWindow::ChatWindow(QQuickItem *parent)
    : BaseLayoutWindow(parent), m_public(new ChatLinesModel(this))
{
    // The rights properties are computed on each read from the room state, the tab and the switch
    // flag. Every one of these sources is therefore forwarded to rightsChanged; without that, QML
    // bindings would keep old values.
    connect(&RoomContext::Instance(), &RoomContext::IsPublicChatEnabledChanged, this,
            &ChatWindow::rightsChanged);
    connect(&RoomContext::Instance(), &RoomContext::CurrentUserChanged, this,
            &ChatWindow::rightsChanged);
    connect(this, &ChatWindow::chromeChanged, this, &ChatWindow::rightsChanged);
    connect(this, &ChatWindow::tabsChanged, this, &ChatWindow::rightsChanged);
}

ChatWindow::~ChatWindow()
{
    cancelPublicTimers();
}

void ChatWindow::partsReady()
{
    BaseLayoutWindow::partsReady();
    // Called for their side effect: the listeners are attached now, not at the first use.
    selector();
    privateChatsRooms();
}

// Callers need no null check: if the skin has no part of this name, a plain child of the window is
// made and takes the name.
template <class T> T *ChatWindow::partOrBare(const QString &name)
{
    if (T *found = partAs<T>(name))
        return found;
    auto *made = new T(this);
    made->setObjectName(name);
    made->completeBare();
    return made;
}

// Each of the selector's choices is consumed here (the tab table).
void ChatWindow::listenToSelectorChoice(const QString &type, void (ChatWindow::*handler)())
{
    m_selector->addEventListener(type, this, [this, handler](Event &e) {
        e.stopPropagation();
        (this->*handler)();
    });
}

ChatSelectorComponent *ChatWindow::selector()
{
    // The QPointer reads null again once the part is destroyed; the next call then finds or makes
    // another one and attaches the listeners to it.
    if (!m_selector) {
        m_selector = partOrBare<ChatSelectorComponent>(QStringLiteral("chatSelector"));
        listenToSelectorChoice(NotifyPublicChatTabSelectedEvent::EVENT_NOTIFYPUBLICCHATTABSELECTED,
                               &ChatWindow::publicTabChosen);
        listenToSelectorChoice(
            NotifyPrivateChatTabSelectedEvent::EVENT_NOTIFYPRIVATECHATTABSELECTED,
            &ChatWindow::privateTabChosen);
        listenToSelectorChoice(
            NotifyGoBackToPrivateChatsListEvent::EVENT_NOTIFYGOBACKTOPRIVATECHATSLIST,
            &ChatWindow::backToList);
    }
    return m_selector;
}

PrivateChatRoomsComponent *ChatWindow::privateChatsRooms()
{
    if (!m_rooms) {
        m_rooms = partOrBare<PrivateChatRoomsComponent>(QStringLiteral("privateChatsRooms"));
        m_rooms->on<NotifyChatRoomSelectedEvent>(
            NotifyChatRoomSelectedEvent::EVENT_NOTIFYCHATROOMSELECTED, this,
            [this](NotifyChatRoomSelectedEvent &e) {
                e.stopPropagation();
                // NaN or an infinity has no integer to round to, so such an id enters nothing,
                // though its event is still stopped.
                if (std::isfinite(e.ChatRoomId()))
                    enterConversation(std::llround(e.ChatRoomId()), e.UserName());
            });
    }
    return m_rooms;
}

void ChatWindow::setPublicChatSwitchShown(bool shown)
{
    if (m_publicChatSwitchShown == shown)
        return;
    m_publicChatSwitchShown = shown;
    Q_EMIT chromeChanged();
}

void ChatWindow::setInputBarShown(bool shown)
{
    if (m_inputBarShown == shown)
        return;
    m_inputBarShown = shown;
    Q_EMIT chromeChanged();
}

void ChatWindow::setInputText(const QString &text)
{
    // Longer text is cut, not refused: 4005 characters become the first 4000. The comparison uses
    // the cut text, so a difference beyond the limit emits no change.
    const QString capped = text.left(MaxMessageLength);
    if (m_inputText == capped)
        return;
    m_inputText = capped;
    Q_EMIT inputTextChanged();
}

bool ChatWindow::publicChatEnabled() const
{
    return RoomContext::IsPublicChatEnabled();
}

bool ChatWindow::publicChatSwitchAvailable() const
{
    return m_publicChatSwitchShown && ChatNames::currentUserIsPresenter();
}

bool ChatWindow::inputEnabled() const
{
    return m_showingPrivate || RoomContext::IsPublicChatEnabled() ||
           ChatNames::currentUserIsPresenter();
}

void ChatWindow::tapPublicChatSwitch()
{
    if (publicChatSwitchAvailable())
        Q_EMIT publicChatSwitchTapped();
}

void ChatWindow::sendMessage()
{
    const QString text = m_inputText;
    if (text.isEmpty())
        return;
    if (m_showingPrivate) {
        sendPrivateMessage(text);
        return;
    }
    if (!inputEnabled())
        return;
    // Taken before the append: with 5 lines in the list the new one gets index 5, which then
    // identifies it in the timer table, the request and the echo.
    const int index = m_public->count();
    MessageDTO own;
    own.text = text;
    own.messageIndex = index;
    own.userFromClientId = ChatNames::currentClientId();
    own.userFromDisplayName = ChatNames::currentUserName();
    addNewPublicMessage(own);
    // The timer is kept before the request goes out, so an echo handled during the send finds
    // the line's entry.
    const TaskId task =
        Timer::callLater(DeliveryTimeoutMs, this, [this, index] { showErrorOnPublicChat(index); });
    // Overwriting an entry would leave its old timer running, and that timer would later fail the
    // new line.
    if (m_publicTimers.contains(index))
        Timer::cancel(m_publicTimers.value(index));
    m_publicTimers.insert(index, task);
    dispatchEvent(SendNewPublicChatMessageEvent(text, index));
    setInputText(QString());
}

void ChatWindow::sendPrivateMessage(const QString &text)
{
    // With only the list of conversations shown there is no addressee, so nothing is sent and the
    // typed text stays.
    if (!m_privateSelected)
        return;
    PrivateChatRoomsComponent *rooms = privateChatsRooms();
    const qint64 id = m_privateRoomId;
    const int index = rooms->getChatMessagesCount(id);
    const QString me = ChatNames::currentClientId();
    // The rooms component starts the delivery timer of an own line itself, so none is kept here.
    // This comes before the request, so the line is already there if an echo arrives during the
    // send.
    rooms->addNewMessage(id, me, ChatNames::currentUserName(), ChatNames::colorOf(me), text, index);
    dispatchEvent(SendNewPrivateChatMessageEvent(static_cast<double>(id), text, index));
    setInputText(QString());
}

void ChatWindow::addNewPublicMessage(const MessageDTO &message, bool highlighted)
{
    if (m_noPublicMessagesShown) {
        m_noPublicMessagesShown = false;
        Q_EMIT noPublicMessagesShownChanged();
    }
    const bool own = ChatNames::isCurrentUser(message.userFromClientId);
    ChatLine line;
    line.UserName = message.userFromDisplayName;
    line.Message = message.text;
    line.AlignChatRight = own;
    line.IsPublicChat = true;
    line.UserNameColor = ChatNames::colorOf(message.userFromClientId);
    line.Arrived = !own;
    line.Highlighted = highlighted;
    m_public->append(line);
    // sendMessage() also adds its lines through this method, and these must not raise the unread
    // counter.
    if (!own)
        selector()->newPublicChatMessageAdded();
}

void ChatWindow::notifyPublicChatArrived(const MessageDTO &message)
{
    // An echo that confirm() turns down leaves the timer running, so the line can still time out.
    if (!m_public->confirm(message.messageIndex, message.text))
        return;
    if (auto it = m_publicTimers.find(message.messageIndex); it != m_publicTimers.end()) {
        Timer::cancel(it.value());
        m_publicTimers.erase(it);
    }
}

void ChatWindow::showErrorOnPublicChat(int messageIndex)
{
    // The timer has just fired, so its entry is only dropped, with nothing to cancel.
    m_publicTimers.remove(messageIndex);
    m_public->fail(messageIndex);
}

void ChatWindow::cancelPublicTimers()
{
    for (TaskId task : std::as_const(m_publicTimers))
        Timer::cancel(task);
    m_publicTimers.clear();
}

void ChatWindow::addNewPrivateChatRoom(qint64 conversationId, const QString &otherClientId,
                                       const QString &otherUserName)
{
    privateChatsRooms()->createNewChatRoom(conversationId, otherUserName,
                                           ChatNames::colorOf(otherClientId));
}

void ChatWindow::addNewPrivateMessage(const ChatConversationDTO &message,
                                      const QString &fallbackName)
{
    // sendPrivateMessage() has already added the user's own line, so a copy coming through here
    // would show it twice.
    if (ChatNames::isCurrentUser(message.FromClientId) || !std::isfinite(message.Id))
        return;
    const qint64 id = std::llround(message.Id);
    privateChatsRooms()->addNewMessage(
        id, message.FromClientId, ChatNames::nameOf(message.FromClientId, fallbackName),
        ChatNames::colorOf(message.FromClientId), message.Text, message.MessageIndex);
    selector()->newPrivateChatMessageAdded(static_cast<double>(id));
}

void ChatWindow::setShowingPrivate(bool showing)
{
    if (m_showingPrivate == showing)
        return;
    m_showingPrivate = showing;
    Q_EMIT tabsChanged();
}

void ChatWindow::setPrivateSelection(bool selected, qint64 id)
{
    if (m_privateSelected == selected && m_privateRoomId == id)
        return;
    // Both fields change before the one signal, so no listener sees a new flag with an old id.
    m_privateSelected = selected;
    m_privateRoomId = id;
    Q_EMIT tabsChanged();
}

void ChatWindow::publicTabChosen()
{
    // The input is shared by both tabs, so a draft is dropped on a switch; otherwise a private
    // text could go out to the whole room.
    setInputText(QString());
    setShowingPrivate(false);
    setPublicChatSwitchShown(true);
    setInputBarShown(true);
}

void ChatWindow::privateTabChosen()
{
    setInputText(QString());
    setShowingPrivate(true);
    // Exactly one flag is touched. Coming from the public tab with no conversation entered, the
    // bar is hidden and the switch flag stays set; with one entered, the bar stays for typing and
    // the switch flag is cleared.
    if (!m_privateSelected && m_inputBarShown)
        setInputBarShown(false);
    else
        setPublicChatSwitchShown(false);
}

void ChatWindow::backToList()
{
    setInputText(QString());
    setPrivateSelection(false, 0);
    privateChatsRooms()->showChatRoomList();
    // enterConversation() has cleared the switch flag and shown the bar, so on the usual way back
    // only the bar is left to hide.
    if (m_inputBarShown)
        setInputBarShown(false);
    else
        setPublicChatSwitchShown(false);
}

// Both a tile's selection event and enterNewPrivateChatRoom() end here. The selection is set
// first, so it is in place when the chrome signals go out.
void ChatWindow::enterConversation(qint64 id, const QString &name)
{
    setPrivateSelection(true, id);
    selector()->enterPrivateChatWith(static_cast<double>(id), name);
    setPublicChatSwitchShown(false);
    setInputBarShown(true);
}

// Unlike privateTabChosen(), this keeps the typed text and both chrome flags, because
// selectPrivateChatTab() raises no event that would run that handler.
void ChatWindow::enterPrivateChatRoomsList()
{
    setShowingPrivate(true);
    selector()->selectPrivateChatTab();
}

void ChatWindow::enterNewPrivateChatRoom(qint64 conversationId, const QString &userName)
{
    setShowingPrivate(true);
    privateChatsRooms()->selectChatRoomById(conversationId);
    selector()->selectPrivateChatTab();
    enterConversation(conversationId, userName);
}

void ChatWindow::clearChatStatus()
{
    // The timers go with the lines: new lines are numbered from the emptied list, and a leftover
    // timeout for index 0 would fail the new first line.
    cancelPublicTimers();
    m_public->clear();
    setShowingPrivate(false);
    setPrivateSelection(false, 0);
    setPublicChatSwitchShown(true);
    // Emitted before the setter, whose chromeChanged would otherwise reach the skin before it
    // knows to leave out the animation.
    Q_EMIT inputBarPutBack();
    setInputBarShown(true);
    privateChatsRooms()->removeAllMessages();
    // This selects the public tab without an event, so publicTabChosen() does not run and the
    // window's own flags have to be set above.
    selector()->clearChatsSelectors();
}

// The selected tab, the private conversations and their counter stay as they are, but the shared
// input is emptied even while a private conversation is entered.
void ChatWindow::resetPublicChat()
{
    cancelPublicTimers();
    m_public->clear();
    setInputText(QString());
    selector()->resetUnreadPublicMessages();
}

} // namespace vz
