#pragma once

#include "gatewayevent.h"

namespace vz {

// The server counted the own vote.
class NotifyPollVoteProcessedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYPOLLVOTEPROCESSEDEVENT =
        QStringLiteral("notifyPollVoteProcessed");

    NotifyPollVoteProcessedEvent() : GatewayEvent(EVENT_NOTIFYPOLLVOTEPROCESSEDEVENT) {}
};

} // namespace vz
