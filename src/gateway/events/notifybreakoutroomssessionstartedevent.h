#pragma once

#include "gateway/entities/permissionsdto.h"
#include "gatewayevent.h"

#include <QDateTime>
#include <QJsonArray>
#include <QString>

namespace vz {

// A breakout session started.
class NotifyBreakoutRoomsSessionStartedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYBREAKOUTROOMSSESSIONSTARTEDEVENT =
        QStringLiteral("notifyBreakoutRoomsSessionStarted");

    NotifyBreakoutRoomsSessionStartedEvent(
        QJsonArray clientsDistribution, double totalBreakoutRooms, double breakoutRoomId,
        bool replicateWhiteboards, bool replicateCurrentWhiteboardOnly, QString currentWhiteboardId,
        PermissionsDTO participantsPermissions, double maxUsersWithAudio, QDateTime startTime)
        : GatewayEvent(EVENT_NOTIFYBREAKOUTROOMSSESSIONSTARTEDEVENT),
          m_clientsDistribution(std::move(clientsDistribution)),
          m_totalBreakoutRooms(totalBreakoutRooms), m_breakoutRoomId(breakoutRoomId),
          m_replicateWhiteboards(replicateWhiteboards),
          m_replicateCurrentWhiteboardOnly(replicateCurrentWhiteboardOnly),
          m_currentWhiteboardId(std::move(currentWhiteboardId)),
          m_participantsPermissions(std::move(participantsPermissions)),
          m_maxUsersWithAudio(maxUsersWithAudio), m_startTime(std::move(startTime))
    {}

    // Element 0: the main room's client ids; element 1: one list of client
    // ids per breakout room, in room order.
    const QJsonArray &ClientsDistribution() const { return m_clientsDistribution; }
    double TotalBreakoutRooms() const { return m_totalBreakoutRooms; }
    // This participant's room.
    double BreakoutRoomId() const { return m_breakoutRoomId; }
    bool ReplicateWhiteboards() const { return m_replicateWhiteboards; }
    bool ReplicateCurrentWhiteboardOnly() const { return m_replicateCurrentWhiteboardOnly; }
    const QString &CurrentWhiteboardId() const { return m_currentWhiteboardId; }
    const PermissionsDTO &ParticipantsPermissions() const { return m_participantsPermissions; }
    double MaxUsersWithAudio() const { return m_maxUsersWithAudio; }
    // Not valid when the server sent no date.
    const QDateTime &StartTime() const { return m_startTime; }

private:
    QJsonArray m_clientsDistribution;
    double m_totalBreakoutRooms;
    double m_breakoutRoomId;
    bool m_replicateWhiteboards;
    bool m_replicateCurrentWhiteboardOnly;
    QString m_currentWhiteboardId;
    PermissionsDTO m_participantsPermissions;
    double m_maxUsersWithAudio;
    QDateTime m_startTime;
};

} // namespace vz
