#pragma once

#include "gatewayevent.h"

namespace vz {

// The server could not start the recording.
class NotifyRecordingStartFailedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYRECORDINGSTARTFAILED =
        QStringLiteral("NotifyRecordingStartFailed");

    NotifyRecordingStartFailedEvent() : GatewayEvent(EVENT_NOTIFYRECORDINGSTARTFAILED) {}
};

} // namespace vz
