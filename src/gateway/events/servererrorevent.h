#pragma once

#include "gatewayevent.h"
#include "servererrordto.h"

namespace vz {

// The server's error notice; the connection stays open.
class ServerErrorEvent : public GatewayEvent {
public:
    static inline const QString EVENT_SERVERERROR = QStringLiteral("serverError");

    explicit ServerErrorEvent(ServerErrorDTO error)
        : GatewayEvent(EVENT_SERVERERROR), m_error(std::move(error))
    {}

    const ServerErrorDTO &Error() const { return m_error; }

private:
    ServerErrorDTO m_error;
};

} // namespace vz
