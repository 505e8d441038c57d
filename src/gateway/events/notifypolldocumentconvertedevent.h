#pragma once

#include "gatewayevent.h"

namespace vz {

// The results document of a poll is ready, or failed.
class NotifyPollDocumentConvertedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYPOLLDOCUMENTCONVERTED =
        QStringLiteral("notifyPollDocumentConverted");

    NotifyPollDocumentConvertedEvent(double pollIndex, bool converted)
        : GatewayEvent(EVENT_NOTIFYPOLLDOCUMENTCONVERTED), m_pollIndex(pollIndex),
          m_converted(converted)
    {}

    double PollIndex() const { return m_pollIndex; }
    bool Converted() const { return m_converted; }

private:
    double m_pollIndex;
    bool m_converted;
};

} // namespace vz
