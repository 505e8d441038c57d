#pragma once

#include "gateway/entities/participantuserdto.h"
#include "gatewayevent.h"

#include <memory>
#include <vector>

namespace vz {

// The whole participant roster.
class NotifyCurrentParticipantsEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYCURRENTPARTICIPANTS =
        QStringLiteral("NotifyCurrentParticipants");

    explicit NotifyCurrentParticipantsEvent(std::vector<std::shared_ptr<ParticipantUserDTO>> users)
        : GatewayEvent(EVENT_NOTIFYCURRENTPARTICIPANTS), m_users(std::move(users))
    {}

    // In the server's order.
    const std::vector<std::shared_ptr<ParticipantUserDTO>> &Users() const { return m_users; }

private:
    std::vector<std::shared_ptr<ParticipantUserDTO>> m_users;
};

} // namespace vz
