#pragma once

#include "gatewayevent.h"

#include <QJsonObject>

namespace vz {

// A video was loaded on a board. `Variables` holds "url", "currentTime", "key",
// "playing" (false) and "mutted" (false).
class NotifyVideoLoadedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYVIDEOLOADED = QStringLiteral("notifyVideoLoaded");

    explicit NotifyVideoLoadedEvent(QJsonObject variables)
        : GatewayEvent(EVENT_NOTIFYVIDEOLOADED), m_variables(std::move(variables))
    {}

    const QJsonObject &Variables() const { return m_variables; }

private:
    QJsonObject m_variables;
};

} // namespace vz
