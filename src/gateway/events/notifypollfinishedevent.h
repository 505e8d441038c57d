#pragma once

#include "gatewayevent.h"

namespace vz {

// A poll was closed.
class NotifyPollFinishedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYPOLLFINISHEDEVENT =
        QStringLiteral("notifyPollFinished");

    explicit NotifyPollFinishedEvent(double pollIndex)
        : GatewayEvent(EVENT_NOTIFYPOLLFINISHEDEVENT), m_pollIndex(pollIndex)
    {}

    double PollIndex() const { return m_pollIndex; }

private:
    double m_pollIndex;
};

} // namespace vz
