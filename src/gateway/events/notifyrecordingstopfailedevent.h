#pragma once

#include "gatewayevent.h"

namespace vz {

// The server could not stop the recording.
class NotifyRecordingStopFailedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYRECORDINGSTOPFAILED =
        QStringLiteral("NotifyRecordingStopFailed");

    NotifyRecordingStopFailedEvent() : GatewayEvent(EVENT_NOTIFYRECORDINGSTOPFAILED) {}
};

} // namespace vz
