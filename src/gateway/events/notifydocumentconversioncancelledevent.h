#pragma once

#include "gateway/entities/documentdto.h"
#include "gatewayevent.h"

namespace vz {

// The conversion of a document was cancelled.
class NotifyDocumentConversionCancelledEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYDOCUMENTCONVERSIONCANCELLED =
        QStringLiteral("notifyDocumentConversionCancelled");

    explicit NotifyDocumentConversionCancelledEvent(DocumentDTO document)
        : GatewayEvent(EVENT_NOTIFYDOCUMENTCONVERSIONCANCELLED), m_document(std::move(document))
    {}

    const DocumentDTO &Document() const { return m_document; }

private:
    DocumentDTO m_document;
};

} // namespace vz
