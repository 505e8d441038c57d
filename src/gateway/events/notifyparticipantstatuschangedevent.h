#pragma once

#include "gateway/entities/participantuserdto.h"
#include "gatewayevent.h"

#include <memory>

namespace vz {

// A participant's rights or raised hand changed.
class NotifyParticipantStatusChangedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYPARTICIPANTSTATUSCHANGED =
        QStringLiteral("NotifyParticipantStatusChanged");

    explicit NotifyParticipantStatusChangedEvent(std::shared_ptr<ParticipantUserDTO> user)
        : GatewayEvent(EVENT_NOTIFYPARTICIPANTSTATUSCHANGED), m_user(std::move(user))
    {}

    const std::shared_ptr<ParticipantUserDTO> &User() const { return m_user; }

private:
    std::shared_ptr<ParticipantUserDTO> m_user;
};

} // namespace vz
