#pragma once

#include "gatewayevent.h"

namespace vz {

// A connect attempt timed out or failed without a server reason; the gateway
// makes the next attempt only when a listener calls readyToReconnect().
class NotifyGoingToReconnect : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYGOINGTORECONNECT =
        QStringLiteral("notifyGoingToReconnect");

    NotifyGoingToReconnect() : GatewayEvent(EVENT_NOTIFYGOINGTORECONNECT) {}
};

} // namespace vz
