#pragma once

#include "gateway/entities/userdto.h"
#include "gatewayevent.h"

#include <memory>

namespace vz {

// The local user with the rights a teacher just gave.
class FloorGivenEvent : public GatewayEvent {
public:
    static inline const QString EVENT_FLOORGIVEN = QStringLiteral("FloorGivenEvent");

    explicit FloorGivenEvent(std::shared_ptr<UserDTO> user)
        : GatewayEvent(EVENT_FLOORGIVEN), m_user(std::move(user))
    {}

    const std::shared_ptr<UserDTO> &User() const { return m_user; }

private:
    std::shared_ptr<UserDTO> m_user;
};

} // namespace vz
