#pragma once

#include "barepart.h"
#include "room/components/roomcomponent.h"
#include "shell/properties/tabletproperties.h"
#include "support/roomsimfixture.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vz::test {

// What every end-to-end test of a bare room view does around its room: the room on the
// process's main gateway, against a roomsim the test starts itself.
//
//     class PollsEndToEnd : public RoomEndToEndTest {
//         void SetUp() override
//         {
//             ASSERT_NO_FATAL_FAILURE(RoomEndToEndTest::SetUp());
//             makeRoom(1024, 768);
//             barePart<MainMenuWindow>(room.get(), "mainMenuWindow");
//             completeRoom();
//         }
//     };
class RoomEndToEndTest : public ::testing::Test {
protected:
    // Before the room: the reconnection limit raised, the quiet keep-awake backend, a fresh
    // room context and overlay list, English texts, the preferences in a directory of the
    // test's own with no help pop-up at entry, and a tablet's profile.
    void SetUp() override;
    // No more reconnecting, the room gone, no profile, the limit as it was.
    void TearDown() override;

    // The room view, width x height (in `parent` when given), without its parts yet.
    void makeRoom(qreal width, qreal height, QQuickItem *parent = nullptr);
    // Completes the room, which makes its controllers, and counts its entries from then on.
    void completeRoom();

    // Opens a launch link; true once the room has been entered once more (bounded).
    bool enter(const QString &launchLink);
    // Enters roomsim's first room as `displayName` and waits until no pop-up is left over it.
    void join(RoomsimFixture &roomsim, const QString &displayName);
    // The journal's calls of one remote method, in order.
    static RoomsimFixture::Entries calls(const RoomsimFixture &roomsim, const QString &method);

    QTemporaryDir storage;
    TabletProperties tablet;
    std::unique_ptr<RoomComponent> room;
    int entries = 0;

private:
    int m_loopLimit = 0;
};

} // namespace vz::test
