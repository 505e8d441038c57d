#pragma once

#include "gateway/entities/participantuserdto.h"
#include "gatewayevent.h"

#include <memory>

namespace vz {

// A participant joined the room.
class NotifyNewParticipantEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYNEWPARTICIPANT = QStringLiteral("NotifyNewParticipant");

    explicit NotifyNewParticipantEvent(std::shared_ptr<ParticipantUserDTO> user)
        : GatewayEvent(EVENT_NOTIFYNEWPARTICIPANT), m_user(std::move(user))
    {}

    const std::shared_ptr<ParticipantUserDTO> &User() const { return m_user; }

private:
    std::shared_ptr<ParticipantUserDTO> m_user;
};

} // namespace vz
