#pragma once

#include "gatewayevent.h"

namespace vz {

// A device permission flag of the own stream description was set.
class NotifyFlashPermissionsChangedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYFLASHPERMISSIONSCHANGEDEVENT =
        QStringLiteral("notifyFlashPermissionsChangedEvent");

    explicit NotifyFlashPermissionsChangedEvent(bool flashPermissions)
        : GatewayEvent(EVENT_NOTIFYFLASHPERMISSIONSCHANGEDEVENT),
          m_flashPermissions(flashPermissions)
    {}

    // The value just stored.
    bool FlashPermissions() const { return m_flashPermissions; }

private:
    bool m_flashPermissions;
};

} // namespace vz
