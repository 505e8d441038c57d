#pragma once

#include "gateway/entities/documentdto.h"
#include "gatewayevent.h"

#include <QList>

namespace vz {

// The room's whole document library, in the server's order.
class NotifyDocumentsListEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYDOCUMENTLIST = QStringLiteral("notifyDocumentList");

    explicit NotifyDocumentsListEvent(QList<DocumentDTO> documents)
        : GatewayEvent(EVENT_NOTIFYDOCUMENTLIST), m_documents(std::move(documents))
    {}

    const QList<DocumentDTO> &Documents() const { return m_documents; }

private:
    QList<DocumentDTO> m_documents;
};

} // namespace vz
