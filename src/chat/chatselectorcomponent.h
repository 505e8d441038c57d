#pragma once

#include "platform/ui/propertymacros.h"
#include "platform/ui/uiitem.h"

namespace vz {

// The chat's tab selector: the public and private tabs with their unread counters, the
// add-conversation button, the back button and the title of the entered conversation. Every
// tap is consumed here; the choices are raised as the selector's events.
class ChatSelectorComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    VZ_OBSERVABLE(bool, PublicChatTabSelected, publicChatTabSelected, true)
    VZ_OBSERVABLE(bool, PrivateChatTabSelected, privateChatTabSelected, false)
    VZ_OBSERVABLE(bool, PrivateChatSelected, privateChatSelected, false)
    VZ_OBSERVABLE(int, UnreadPublicMessagesCount, unreadPublicMessagesCount, 0)
    VZ_OBSERVABLE(int, UnreadPrivateMessagesCount, unreadPrivateMessagesCount, 0)
    VZ_OBSERVABLE(double, SelectedChatId, selectedChatId, 0)
    VZ_OBSERVABLE(QString, SelectedChatUserName, selectedChatUserName, QString())

public:
    explicit ChatSelectorComponent(QQuickItem *parent = nullptr);
    ~ChatSelectorComponent() override;

    // A public line of another participant: counted while the public tab is not selected.
    void newPublicChatMessageAdded();
    // A private line of another participant in conversation `id`: counted while the private
    // tab is not selected and either no conversation is entered or `id` is the entered one.
    void newPrivateChatMessageAdded(double id);
    void selectPrivateChatTab();
    void enterPrivateChatWith(double id, const QString &name);
    void resetUnreadPublicMessages();
    void clearChatsSelectors();

    // The taps of the skin's controls.
    Q_INVOKABLE void tapPublicChatTab();
    Q_INVOKABLE void tapPrivateChatTab();
    Q_INVOKABLE void tapGoBackToList();
    // Raises the bubbling "notifyCreateNewPrivateChat", which the participants controller
    // stops on the chat window to open the partner selection.
    Q_INVOKABLE void tapAddNewPrivateRoom();
};

} // namespace vz
