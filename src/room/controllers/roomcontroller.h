#pragma once

#include "basecontroller.h"

#include <QString>

#include <memory>

namespace vz {

class ConnectionParameters;

// The room controller: made by the room view once its parts exist, it makes the other room
// controllers, in the order streaming, whiteboard, breakout rooms, polls, chat, documents,
// participants, room UI, and stores each in its field of the room view. It drives the room
// from a join request to the moment the user is inside it and out again.
class RoomController : public BaseController {
    Q_OBJECT
public:
    explicit RoomController(RoomComponent *room);
    ~RoomController() override;

    // Joins from a launch link; the scheme's length tells where the query begins.
    void startRoomByURL(const QString &link, const QString &urlScheme);
    // Joins with ready parameters.
    void startRoomByConnectionParameters(std::shared_ptr<ConnectionParameters> parameters);
    // Closes the media-server connection at once, through the gateway's close, which raises
    // nothing; the retry flag and the room stay as they are.
    void forceCloseRoomConnection();
};

} // namespace vz
