#include "notifyhidepermitionswithparticipantslistevent.h"

namespace vz {

NotifyHidePermitionsWithParticipantsListEvent::NotifyHidePermitionsWithParticipantsListEvent()
    : Event(EVENT_NOTIFYPERMITIONSWITHPARTICIPANTSLIST, false)
{}

NotifyHidePermitionsWithParticipantsListEvent::~NotifyHidePermitionsWithParticipantsListEvent() =
    default;

} // namespace vz
