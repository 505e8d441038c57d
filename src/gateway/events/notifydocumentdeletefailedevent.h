#pragma once

#include "gatewayevent.h"

#include <QString>

namespace vz {

// The server could not delete a document.
class NotifyDocumentDeleteFailedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYDOCUMENTDELETEFAILED =
        QStringLiteral("notifyDocumentDeleteFailed");

    explicit NotifyDocumentDeleteFailedEvent(QString documentKey)
        : GatewayEvent(EVENT_NOTIFYDOCUMENTDELETEFAILED), m_documentKey(std::move(documentKey))
    {}

    // None when the server sent no text.
    const QString &DocumentKey() const { return m_documentKey; }

private:
    QString m_documentKey;
};

} // namespace vz
