#pragma once

#include "gatewayevent.h"
#include "servererrordto.h"

namespace vz {

// A remote call was answered with an error; the gateway closes the connection
// after the listeners have run.
class CallFailedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_CALLFAILEDEVENT = QStringLiteral("callFailed");

    explicit CallFailedEvent(ServerErrorDTO error)
        : GatewayEvent(EVENT_CALLFAILEDEVENT), m_error(std::move(error))
    {}

    const ServerErrorDTO &Error() const { return m_error; }

private:
    ServerErrorDTO m_error;
};

} // namespace vz
