#include "privatechatroomscomponent.h"

#include "chatevents.h"
#include "chatnames.h"
#include "chatroomcomponent.h"
#include "gateway/entities/chatconversationdto.h"
#include "platform/time/timer.h"

#include <QColor>

#include <cmath>

namespace vz {

// --- tiles ------------------------------------------------------------------------------

ChatRoomsModel::ChatRoomsModel(QObject *parent) : CountedListModel(parent) {}

ChatRoomsModel::~ChatRoomsModel() = default;

int ChatRoomsModel::indexOf(qint64 id) const
{
    for (int i = 0; i < count(); ++i) {
        if (at(i).ChatRoomId == id)
            return i;
    }
    return -1;
}

const ChatRoomTile *ChatRoomsModel::tile(qint64 id) const
{
    const int i = indexOf(id);
    return i < 0 ? nullptr : &at(i);
}

void ChatRoomsModel::append(const ChatRoomTile &tile)
{
    beginInsertRows(QModelIndex(), count(), count());
    m_tiles.push_back(tile);
    endInsertRows();
    Q_EMIT countChanged();
}

void ChatRoomsModel::remove(qint64 id)
{
    const int i = indexOf(id);
    if (i < 0)
        return;
    beginRemoveRows(QModelIndex(), i, i);
    m_tiles.erase(m_tiles.begin() + i);
    endRemoveRows();
    Q_EMIT countChanged();
}

void ChatRoomsModel::moveToTop(qint64 id)
{
    const int i = indexOf(id);
    if (i <= 0)
        return;
    beginMoveRows(QModelIndex(), i, i, QModelIndex(), 0);
    ChatRoomTile tile = m_tiles[static_cast<size_t>(i)];
    m_tiles.erase(m_tiles.begin() + i);
    m_tiles.insert(m_tiles.begin(), tile);
    endMoveRows();
}

void ChatRoomsModel::setLastMessage(qint64 id, const QString &text)
{
    const int i = indexOf(id);
    if (i < 0)
        return;
    m_tiles[static_cast<size_t>(i)].LastMessage = text;
    changed(i, LastMessageRole);
}

void ChatRoomsModel::setUnreadMessages(qint64 id, int unread)
{
    const int i = indexOf(id);
    if (i < 0 || at(i).UnreadMessages == unread)
        return;
    m_tiles[static_cast<size_t>(i)].UnreadMessages = unread;
    changed(i, UnreadMessagesRole);
}

void ChatRoomsModel::clear()
{
    if (m_tiles.empty())
        return;
    beginResetModel();
    m_tiles.clear();
    endResetModel();
    Q_EMIT countChanged();
}

QVariant ChatRoomsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const ChatRoomTile &t = at(index.row());
    switch (role) {
    case ChatRoomIdRole:
        return static_cast<double>(t.ChatRoomId);
    case UserNameRole:
        return t.UserName;
    case UserNameColorRole:
        return QColor::fromRgb(t.UserNameColor);
    case LastMessageRole:
        return t.LastMessage;
    case UnreadMessagesRole:
        return t.UnreadMessages;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChatRoomsModel::roleNames() const
{
    return {
        {ChatRoomIdRole, "ChatRoomId"},         {UserNameRole, "UserName"},
        {UserNameColorRole, "UserNameColor"},   {LastMessageRole, "LastMessage"},
        {UnreadMessagesRole, "UnreadMessages"},
    };
}

// --- the conversations ------------------------------------------------------------------

PrivateChatRoomsComponent::PrivateChatRoomsComponent(QQuickItem *parent)
    : UiItem(parent), m_tiles(new ChatRoomsModel(this)), m_none(new ChatLinesModel(this)),
      m_current(m_none)
{
    connect(m_tiles, &ChatRoomsModel::countChanged, this,
            &PrivateChatRoomsComponent::tilesCountChanged);
    on<NotifyChatRoomSelectedEvent>(NotifyChatRoomSelectedEvent::EVENT_NOTIFYCHATROOMSELECTED,
                                    [this](NotifyChatRoomSelectedEvent &e) {
                                        if (std::isfinite(e.ChatRoomId()))
                                            chatRoomSelected(std::llround(e.ChatRoomId()));
                                    });
}

PrivateChatRoomsComponent::~PrivateChatRoomsComponent()
{
    for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
        for (TaskId task : it.value())
            Timer::cancel(task);
    }
}

void PrivateChatRoomsComponent::listenTo(ChatRoomComponent *tile)
{
    tile->on<NotifyChatRoomClosedEvent>(NotifyChatRoomClosedEvent::EVENT_NOTIFYCHATROOMCLOSED, this,
                                        [this](NotifyChatRoomClosedEvent &e) {
                                            if (std::isfinite(e.ChatRoomId()))
                                                chatRoomClosed(std::llround(e.ChatRoomId()));
                                        });
}

void PrivateChatRoomsComponent::createNewChatRoom(qint64 id, const QString &userName,
                                                  QRgb userNameColor)
{
    if (m_tiles->indexOf(id) >= 0)
        return;
    cancelTimers(id);
    m_timers.insert(id, {});
    m_tiles->append({id, userName, userNameColor, QString(), 0});
    auto *list = new ChatLinesModel(this);
    ChatLinesModel *old = m_lines.value(id);
    m_lines.insert(id, list);
    if (old) {
        if (m_current == old)
            setCurrent(list);
        old->deleteLater();
    }
}

void PrivateChatRoomsComponent::addNewMessage(qint64 roomId, const QString &userId,
                                              const QString &userName, QRgb userNameColor,
                                              const QString &message, int messageIndex)
{
    if (m_tiles->indexOf(roomId) < 0)
        createNewChatRoom(roomId, userName, userNameColor);
    const bool own = ChatNames::isCurrentUser(userId);
    ChatLine line;
    line.UserName = userName;
    line.Message = message;
    line.AlignChatRight = own;
    line.IsPublicChat = false;
    line.UserNameColor = userNameColor;
    line.Arrived = !own;
    m_lines.value(roomId)->append(line);
    if (!(m_selected && m_selectedId == roomId)) {
        const ChatRoomTile *tile = m_tiles->tile(roomId);
        m_tiles->setUnreadMessages(roomId, tile->UnreadMessages + 1);
    }
    m_tiles->setLastMessage(roomId, message);
    m_tiles->moveToTop(roomId);
    if (own) {
        const TaskId task = Timer::callLater(DeliveryTimeoutMs, this, [this, roomId, messageIndex] {
            showErrorOnPrivateChat(roomId, messageIndex);
        });
        auto &table = m_timers[roomId];
        if (table.contains(messageIndex))
            Timer::cancel(table.value(messageIndex));
        table.insert(messageIndex, task);
    }
}

void PrivateChatRoomsComponent::notifyPrivateChatArrived(const ChatConversationDTO &message)
{
    if (!std::isfinite(message.Id))
        return;
    const qint64 id = std::llround(message.Id);
    ChatLinesModel *list = m_lines.value(id);
    if (!list || !list->confirm(message.MessageIndex, message.Text))
        return;
    auto it = m_timers.find(id);
    if (it != m_timers.end()) {
        if (auto task = it->find(message.MessageIndex); task != it->end()) {
            Timer::cancel(task.value());
            it->erase(task);
        }
    }
}

void PrivateChatRoomsComponent::showErrorOnPrivateChat(qint64 roomId, int messageIndex)
{
    auto it = m_timers.find(roomId);
    if (it != m_timers.end())
        it->remove(messageIndex);
    if (ChatLinesModel *list = m_lines.value(roomId))
        list->fail(messageIndex);
}

int PrivateChatRoomsComponent::getChatMessagesCount(qint64 roomId) const
{
    const ChatLinesModel *list = m_lines.value(roomId);
    return list ? list->count() : 0;
}

void PrivateChatRoomsComponent::selectChatRoomById(qint64 id)
{
    ChatLinesModel *list = m_lines.value(id);
    if (!list) {
        list = new ChatLinesModel(this);
        m_lines.insert(id, list);
    }
    m_selectedId = id;
    m_selected = true;
    setCurrent(list);
}

void PrivateChatRoomsComponent::showChatRoomList()
{
    if (!m_selected)
        return;
    m_selected = false;
    Q_EMIT selectionChanged();
}

void PrivateChatRoomsComponent::chatRoomSelected(qint64 id)
{
    m_tiles->setUnreadMessages(id, 0);
    selectChatRoomById(id);
}

void PrivateChatRoomsComponent::chatRoomClosed(qint64 id)
{
    m_tiles->remove(id);
}

void PrivateChatRoomsComponent::removeAllMessages()
{
    for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
        for (TaskId task : it.value())
            Timer::cancel(task);
    }
    m_timers.clear();
    m_tiles->clear();
    m_selected = false;
    m_selectedId = 0;
    setCurrent(m_none);
    for (ChatLinesModel *list : std::as_const(m_lines))
        list->deleteLater();
    m_lines.clear();
}

void PrivateChatRoomsComponent::cancelTimers(qint64 roomId)
{
    const auto table = m_timers.take(roomId);
    for (TaskId task : table)
        Timer::cancel(task);
}

void PrivateChatRoomsComponent::setCurrent(ChatLinesModel *list)
{
    m_current = list;
    Q_EMIT selectionChanged();
}

} // namespace vz
