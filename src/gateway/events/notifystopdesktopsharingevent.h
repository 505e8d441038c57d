#pragma once

#include "gatewayevent.h"

namespace vz {

// A desktop share was stopped.
class NotifyStopDesktopSharingEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYSTOPDESKTOPSHARING =
        QStringLiteral("notifyStopDesktopSharing");

    NotifyStopDesktopSharingEvent() : GatewayEvent(EVENT_NOTIFYSTOPDESKTOPSHARING) {}
};

} // namespace vz
