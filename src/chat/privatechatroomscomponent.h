#pragma once

#include "chatlinesmodel.h"
#include "platform/time/scheduler.h"
#include "platform/ui/uiitem.h"

#include "countedlistmodel.h"

#include <QHash>
#include <QPointer>

#include <vector>

namespace vz {

struct ChatConversationDTO;
class ChatRoomComponent;

// One conversation tile's fields.
struct ChatRoomTile {
    qint64 ChatRoomId = 0;
    QString UserName;
    QRgb UserNameColor = 0;
    QString LastMessage;
    int UnreadMessages = 0;
};

// The tiles in their shown order, index 0 on top, with the tile's fields as roles.
class ChatRoomsModel : public CountedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the conversations component")

public:
    enum Role {
        ChatRoomIdRole = Qt::UserRole + 1,
        UserNameRole,
        UserNameColorRole,
        LastMessageRole,
        UnreadMessagesRole,
    };

    explicit ChatRoomsModel(QObject *parent = nullptr);
    ~ChatRoomsModel() override;

    int count() const override { return static_cast<int>(m_tiles.size()); }
    int indexOf(qint64 id) const;
    const ChatRoomTile *tile(qint64 id) const;
    const ChatRoomTile &at(int index) const { return m_tiles[static_cast<size_t>(index)]; }
    void append(const ChatRoomTile &tile);
    void remove(qint64 id);
    void moveToTop(qint64 id);
    void setLastMessage(qint64 id, const QString &text);
    void setUnreadMessages(qint64 id, int count);
    void clear();

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<ChatRoomTile> m_tiles;
};

// The private conversations: one tile a conversation and, keyed by the conversation id, its
// lines and the delivery timers of its pending own lines. Entering a conversation shows its
// lines (CurrentChatList) instead of the tiles.
class PrivateChatRoomsComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ChatRoomSelected READ ChatRoomSelected NOTIFY selectionChanged)
    Q_PROPERTY(bool chatRoomSelected READ ChatRoomSelected NOTIFY selectionChanged)
    Q_PROPERTY(double ChatRoomSelectedId READ ChatRoomSelectedId NOTIFY selectionChanged)
    Q_PROPERTY(vz::ChatLinesModel *CurrentChatList READ CurrentChatList NOTIFY selectionChanged)
    Q_PROPERTY(vz::ChatLinesModel *currentChatList READ CurrentChatList NOTIFY selectionChanged)
    Q_PROPERTY(vz::ChatRoomsModel *tiles READ tiles CONSTANT)
    Q_PROPERTY(int chatRoomsHolderCount READ chatRoomsHolderCount NOTIFY tilesCountChanged)

public:
    static constexpr int DeliveryTimeoutMs = 15000;

    explicit PrivateChatRoomsComponent(QQuickItem *parent = nullptr);
    ~PrivateChatRoomsComponent() override;

    bool ChatRoomSelected() const { return m_selected; }
    double ChatRoomSelectedId() const { return static_cast<double>(m_selectedId); }
    ChatLinesModel *CurrentChatList() const { return m_current; }
    ChatRoomsModel *tiles() const { return m_tiles; }
    int chatRoomsHolderCount() const { return m_tiles->count(); }

    // A tile for the conversation, unless it has one.
    void createNewChatRoom(qint64 id, const QString &userName, QRgb userNameColor);
    // Appends a line (making the tile first when there is none), counts it on the tile unless
    // the conversation is entered, moves the tile to the top and, for an own line, starts its
    // delivery timer.
    void addNewMessage(qint64 roomId, const QString &userId, const QString &userName,
                       QRgb userNameColor, const QString &message, int messageIndex);
    // The echo of an own line.
    void notifyPrivateChatArrived(const ChatConversationDTO &message);
    int getChatMessagesCount(qint64 roomId) const;
    void selectChatRoomById(qint64 id);
    void showChatRoomList();
    void removeAllMessages();

    // The lines of a conversation (null without any).
    ChatLinesModel *messages(qint64 roomId) const { return m_lines.value(roomId); }
    int pendingTimers(qint64 roomId) const { return m_timers.value(roomId).size(); }

    // A tile made inside this component reports its taps and its removal here.
    void listenTo(ChatRoomComponent *tile);

Q_SIGNALS:
    void selectionChanged();
    void tilesCountChanged();

private:
    void chatRoomSelected(qint64 id);
    void chatRoomClosed(qint64 id);
    void showErrorOnPrivateChat(qint64 roomId, int messageIndex);
    void cancelTimers(qint64 roomId);
    void setCurrent(ChatLinesModel *list);

    ChatRoomsModel *m_tiles;
    ChatLinesModel *m_none; // shown while no conversation is entered
    QPointer<ChatLinesModel> m_current;
    QHash<qint64, ChatLinesModel *> m_lines;
    QHash<qint64, QHash<int, TaskId>> m_timers;
    bool m_selected = false;
    qint64 m_selectedId = 0;
};

} // namespace vz
