#pragma once

#include "gateway/entities/documentdto.h"
#include "gatewayevent.h"

namespace vz {

// An external medium was added to the library.
class NotifyNewExternalMediaEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYNEWEXTERNALMEDIA =
        QStringLiteral("notifyNewExternalMedia");

    explicit NotifyNewExternalMediaEvent(DocumentDTO document)
        : GatewayEvent(EVENT_NOTIFYNEWEXTERNALMEDIA), m_document(std::move(document))
    {}

    const DocumentDTO &Document() const { return m_document; }

private:
    DocumentDTO m_document;
};

} // namespace vz
