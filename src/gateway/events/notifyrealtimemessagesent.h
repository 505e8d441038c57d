#pragma once

#include "gatewayevent.h"

namespace vz {

// The answer to a private line. The private send awaits no answer, so the chat
// gateway never raises it; it completes the protocol's event set.
class NotifyRealTimeMessageSent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYREALTIMEMESSAGESENT =
        QStringLiteral("notifyRealTimeMessageSent");

    explicit NotifyRealTimeMessageSent(bool result)
        : GatewayEvent(EVENT_NOTIFYREALTIMEMESSAGESENT), m_result(result)
    {}

    bool Result() const { return m_result; }

private:
    bool m_result;
};

} // namespace vz
