#include "chatlinesmodel.h"

namespace vz {

ChatLinesModel::ChatLinesModel(QObject *parent) : CountedListModel(parent) {}

ChatLinesModel::~ChatLinesModel() = default;

const ChatLine *ChatLinesModel::at(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return &m_lines[static_cast<size_t>(index)];
}

int ChatLinesModel::append(const ChatLine &line)
{
    const int index = count();
    beginInsertRows(QModelIndex(), index, index);
    m_lines.push_back(line);
    endInsertRows();
    Q_EMIT countChanged();
    return index;
}

bool ChatLinesModel::confirm(int index, const QString &message)
{
    const ChatLine *line = at(index);
    if (!line || !line->pending() || line->Message != message)
        return false;
    m_lines[static_cast<size_t>(index)].Arrived = true;
    changed(index, ArrivedRole);
    return true;
}

bool ChatLinesModel::fail(int index)
{
    const ChatLine *line = at(index);
    if (!line || !line->pending())
        return false;
    m_lines[static_cast<size_t>(index)].ErrorOnMessage = true;
    changed(index, ErrorOnMessageRole);
    return true;
}

void ChatLinesModel::clear()
{
    if (m_lines.empty())
        return;
    beginResetModel();
    m_lines.clear();
    endResetModel();
    Q_EMIT countChanged();
}

QVariant ChatLinesModel::data(const QModelIndex &index, int role) const
{
    const ChatLine *line = index.isValid() ? at(index.row()) : nullptr;
    if (!line)
        return {};
    switch (role) {
    case UserNameRole:
        return line->UserName;
    case MessageRole:
        return line->Message;
    case AlignChatRightRole:
        return line->AlignChatRight;
    case IsPublicChatRole:
        return line->IsPublicChat;
    case UserNameColorRole:
        return QColor::fromRgb(line->UserNameColor);
    case ArrivedRole:
        return line->Arrived;
    case ErrorOnMessageRole:
        return line->ErrorOnMessage;
    case HighlightedRole:
        return line->Highlighted;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChatLinesModel::roleNames() const
{
    return {
        {UserNameRole, "UserName"},
        {MessageRole, "Message"},
        {AlignChatRightRole, "AlignChatRight"},
        {IsPublicChatRole, "IsPublicChat"},
        {UserNameColorRole, "UserNameColor"},
        {ArrivedRole, "Arrived"},
        {ErrorOnMessageRole, "ErrorOnMessage"},
        {HighlightedRole, "Highlighted"},
    };
}

} // namespace vz
