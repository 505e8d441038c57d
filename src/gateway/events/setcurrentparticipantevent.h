#pragma once

#include "gateway/entities/userdto.h"
#include "gatewayevent.h"

#include <memory>

namespace vz {

// The server's description of the local user.
class SetCurrentParticipantEvent : public GatewayEvent {
public:
    static inline const QString EVENT_SETCURRENTPARTICIPANT =
        QStringLiteral("setCurrentParticipant");

    explicit SetCurrentParticipantEvent(std::shared_ptr<UserDTO> user)
        : GatewayEvent(EVENT_SETCURRENTPARTICIPANT), m_user(std::move(user))
    {}

    const std::shared_ptr<UserDTO> &User() const { return m_user; }

private:
    std::shared_ptr<UserDTO> m_user;
};

} // namespace vz
