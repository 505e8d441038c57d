#pragma once

#include "gatewayevent.h"

#include <QString>

namespace vz {

// Another board became the room's current one.
class NotifyNewWhiteboardSelectedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYNEWWHITEBOARDSELECTED =
        QStringLiteral("notifyNewWhiteboardSelected");

    explicit NotifyNewWhiteboardSelectedEvent(QString whiteboardId)
        : GatewayEvent(EVENT_NOTIFYNEWWHITEBOARDSELECTED), m_whiteboardId(std::move(whiteboardId))
    {}

    const QString &WhiteboardId() const { return m_whiteboardId; }

private:
    QString m_whiteboardId;
};

} // namespace vz
