#pragma once

#include "gateway/entities/permissionsdto.h"
#include "gatewayevent.h"

#include <QJsonArray>

namespace vz {

// This participant was moved to another room of the session.
class NotifyBreakoutRoomChangedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYBREAKOUTROOMCHANGEDEVENT =
        QStringLiteral("notifyBreakoutRoomChangedEvent");

    NotifyBreakoutRoomChangedEvent(double breakoutRoomId, PermissionsDTO participantsPermissions,
                                   double maxUsersWithAudio, QJsonArray clientsDistribution)
        : GatewayEvent(EVENT_NOTIFYBREAKOUTROOMCHANGEDEVENT), m_breakoutRoomId(breakoutRoomId),
          m_participantsPermissions(std::move(participantsPermissions)),
          m_maxUsersWithAudio(maxUsersWithAudio),
          m_clientsDistribution(std::move(clientsDistribution))
    {}

    // The new room.
    double BreakoutRoomId() const { return m_breakoutRoomId; }
    const PermissionsDTO &ParticipantsPermissions() const { return m_participantsPermissions; }
    double MaxUsersWithAudio() const { return m_maxUsersWithAudio; }
    // Element 0: the main room's client ids; element 1: one list of client
    // ids per breakout room, in room order.
    const QJsonArray &ClientsDistribution() const { return m_clientsDistribution; }

private:
    double m_breakoutRoomId;
    PermissionsDTO m_participantsPermissions;
    double m_maxUsersWithAudio;
    QJsonArray m_clientsDistribution;
};

} // namespace vz
