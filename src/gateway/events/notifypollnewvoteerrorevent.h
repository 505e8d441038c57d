#pragma once

#include "gatewayevent.h"

namespace vz {

// The server refused the own vote.
class NotifyPollNewVoteErrorEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYPOLLNEWVOTEERROREVENT =
        QStringLiteral("notifyPollNewVoteError");

    NotifyPollNewVoteErrorEvent() : GatewayEvent(EVENT_NOTIFYPOLLNEWVOTEERROREVENT) {}
};

} // namespace vz
