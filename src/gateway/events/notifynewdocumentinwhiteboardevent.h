#pragma once

#include "gatewayevent.h"

#include <QString>

namespace vz {

// A document was loaded on a board.
class NotifyNewDocumentInWhiteboardEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYNEWDOCUMENTINWHITEBOARD =
        QStringLiteral("notifyNewDocumentInWhiteboard");

    NotifyNewDocumentInWhiteboardEvent(QString documentKey, QString whiteboardId)
        : GatewayEvent(EVENT_NOTIFYNEWDOCUMENTINWHITEBOARD), m_documentKey(std::move(documentKey)),
          m_whiteboardId(std::move(whiteboardId))
    {}

    const QString &DocumentKey() const { return m_documentKey; }
    // None when the server named no board.
    const QString &WhiteboardId() const { return m_whiteboardId; }

private:
    QString m_documentKey;
    QString m_whiteboardId;
};

} // namespace vz
