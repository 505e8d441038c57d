#pragma once

#include "gatewayevent.h"

#include <QJsonValue>

namespace vz {

// The video of a board was unloaded. The server's value is not kept.
class NotifyVideoUnloadedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYVIDEOUNLOADED = QStringLiteral("notifyVideoUnloaded");

    explicit NotifyVideoUnloadedEvent(const QJsonValue & = QJsonValue())
        : GatewayEvent(EVENT_NOTIFYVIDEOUNLOADED)
    {}
};

} // namespace vz
