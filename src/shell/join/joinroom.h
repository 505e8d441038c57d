#pragma once

namespace vz {

class ConnectionParameters;

// Where the join flow hands its result: the room view's
// `startRoomByConnectionParameters`.
class JoinRoom {
public:
    virtual ~JoinRoom() = default;
    virtual void startRoomByConnectionParameters(const ConnectionParameters &parameters) = 0;
};

} // namespace vz
