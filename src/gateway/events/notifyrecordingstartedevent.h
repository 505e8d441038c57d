#pragma once

#include "gatewayevent.h"

namespace vz {

// The server started recording the room.
class NotifyRecordingStartedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYRECORDINGSTARTED =
        QStringLiteral("NotifyRecordingStarted");

    NotifyRecordingStartedEvent() : GatewayEvent(EVENT_NOTIFYRECORDINGSTARTED) {}
};

} // namespace vz
