/*
 * Keeps the selected tab, the unread counters and the title of the entered conversation. The taps
 * that change this state do so before they raise their event, so a listener sees the new state.
 * The methods the window calls raise no event, so it can drive the selector without hearing its
 * own choice back.
 */
#include "chatselectorcomponent.h"

#include "chatevents.h"
#include "notifycreatenewprivatechatevent.h"

namespace vz {

ChatSelectorComponent::ChatSelectorComponent(QQuickItem *parent) : UiItem(parent) {}

ChatSelectorComponent::~ChatSelectorComponent() = default;

void ChatSelectorComponent::newPublicChatMessageAdded()
{
    if (!PublicChatTabSelected())
        setUnreadPublicMessagesCount(UnreadPublicMessagesCount() + 1);
}

void ChatSelectorComponent::newPrivateChatMessageAdded(double id)
{
    // With conversation 7 entered and the public tab in front, a line for 7 is counted and a line
    // for 9 is not; with no conversation entered, both are counted.
    if (!PrivateChatTabSelected() && (!PrivateChatSelected() || id == SelectedChatId()))
        setUnreadPrivateMessagesCount(UnreadPrivateMessagesCount() + 1);
}

void ChatSelectorComponent::selectPrivateChatTab()
{
    setPublicChatTabSelected(false);
    setPrivateChatTabSelected(true);
    setUnreadPrivateMessagesCount(0);
}

void ChatSelectorComponent::enterPrivateChatWith(double id, const QString &name)
{
    setPrivateChatSelected(true);
    setSelectedChatId(id);
    setSelectedChatUserName(name);
}

void ChatSelectorComponent::resetUnreadPublicMessages()
{
    setUnreadPublicMessagesCount(0);
}

void ChatSelectorComponent::clearChatsSelectors()
{
    setPublicChatTabSelected(true);
    setPrivateChatTabSelected(false);
    setPrivateChatSelected(false);
    setUnreadPublicMessagesCount(0);
    setUnreadPrivateMessagesCount(0);
    setSelectedChatId(0);
    setSelectedChatUserName(QString());
}

void ChatSelectorComponent::tapPublicChatTab()
{
    // A tap on the tab already in front raises nothing, so the window's handler does not run and
    // the typed text is kept.
    if (PublicChatTabSelected())
        return;
    setPublicChatTabSelected(true);
    setPrivateChatTabSelected(false);
    setUnreadPublicMessagesCount(0);
    dispatchEvent(NotifyPublicChatTabSelectedEvent());
}

void ChatSelectorComponent::tapPrivateChatTab()
{
    if (PrivateChatTabSelected())
        return;
    selectPrivateChatTab();
    dispatchEvent(NotifyPrivateChatTabSelectedEvent());
}

void ChatSelectorComponent::tapAddNewPrivateRoom()
{
    dispatchEvent(NotifyCreateNewPrivateChatEvent());
}

void ChatSelectorComponent::tapGoBackToList()
{
    setPrivateChatSelected(false);
    setSelectedChatId(0);
    setSelectedChatUserName(QString());
    dispatchEvent(NotifyGoBackToPrivateChatsListEvent());
}

} // namespace vz
