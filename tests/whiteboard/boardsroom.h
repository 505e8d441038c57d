#pragma once

#include "room/components/roomcomponent.h"
#include "shell/properties/tabletproperties.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vz {
class WhiteboardWindow;
} // namespace vz

namespace vz::test {

// A room view for the boards against roomsim: the parts the room frame needs and a whiteboard
// window with the four boards' parts (boardparts.h), on a tablet's 1024 x 768.
std::unique_ptr<RoomComponent> makeBoardsRoom(WhiteboardWindow *&board);

// A test with that room view, fresh shared room state and storage; `entries` counts the
// room's successful entries.
class BoardsRoomTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir storage;
    TabletProperties tablet;
    std::unique_ptr<RoomComponent> room;
    WhiteboardWindow *board = nullptr;
    int entries = 0;
};

} // namespace vz::test
