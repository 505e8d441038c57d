#pragma once

#include "platform/events/event.h"

namespace vz {

// The base of the gateway layer's notification events: a type and nothing
// else (not bubbling). It also names the connection life-cycle types.
class GatewayEvent : public Event {
public:
    static inline const QString EVENT_CONNECTIONSUCCESS = QStringLiteral("connectionSuccess");
    static inline const QString EVENT_CONNECTIONFAILED = QStringLiteral("connectionFailed");
    static inline const QString EVENT_CONNECTIONCLOSED = QStringLiteral("connectionClosed");
    static inline const QString EVENT_RECONNECTIONLOOP = QStringLiteral("reconnectionLoop");
    static inline const QString EVENT_ROOMENTERED = QStringLiteral("roomEntered");
    static inline const QString EVENT_ROOMCLOSED = QStringLiteral("roomClosed");

    explicit GatewayEvent(const QString &type);
    ~GatewayEvent() override;
};

} // namespace vz
