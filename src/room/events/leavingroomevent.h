#pragma once

#include "roomevent.h"

namespace vz {

// "leavingRoom": the user confirmed leaving, just before the room is left.
class LeavingRoomEvent : public RoomEvent {
public:
    LeavingRoomEvent();
    ~LeavingRoomEvent() override;
};

} // namespace vz
