#pragma once

#include "gateway/entities/participantuserdto.h"
#include "gatewayevent.h"

#include <memory>

namespace vz {

// The server refused to give the floor to this participant.
class GiveFloorDeniedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_GIVEFLOORDENIED = QStringLiteral("GiveFloorDeniedEvent");

    explicit GiveFloorDeniedEvent(std::shared_ptr<ParticipantUserDTO> user)
        : GatewayEvent(EVENT_GIVEFLOORDENIED), m_user(std::move(user))
    {}

    const std::shared_ptr<ParticipantUserDTO> &User() const { return m_user; }

private:
    std::shared_ptr<ParticipantUserDTO> m_user;
};

} // namespace vz
