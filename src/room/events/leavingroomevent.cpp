#include "leavingroomevent.h"

namespace vz {

LeavingRoomEvent::LeavingRoomEvent() : RoomEvent(EVENT_LEAVINGROOM) {}

LeavingRoomEvent::~LeavingRoomEvent() = default;

} // namespace vz
