#pragma once

#include "participantrow.h"

#include <QAbstractListModel>
#include <QList>

namespace vz {

// The participant list's rows in source order, one role a field of the row record (role names
// as the fields) and "row" for the whole record. Rows are found by client id over the whole
// sequence; the filter in front of it (ParticipantsFilterModel) decides what shows.
//
// Placing: a row for a client id not yet placed goes to the top when it is a teacher's and to
// the end otherwise, so teachers stand above everyone else, the most recently placed first;
// a row already placed is replaced where it stands, whatever its teacher flag became.
class ParticipantsListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        ClientIdRole = Qt::UserRole + 1,
        IsTeacherRole,
        UserNameRole,
        IsConnectedFromPhoneRole,
        IsConnectedFromTabletRole,
        IsStreamingAudioRole,
        IsStreamingAudioAndVideoRole,
        IsAllowedToBroadcastAudioAndVideoRole,
        IsAllowedToBroadcastAudioRole,
        IsAllowedToWriteInWhiteboardRole,
        IsAllowedToPublicChatRole,
        IsRaisingHandRole,
        HasLowBandwidthRole,
        RoomIdRole,
        RowRole,
    };
    Q_ENUM(Role)

    explicit ParticipantsListModel(QObject *parent = nullptr);
    ~ParticipantsListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<ParticipantRow> &rows() const { return m_rows; }
    // The first row with that client id, -1 when there is none.
    int indexOf(const QString &clientId) const;
    // Places the row by the rule above.
    void place(const ParticipantRow &row);
    // Removes the first row with that client id; false when there is none.
    bool remove(const QString &clientId);
    // Every row placed in turn by the rule above, in one reset.
    void rebuild(const QList<ParticipantRow> &rows);
    void clear();

private:
    QList<ParticipantRow> m_rows;
};

} // namespace vz
