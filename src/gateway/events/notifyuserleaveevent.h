#pragma once

#include "gatewayevent.h"

namespace vz {

// A participant left the room.
class NotifyUserLeaveEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYUSERLEAVE = QStringLiteral("NotifyUserLeave");

    explicit NotifyUserLeaveEvent(const QString &clientId)
        : GatewayEvent(EVENT_NOTIFYUSERLEAVE), m_clientId(clientId)
    {}

    // None when the server sent no text.
    const QString &ClientId() const { return m_clientId; }

private:
    QString m_clientId;
};

} // namespace vz
