#include "roomareas.h"

#include "roomsim/conferencearea.h"
#include "roomsim/floorarea.h"

namespace vz {

std::vector<std::unique_ptr<RoomArea>> RoomAreas::create(SimRoom &room)
{
    std::vector<std::unique_ptr<RoomArea>> areas;
    areas.push_back(std::make_unique<ConferenceArea>(room));
    areas.push_back(std::make_unique<FloorArea>(room));
    // A feature adds its area here, one line each.
    return areas;
}

} // namespace vz
