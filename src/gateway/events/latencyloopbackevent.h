#pragma once

#include "gatewayevent.h"

namespace vz {

// The server's latency probe came back.
class LatencyLoopbackEvent : public GatewayEvent {
public:
    static inline const QString EVENT_LATENCYLOOPBACK = QStringLiteral("onLatencyLoopback");

    LatencyLoopbackEvent() : GatewayEvent(EVENT_LATENCYLOOPBACK) {}
};

} // namespace vz
