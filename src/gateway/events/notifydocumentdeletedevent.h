#pragma once

#include "gatewayevent.h"

#include <QString>

namespace vz {

// A document was removed from the library, whoever asked for it.
class NotifyDocumentDeletedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYDOCUMENTDELETED =
        QStringLiteral("notifyDocumentDeleted");

    explicit NotifyDocumentDeletedEvent(QString documentKey)
        : GatewayEvent(EVENT_NOTIFYDOCUMENTDELETED), m_documentKey(std::move(documentKey))
    {}

    // None when the server sent no text.
    const QString &DocumentKey() const { return m_documentKey; }

private:
    QString m_documentKey;
};

} // namespace vz
