#pragma once

#include "room/controllers/basecontroller.h"

namespace vz {

// The controller of the room's polls. Made fourth of the room controllers.
class PollsController : public BaseController {
    Q_OBJECT
public:
    // Most polls a room is taken to have held; a larger count from the server is cut to it.
    static constexpr int MaxPreviousPolls = 10000;

    explicit PollsController(RoomComponent *room);
    ~PollsController() override;

    // For a current user who is neither administrator nor teacher, Polls of RoomContext
    // becomes a new list of `previousPolls` empty poll records, so later polls keep their
    // index among all polls of the room; for administrators and teachers nothing changes.
    void updatePreviousPollsIndexes(int previousPolls);
};

} // namespace vz
