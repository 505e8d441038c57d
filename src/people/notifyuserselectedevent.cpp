#include "notifyuserselectedevent.h"

namespace vz {

NotifyUserSelectedEvent::NotifyUserSelectedEvent(const ParticipantRow &userSelected)
    : Event(EVENT_NOTIFYUSERSELECTED, false), m_userSelected(userSelected)
{}

NotifyUserSelectedEvent::~NotifyUserSelectedEvent() = default;

} // namespace vz
