#pragma once

#include "support/roomendtoend.h"

namespace vz {
class WhiteboardWindow;
} // namespace vz

namespace vz::test {

// An end-to-end test of the boards: a bare room view of a tablet's 1024 x 768 with the parts
// the room frame needs and a whiteboard window holding the four boards' parts (boardparts.h).
class BoardsRoomTest : public RoomEndToEndTest {
protected:
    void SetUp() override;

    WhiteboardWindow *board = nullptr;
};

} // namespace vz::test
