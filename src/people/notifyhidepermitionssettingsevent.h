#pragma once

#include "platform/events/event.h"

namespace vz {

// "notifyPermitionsSettings": the participant list asks to hide the permission panel (the
// teacher tapped the picked participant again, the own row or no row). No payload, not
// bubbling.
class NotifyHidePermitionsSettingsEvent : public Event {
public:
    static inline const QString EVENT_NOTIFYPERMITIONSSETTINGS =
        QStringLiteral("notifyPermitionsSettings");

    NotifyHidePermitionsSettingsEvent();
    ~NotifyHidePermitionsSettingsEvent() override;
};

} // namespace vz
