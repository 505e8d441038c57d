#pragma once

#include "gateway/entities/permissionsdto.h"
#include "gatewayevent.h"

namespace vz {

// The breakout session ended; everyone is back in the main room.
class NotifyBreakoutRoomsSessionStoppedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYBREAKOUTROOMSSESSIONSTOPPEDEVENT =
        QStringLiteral("notifyBreakoutRoomsSessionStopped");

    NotifyBreakoutRoomsSessionStoppedEvent(PermissionsDTO participantsPermissions,
                                           double maxUsersWithAudio)
        : GatewayEvent(EVENT_NOTIFYBREAKOUTROOMSSESSIONSTOPPEDEVENT),
          m_participantsPermissions(std::move(participantsPermissions)),
          m_maxUsersWithAudio(maxUsersWithAudio)
    {}

    const PermissionsDTO &ParticipantsPermissions() const { return m_participantsPermissions; }
    // The main room's limit.
    double MaxUsersWithAudio() const { return m_maxUsersWithAudio; }

private:
    PermissionsDTO m_participantsPermissions;
    double m_maxUsersWithAudio;
};

} // namespace vz
