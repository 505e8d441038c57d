#pragma once

#include "gatewayevent.h"

namespace vz {

// The server started making the results document of a poll.
class NotifyGeneratingPollDocumentEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYGENERATINGPOLLDOCUMENT =
        QStringLiteral("notifyGeneratingPollDocument");

    explicit NotifyGeneratingPollDocumentEvent(double pollIndex)
        : GatewayEvent(EVENT_NOTIFYGENERATINGPOLLDOCUMENT), m_pollIndex(pollIndex)
    {}

    double PollIndex() const { return m_pollIndex; }

private:
    double m_pollIndex;
};

} // namespace vz
