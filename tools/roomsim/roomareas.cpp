#include "roomareas.h"

#include "roomsim/breakoutarea.h"
#include "roomsim/chatarea.h"
#include "roomsim/conferencearea.h"
#include "roomsim/documentsarea.h"
#include "roomsim/floorarea.h"
#include "roomsim/pollarea.h"
#include "roomsim/scriptedparticipantsarea.h"
#include "roomsim/streamarea.h"
#include "roomsim/whiteboardarea.h"

namespace vz {

std::vector<std::unique_ptr<RoomArea>> RoomAreas::create(SimRoom &room)
{
    std::vector<std::unique_ptr<RoomArea>> areas;
    areas.push_back(std::make_unique<ConferenceArea>(room));
    areas.push_back(std::make_unique<FloorArea>(room));
    areas.push_back(std::make_unique<ChatArea>(room));
    // The library before the boards' status: the boards name documents from it.
    areas.push_back(std::make_unique<DocumentsArea>(room));
    areas.push_back(std::make_unique<WhiteboardArea>(room));
    areas.push_back(std::make_unique<StreamArea>(room));
    areas.push_back(std::make_unique<PollArea>(room));
    areas.push_back(std::make_unique<BreakoutArea>(room));
    areas.push_back(std::make_unique<ScriptedParticipantsArea>(room));
    // A feature adds its area here, one line each.
    return areas;
}

} // namespace vz
