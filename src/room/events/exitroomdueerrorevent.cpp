#include "exitroomdueerrorevent.h"

namespace vz {

ExitRoomDueErrorEvent::ExitRoomDueErrorEvent(const QString &message)
    : RoomEvent(EVENT_EXITROOMDUEERROR), m_message(message)
{}

ExitRoomDueErrorEvent::~ExitRoomDueErrorEvent() = default;

} // namespace vz
