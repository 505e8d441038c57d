#pragma once

#include "gatewayevent.h"

namespace vz {

// A poll's time limit ran out.
class NotifyPollTimesUpEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYPOLLTIMESUPEVENT = QStringLiteral("notifyPollTimesUp");

    explicit NotifyPollTimesUpEvent(double pollIndex)
        : GatewayEvent(EVENT_NOTIFYPOLLTIMESUPEVENT), m_pollIndex(pollIndex)
    {}

    double PollIndex() const { return m_pollIndex; }

private:
    double m_pollIndex;
};

} // namespace vz
