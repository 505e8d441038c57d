#pragma once

#include "gatewayevent.h"

namespace vz {

// Public chat was switched on or off for the room.
class NotifyPublicChatEnabled : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYPUBLICCHATENABLED =
        QStringLiteral("notifyPublicChatEnabled");

    explicit NotifyPublicChatEnabled(bool enabled)
        : GatewayEvent(EVENT_NOTIFYPUBLICCHATENABLED), m_enabled(enabled)
    {}

    bool Enabled() const { return m_enabled; }

private:
    bool m_enabled;
};

} // namespace vz
