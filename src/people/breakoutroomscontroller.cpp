#include "breakoutroomscontroller.h"

namespace vz {

BreakoutRoomsController::BreakoutRoomsController(RoomComponent *room) : BaseController(room)
{
    // TODO: hear the main gateway's breakout notices (session start denied, session started,
    // session stopped, room changed, user moved, new message), once the feature exists.
}

BreakoutRoomsController::~BreakoutRoomsController() = default;

} // namespace vz
