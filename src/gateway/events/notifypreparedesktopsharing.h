#pragma once

#include "gatewayevent.h"

namespace vz {

// The server asks to get a desktop share ready.
class NotifyPrepareDesktopSharing : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYPREPAREDESKTOPSHARING =
        QStringLiteral("notifyPrepareDesktopSharing");

    NotifyPrepareDesktopSharing() : GatewayEvent(EVENT_NOTIFYPREPAREDESKTOPSHARING) {}
};

} // namespace vz
