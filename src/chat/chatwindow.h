#pragma once

#include "chatlinesmodel.h"
#include "platform/time/scheduler.h"
#include "room/windows/baselayoutwindow.h"

#include <QHash>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vz {

struct ChatConversationDTO;
struct MessageDTO;
class ChatSelectorComponent;
class PrivateChatRoomsComponent;

// The chat column window: the public list with the delivery state of the own lines, one text
// input shared by the public tab and the entered private conversation, the send button, the
// public-chat switch, the tab selector and the private conversations. Own public lines are
// pending until the server's copy (the echo) comes back with their index, and failed when it
// has not come within DeliveryTimeoutMs.
class ChatWindow : public BaseLayoutWindow {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool publicChatSwitchShown READ publicChatSwitchShown NOTIFY chromeChanged)
    Q_PROPERTY(bool ShowTogglePublicChatIcon READ publicChatSwitchShown NOTIFY chromeChanged)
    Q_PROPERTY(bool inputBarShown READ inputBarShown NOTIFY chromeChanged)
    Q_PROPERTY(bool ShowingPrivateChatRooms READ ShowingPrivateChatRooms NOTIFY tabsChanged)
    Q_PROPERTY(bool showingPrivateChatRooms READ ShowingPrivateChatRooms NOTIFY tabsChanged)
    Q_PROPERTY(bool PrivateChatRoomSelected READ PrivateChatRoomSelected NOTIFY tabsChanged)
    Q_PROPERTY(bool privateChatRoomSelected READ PrivateChatRoomSelected NOTIFY tabsChanged)
    Q_PROPERTY(double PrivateChatRoomId READ PrivateChatRoomId NOTIFY tabsChanged)
    Q_PROPERTY(vz::ChatLinesModel *PublicChatMessages READ PublicChatMessages CONSTANT)
    Q_PROPERTY(vz::ChatLinesModel *publicChatMessages READ PublicChatMessages CONSTANT)
    Q_PROPERTY(
        bool noPublicMessagesShown READ noPublicMessagesShown NOTIFY noPublicMessagesShownChanged)
    Q_PROPERTY(QString inputText READ inputText WRITE setInputText NOTIFY inputTextChanged)
    Q_PROPERTY(bool inputAtLimit READ inputAtLimit NOTIFY inputTextChanged)
    Q_PROPERTY(int maxMessageLength READ maxMessageLength CONSTANT)
    Q_PROPERTY(bool publicChatSwitchAvailable READ publicChatSwitchAvailable NOTIFY rightsChanged)
    Q_PROPERTY(bool inputEnabled READ inputEnabled NOTIFY rightsChanged)
    Q_PROPERTY(bool publicChatEnabled READ publicChatEnabled NOTIFY rightsChanged)

public:
    static constexpr int DeliveryTimeoutMs = 15000;
    // The longest line the input takes, in characters.
    static constexpr int MaxMessageLength = 4000;

    explicit ChatWindow(QQuickItem *parent = nullptr);
    ~ChatWindow() override;

    bool publicChatSwitchShown() const { return m_publicChatSwitchShown; }
    bool inputBarShown() const { return m_inputBarShown; }
    void setPublicChatSwitchShown(bool shown);
    void setInputBarShown(bool shown);
    bool ShowingPrivateChatRooms() const { return m_showingPrivate; }
    bool PrivateChatRoomSelected() const { return m_privateSelected; }
    double PrivateChatRoomId() const { return static_cast<double>(m_privateRoomId); }
    ChatLinesModel *PublicChatMessages() const { return m_public; }
    bool noPublicMessagesShown() const { return m_noPublicMessagesShown; }
    QString inputText() const { return m_inputText; }
    void setInputText(const QString &text);
    bool inputAtLimit() const { return m_inputText.size() >= MaxMessageLength; }
    static int maxMessageLength() { return MaxMessageLength; }
    // The switch shows only to a teacher or an admin, and only while its flag is set.
    bool publicChatSwitchAvailable() const;
    // The input takes text on the private tab, and on the public tab while public chat is
    // enabled or the user is a teacher or an admin.
    bool inputEnabled() const;
    bool publicChatEnabled() const;

    // The skin's parts "chatSelector" and "privateChatsRooms"; a window without them (a bare
    // one) makes plain ones.
    ChatSelectorComponent *selector();
    PrivateChatRoomsComponent *privateChatsRooms();
    // Pending delivery timers of the public list.
    int pendingPublicTimers() const { return m_publicTimers.size(); }

    // The input's enter action and the send button.
    Q_INVOKABLE void sendMessage();
    // A tap on the public-chat switch; the chat controller handles it.
    Q_INVOKABLE void tapPublicChatSwitch();

    void addNewPublicMessage(const MessageDTO &message, bool highlighted = false);
    void notifyPublicChatArrived(const MessageDTO &message);
    void addNewPrivateChatRoom(qint64 conversationId, const QString &otherClientId,
                               const QString &otherUserName);
    // Another participant's private line; `fallbackName` names a sender without roster entry.
    void addNewPrivateMessage(const ChatConversationDTO &message, const QString &fallbackName);
    void enterPrivateChatRoomsList();
    void enterNewPrivateChatRoom(qint64 conversationId, const QString &userName);
    void clearChatStatus();
    void resetPublicChat();

Q_SIGNALS:
    void chromeChanged();
    void tabsChanged();
    void noPublicMessagesShownChanged();
    void inputTextChanged();
    void rightsChanged();
    void publicChatSwitchTapped();
    // The input bar is about to be put back without its show animation.
    void inputBarPutBack();

protected:
    void partsReady() override;

private:
    template <class T> T *partOrBare(const QString &name);
    void listenToSelectorChoice(const QString &type, void (ChatWindow::*handler)());
    void sendPrivateMessage(const QString &text);
    void showErrorOnPublicChat(int messageIndex);
    void cancelPublicTimers();
    void enterConversation(qint64 id, const QString &name);
    void publicTabChosen();
    void privateTabChosen();
    void backToList();
    void setShowingPrivate(bool showing);
    void setPrivateSelection(bool selected, qint64 id);

    bool m_publicChatSwitchShown = true;
    bool m_inputBarShown = true;
    bool m_showingPrivate = false;
    bool m_privateSelected = false;
    qint64 m_privateRoomId = 0;
    bool m_noPublicMessagesShown = true;
    QString m_inputText;
    ChatLinesModel *m_public;
    QHash<int, TaskId> m_publicTimers;
    QPointer<ChatSelectorComponent> m_selector;
    QPointer<PrivateChatRoomsComponent> m_rooms;
};

} // namespace vz
