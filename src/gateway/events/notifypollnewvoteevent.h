#pragma once

#include "gateway/entities/pollupdatedto.h"
#include "gatewayevent.h"

namespace vz {

// New vote counts of a poll.
class NotifyPollNewVoteEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYPOLLNEWVOTEEVENT = QStringLiteral("notifyPollNewVote");

    explicit NotifyPollNewVoteEvent(PollUpdateDTO pollUpdate)
        : GatewayEvent(EVENT_NOTIFYPOLLNEWVOTEEVENT), m_pollUpdate(std::move(pollUpdate))
    {}

    const PollUpdateDTO &PollUpdate() const { return m_pollUpdate; }

private:
    PollUpdateDTO m_pollUpdate;
};

} // namespace vz
