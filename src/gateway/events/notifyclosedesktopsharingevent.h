#pragma once

#include "gatewayevent.h"

namespace vz {

// A desktop share was closed.
class NotifyCloseDesktopSharingEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYCLOSEDESKTOPSHARING =
        QStringLiteral("notifyCloseDesktopSharing");

    NotifyCloseDesktopSharingEvent() : GatewayEvent(EVENT_NOTIFYCLOSEDESKTOPSHARING) {}
};

} // namespace vz
