#pragma once

#include "gateway/entities/documentdto.h"
#include "gatewayevent.h"

namespace vz {

// A document was added to the room's library.
class NotifyNewDocumentEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYNEWDOCUMENTEVENT = QStringLiteral("notifyNewDocument");

    explicit NotifyNewDocumentEvent(DocumentDTO document)
        : GatewayEvent(EVENT_NOTIFYNEWDOCUMENTEVENT), m_document(std::move(document))
    {}

    const DocumentDTO &Document() const { return m_document; }

private:
    DocumentDTO m_document;
};

} // namespace vz
