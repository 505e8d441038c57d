#pragma once

#include "gatewayevent.h"

namespace vz {

// The server asked for the own stream description.
class NewBroadcastStartedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NEWBROADCASTSTARTED = QStringLiteral("newBroadcastStarted");

    NewBroadcastStartedEvent() : GatewayEvent(EVENT_NEWBROADCASTSTARTED) {}
};

} // namespace vz
