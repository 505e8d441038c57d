#pragma once

#include "gatewayevent.h"

namespace vz {

// The server stopped the recording.
class NotifyRecordingStopedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYRECORDINGSTOPED =
        QStringLiteral("NotifyRecordingStoped");

    NotifyRecordingStopedEvent() : GatewayEvent(EVENT_NOTIFYRECORDINGSTOPED) {}
};

} // namespace vz
