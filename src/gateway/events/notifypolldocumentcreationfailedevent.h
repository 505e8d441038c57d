#pragma once

#include "gatewayevent.h"

namespace vz {

// The results document of a poll could not be made.
class NotifyPollDocumentCreationFailedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYPOLLDOCUMENTCREATIONFAILEDEVENT =
        QStringLiteral("notifyPollDocumentCreationFailed");

    explicit NotifyPollDocumentCreationFailedEvent(double pollIndex)
        : GatewayEvent(EVENT_NOTIFYPOLLDOCUMENTCREATIONFAILEDEVENT), m_pollIndex(pollIndex)
    {}

    double PollIndex() const { return m_pollIndex; }

private:
    double m_pollIndex;
};

} // namespace vz
