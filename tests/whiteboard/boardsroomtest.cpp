/*
 * Sets up and takes down a tablet room for the boards' end-to-end tests. SetUp first resets the
 * process-wide state (keep-awake backend, room context, overlay sources, storage), then builds and
 * completes the room through makeBoardsRoom, and last starts counting entries. TearDown undoes it
 * in an order that keeps the shared pointer to the tablet properties valid while the room is
 * alive.
 */
#include "boardsroomtest.h"

#include "boardparts.h"
#include "chat/chatwindow.h"
#include "gateway/gateways/zymgateway.h"
#include "people/participantslistwindow.h"
#include "people/permissionsoptionscomponent.h"
#include "people/pollvotingwindow.h"
#include "platform/device/keepawake.h"
#include "room/components/edgestrip.h"
#include "room/components/overlaybasecomponent.h"
#include "room/components/recordingcomponent.h"
#include "room/context/roomcontext.h"
#include "room/events/roomevent.h"
#include "room/storage/appstoragemanager.h"
#include "room/ui/mainmenuwindow.h"
#include "streaming/streammingwindow.h"
#include "support/quietkeepawake.h"
#include "whiteboard/documentlistwindow.h"

namespace vz::test {

namespace {

// Returns the completed room and hands back the board window through the reference. The caller
// owns the room; the board pointer is a plain one and must not be used after the room is gone.
std::unique_ptr<RoomComponent> makeBoardsRoom(WhiteboardWindow *&board)
{
    auto room = std::make_unique<RoomComponent>();
    room->setSize(QSizeF(1024, 768));
    auto *menu = boardPart<MainMenuWindow>(room.get(), QStringLiteral("mainMenuWindow"));
    boardPart<QQuickItem>(menu, QStringLiteral("titleRow"))->setHeight(60);
    boardPart<QQuickItem>(menu, QStringLiteral("notifications"))->setSize(QSizeF(400, 40));
    QQuickItem *container = boardPart<QQuickItem>(room.get(), QStringLiteral("windowsContainer"));
    boardPart<ChatWindow>(container, QStringLiteral("chatWindow"));
    boardPart<StreammingWindow>(container, QStringLiteral("videoWindow"));
    board = new WhiteboardWindow(container);
    board->setObjectName(QStringLiteral("whiteboardWindow"));
    addBoardParts(board);
    // The boards' children are in place by now; the room itself completes after its last child is
    // added.
    board->completeBare();
    boardPart<EdgeStrip>(room.get(), QStringLiteral("swapHandlerRightView"));
    boardPart<EdgeStrip>(room.get(), QStringLiteral("swapHandlerLeftView"));
    boardPart<ParticipantsListWindow>(room.get(), QStringLiteral("participantsListWindow"));
    boardPart<PermissionsOptionsComponent>(room.get(), QStringLiteral("permissionSettings"));
    boardPart<PollVotingWindow>(room.get(), QStringLiteral("pollVotingWindow"));
    boardPart<QQuickItem>(room.get(), QStringLiteral("mainMenuBlackOut"));
    boardPart<RecordingComponent>(room.get(), QStringLiteral("recordingComponent"));
    boardPart<DocumentListWindow>(room.get(), QStringLiteral("documentsListWindow"));
    room->completeBare();
    return room;
}

} // namespace

void BoardsRoomTest::SetUp()
{
    KeepAwake::Instance().setBackend(std::make_unique<QuietKeepAwake>());
    RoomContext::resetForTesting();
    OverlayBaseComponent::forgetAllSources();
    // Without a valid temporary folder the storage manager would be given an unusable path, so the
    // set-up ends here.
    ASSERT_TRUE(storage.isValid());
    AppStorageManager::Instance().setStorageDirectory(storage.path());
    AppStorageManager::Instance().setShowHelpPopupOnConnect(false);
    // The context gets the address of the fixture's member, so TearDown has to take it back.
    RoomContext::setCurrentDeviceProperties(&tablet);
    room = makeBoardsRoom(board);
    room->addEventListener(RoomEvent::EVENT_SUCCESSENTERROOM, [this](Event &) { ++entries; });
}

void BoardsRoomTest::TearDown()
{
    // Reconnecting is stopped before the room goes, so no new attempt starts during the teardown.
    ZymGateway::Instance().stopTryingToReconnect(true);
    room.reset();
    // Cleared after the room is destroyed, since tablet dies with the fixture and the context
    // would keep a dangling pointer.
    RoomContext::setCurrentDeviceProperties(nullptr);
}

} // namespace vz::test
