#pragma once

#include "gateway/entities/participantuserdto.h"
#include "gatewayevent.h"

#include <memory>

namespace vz {

// A teacher lowered a participant's raised hand.
class NotifyParticipantHandLoweredEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYPARTICIPANTHANDLOWERED =
        QStringLiteral("NotifyParticipantHandLowered");

    NotifyParticipantHandLoweredEvent(std::shared_ptr<ParticipantUserDTO> user,
                                      std::shared_ptr<ParticipantUserDTO> teacher)
        : GatewayEvent(EVENT_NOTIFYPARTICIPANTHANDLOWERED), m_user(std::move(user)),
          m_teacher(std::move(teacher))
    {}

    // Whose hand was lowered.
    const std::shared_ptr<ParticipantUserDTO> &User() const { return m_user; }
    // Who lowered it.
    const std::shared_ptr<ParticipantUserDTO> &Teacher() const { return m_teacher; }

private:
    std::shared_ptr<ParticipantUserDTO> m_user;
    std::shared_ptr<ParticipantUserDTO> m_teacher;
};

} // namespace vz
