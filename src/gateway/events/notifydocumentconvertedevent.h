#pragma once

#include "gatewayevent.h"

namespace vz {

// The server finished converting an uploaded document.
class NotifyDocumentConvertedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYDOCUMENTCONVERTED =
        QStringLiteral("notifyDocumentConverted");

    explicit NotifyDocumentConvertedEvent(bool converted)
        : GatewayEvent(EVENT_NOTIFYDOCUMENTCONVERTED), m_converted(converted)
    {}

    bool Converted() const { return m_converted; }

private:
    bool m_converted;
};

} // namespace vz
