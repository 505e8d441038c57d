#include "connectionparameterserrorevent.h"

namespace vz {

ConnectionParametersErrorEvent::ConnectionParametersErrorEvent()
    : RoomEvent(EVENT_CONNECTIONPARAMETERSERROR)
{}

ConnectionParametersErrorEvent::~ConnectionParametersErrorEvent() = default;

} // namespace vz
