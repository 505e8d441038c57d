#pragma once

#include "platform/events/event.h"

namespace vz {

// "notifyPermitionsWithParticipantsList": the general participant list is closing through its
// close control, and the permission panel goes with it. No payload, not bubbling.
class NotifyHidePermitionsWithParticipantsListEvent : public Event {
public:
    static inline const QString EVENT_NOTIFYPERMITIONSWITHPARTICIPANTSLIST =
        QStringLiteral("notifyPermitionsWithParticipantsList");

    NotifyHidePermitionsWithParticipantsListEvent();
    ~NotifyHidePermitionsWithParticipantsListEvent() override;
};

} // namespace vz
