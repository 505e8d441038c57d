#pragma once

#include "gatewayevent.h"

namespace vz {

// The server refused to start a breakout session.
class NotifyBreakoutRoomsSessionStartDeniedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYBREAKOUTROOMSSESSIONSTARTDENIEDEVENT =
        QStringLiteral("notifyBreakoutRoomsSessionStartDenied");

    NotifyBreakoutRoomsSessionStartDeniedEvent()
        : GatewayEvent(EVENT_NOTIFYBREAKOUTROOMSSESSIONSTARTDENIEDEVENT)
    {}
};

} // namespace vz
