#pragma once

#include "participantrow.h"
#include "platform/events/event.h"

namespace vz {

// "notifyUserSelected": a teacher picked a participant in the participant list. Not bubbling;
// carries the picked row.
class NotifyUserSelectedEvent : public Event {
public:
    static inline const QString EVENT_NOTIFYUSERSELECTED = QStringLiteral("notifyUserSelected");

    explicit NotifyUserSelectedEvent(const ParticipantRow &userSelected);
    ~NotifyUserSelectedEvent() override;

    const ParticipantRow &UserSelected() const { return m_userSelected; }

private:
    ParticipantRow m_userSelected;
};

} // namespace vz
