#pragma once

#include "roomsim/roomarea.h"

#include <memory>
#include <vector>

namespace vz {

// The list of the server's areas, made for each room in this order. The
// first area that registers a method answers it.
class RoomAreas {
public:
    static std::vector<std::unique_ptr<RoomArea>> create(SimRoom &room);
};

} // namespace vz
