#pragma once

#include "gateway/entities/whiteboardstatusdto.h"
#include "gatewayevent.h"

#include <QList>
#include <QString>

namespace vz {

// The content of every board on entry: the selected board and, per board, its
// document, video and stored commands (each envelope already normalised).
class NotifyWhiteboardStatusEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYWHITEBOARDSTATUS =
        QStringLiteral("notifyWhiteboardsStatus");

    NotifyWhiteboardStatusEvent(QString currentWhiteboardId,
                                QList<WhiteboardStatusDTO> whiteboardsContent)
        : GatewayEvent(EVENT_NOTIFYWHITEBOARDSTATUS),
          m_currentWhiteboardId(std::move(currentWhiteboardId)),
          m_whiteboardsContent(std::move(whiteboardsContent))
    {}

    const QString &CurrentWhiteboardId() const { return m_currentWhiteboardId; }
    const QList<WhiteboardStatusDTO> &WhiteboardsContent() const { return m_whiteboardsContent; }

private:
    QString m_currentWhiteboardId;
    QList<WhiteboardStatusDTO> m_whiteboardsContent;
};

} // namespace vz
