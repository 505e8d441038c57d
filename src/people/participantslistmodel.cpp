/*
 * Holds the participant records as a flat list model with one record per client id. place()
 * handles single arrivals and updates, while rebuild() reaches the same order for a whole set with
 * one reset. Each change of the rows is wrapped in the matching model notifications, so that
 * attached views and the filter model stay in step. Lookups scan the list from the top, so their
 * cost grows with the number of rows.
 */
#include "participantslistmodel.h"

namespace vz {

ParticipantsListModel::ParticipantsListModel(QObject *parent) : QAbstractListModel(parent) {}

ParticipantsListModel::~ParticipantsListModel() = default;

int ParticipantsListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has rows only under the invalid root index; a row itself has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ParticipantsListModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid, foreign and out-of-range indexes before the row is read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ParticipantRow &r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case UserNameRole:
        return r.userName;
    case ClientIdRole:
        return r.clientId;
    case IsTeacherRole:
        return r.isTeacher;
    case IsConnectedFromPhoneRole:
        return r.isConnectedFromPhone;
    case IsConnectedFromTabletRole:
        return r.isConnectedFromTablet;
    case IsStreamingAudioRole:
        return r.isStreamingAudio;
    case IsStreamingAudioAndVideoRole:
        return r.isStreamingAudioAndVideo;
    case IsAllowedToBroadcastAudioAndVideoRole:
        return r.isAllowedToBroadcastAudioAndVideo;
    case IsAllowedToBroadcastAudioRole:
        return r.isAllowedToBroadcastAudio;
    case IsAllowedToWriteInWhiteboardRole:
        return r.isAllowedToWriteInWhiteboard;
    case IsAllowedToPublicChatRole:
        return r.isAllowedToPublicChat;
    case IsRaisingHandRole:
        return r.isRaisingHand;
    case HasLowBandwidthRole:
        return r.hasLowBandwidth;
    case RoomIdRole:
        return r.roomId;
    case RowRole:
        return QVariant::fromValue(r);
    default:
        return {};
    }
}

QHash<int, QByteArray> ParticipantsListModel::roleNames() const
{
    return {
        {ClientIdRole, "clientId"},
        {IsTeacherRole, "isTeacher"},
        {UserNameRole, "userName"},
        {IsConnectedFromPhoneRole, "isConnectedFromPhone"},
        {IsConnectedFromTabletRole, "isConnectedFromTablet"},
        {IsStreamingAudioRole, "isStreamingAudio"},
        {IsStreamingAudioAndVideoRole, "isStreamingAudioAndVideo"},
        {IsAllowedToBroadcastAudioAndVideoRole, "isAllowedToBroadcastAudioAndVideo"},
        {IsAllowedToBroadcastAudioRole, "isAllowedToBroadcastAudio"},
        {IsAllowedToWriteInWhiteboardRole, "isAllowedToWriteInWhiteboard"},
        {IsAllowedToPublicChatRole, "isAllowedToPublicChat"},
        {IsRaisingHandRole, "isRaisingHand"},
        {HasLowBandwidthRole, "hasLowBandwidth"},
        {RoomIdRole, "roomId"},
        {RowRole, "row"},
    };
}

int ParticipantsListModel::indexOf(const QString &clientId) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // Exact match, and the scan stops at the first hit; place() and rebuild() keep ids unique,
        // so there is no second one.
        if (m_rows.at(i).clientId == clientId)
            return static_cast<int>(i);
    }
    return -1;
}

void ParticipantsListModel::place(const ParticipantRow &row)
{
    const int at = indexOf(row.clientId);
    if (at >= 0) {
        // An equal record ends here without a signal, so repeated notices cause no repaint and no
        // new filtering.
        if (m_rows.at(at) == row)
            return;
        m_rows[at] = row;
        const QModelIndex changed = index(at);
        // No roles are listed, which tells views that any of them may have changed.
        Q_EMIT dataChanged(changed, changed);
        return;
    }
    // Placing student A, then teacher B, then teacher C gives C, B, A: each new teacher goes in at
    // 0 and pushes the earlier ones down.
    const int to = row.isTeacher ? 0 : static_cast<int>(m_rows.size());
    // Has to be called before the list changes, with the position the row will have.
    beginInsertRows(QModelIndex(), to, to);
    m_rows.insert(to, row);
    endInsertRows();
}

bool ParticipantsListModel::remove(const QString &clientId)
{
    const int at = indexOf(clientId);
    if (at < 0)
        return false;
    // Announced while the row is still there, so that attached models can still read it.
    beginRemoveRows(QModelIndex(), at, at);
    m_rows.removeAt(at);
    endRemoveRows();
    return true;
}

void ParticipantsListModel::rebuild(const QList<ParticipantRow> &rows)
{
    // The placing rule in one pass: teachers in reverse order of placing, then the others.
    QList<ParticipantRow> teachers;
    QList<ParticipantRow> others;
    // For each client id, whether it went into the teachers' list and its position there or in the
    // others' list. Positions stay valid because both lists only grow at the end.
    QHash<QString, std::pair<bool, qsizetype>> placed;
    for (const ParticipantRow &row : rows) {
        const auto it = placed.constFind(row.clientId);
        // A repeated id replaces its earlier record in the list it first went to, even if the
        // teacher flag differs, just as place() leaves a known row where it stands.
        if (it != placed.cend()) {
            (it->first ? teachers : others)[it->second] = row;
            continue;
        }
        QList<ParticipantRow> &into = row.isTeacher ? teachers : others;
        placed.insert(row.clientId, {row.isTeacher, into.size()});
        into.append(row);
    }
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(teachers.size() + others.size());
    // Read backwards because each teacher placed singly would go on top. The input T1, S1, T2, S2
    // ends as T2, T1, S1, S2.
    for (auto it = teachers.crbegin(); it != teachers.crend(); ++it)
        m_rows.append(*it);
    m_rows.append(others);
    endResetModel();
}

void ParticipantsListModel::clear()
{
    // An empty model skips the reset, so views are not rebuilt for nothing.
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

} // namespace vz
