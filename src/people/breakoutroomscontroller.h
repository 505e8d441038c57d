#pragma once

#include "room/controllers/basecontroller.h"

namespace vz {

// The controller of breakout-room sessions. Made third of the room controllers.
class BreakoutRoomsController : public BaseController {
    Q_OBJECT
public:
    explicit BreakoutRoomsController(RoomComponent *room);
    ~BreakoutRoomsController() override;
};

} // namespace vz
