#pragma once

#include "gatewayevent.h"

namespace vz {

// The current board's document was paged.
class NotifyDocumentPageChangedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYDOCUMENTPAGECHANGED =
        QStringLiteral("notifyDocumentPageChanged");

    explicit NotifyDocumentPageChangedEvent(int pageNumber)
        : GatewayEvent(EVENT_NOTIFYDOCUMENTPAGECHANGED), m_pageNumber(pageNumber)
    {}

    int PageNumber() const { return m_pageNumber; }

private:
    int m_pageNumber;
};

} // namespace vz
