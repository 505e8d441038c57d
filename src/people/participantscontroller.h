#pragma once

#include "room/controllers/basecontroller.h"

namespace vz {

class ParticipantsListWindow;

// The controller of the participant roster and list. What the room frame calls: clearing,
// opening and closing the list. Made seventh of the room controllers, so its hand-lowered
// handler runs before the room controller's.
class ParticipantsController : public BaseController {
    Q_OBJECT
public:
    explicit ParticipantsController(RoomComponent *room);
    ~ParticipantsController() override;

    // Clears the list's selection and gives it a new empty row collection.
    void clearParticipantsList();
    // Opens the list in its general mode and sets ShowingParticipantsList.
    void openParticipantsList();
    // Plays the list's close effect; at its end ShowingParticipantsList is cleared and the
    // selection forgotten.
    void closeParticipantsList();

private:
    ParticipantsListWindow *listWindow() const;
};

} // namespace vz
