#pragma once

#include "room/components/roomcomponent.h"
#include "shell/properties/tabletproperties.h"
#include "whiteboard/whiteboardwindow.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vz::test {

// The boards' end-to-end tests: this client's bare room view (a tablet) with the whiteboard
// window's four boards and the parts the room's controllers look for, a storage folder of its
// own and no help pop-up; `entries` counts the successful room entries.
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
