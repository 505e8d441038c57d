/*
 * Extends the set-up of RoomEndToEndTest with the children a boards test needs. The order is
 * fixed: base set-up, then the 1024 x 768 room, then its named children, and completeRoom last, so
 * that the room completes with its parts in place.
 */
#include "boardsroom.h"

#include "boardparts.h"
#include "chat/chatwindow.h"
#include "people/participantslistwindow.h"
#include "people/permissionsoptionscomponent.h"
#include "people/pollvotingwindow.h"
#include "room/components/edgestrip.h"
#include "room/components/recordingcomponent.h"
#include "room/ui/mainmenuwindow.h"
#include "streaming/streammingwindow.h"
#include "whiteboard/documentlistwindow.h"
#include "whiteboard/whiteboardwindow.h"

namespace vz::test {

void BoardsRoomTest::SetUp()
{
    // A fatal failure inside the base set-up returns from that function alone; this wrapper makes
    // it end this one too, before a room is built on it.
    ASSERT_NO_FATAL_FAILURE(RoomEndToEndTest::SetUp());
    makeRoom(1024, 768);
    auto *menu = barePart<MainMenuWindow>(room.get(), "mainMenuWindow");
    barePart<QQuickItem>(menu, "titleRow")->setHeight(60);
    barePart<QQuickItem>(menu, "notifications", {.size = QSizeF(400, 40)});
    QQuickItem *container = barePart<QQuickItem>(room.get(), "windowsContainer");
    barePart<ChatWindow>(container, "chatWindow");
    barePart<StreammingWindow>(container, "videoWindow");
    // Made by hand so that the boards' children exist before the window completes.
    board = new WhiteboardWindow(container);
    board->setObjectName(QStringLiteral("whiteboardWindow"));
    addBoardParts(board);
    board->completeBare();
    barePart<EdgeStrip>(room.get(), "swapHandlerRightView");
    barePart<EdgeStrip>(room.get(), "swapHandlerLeftView");
    barePart<ParticipantsListWindow>(room.get(), "participantsListWindow");
    barePart<PermissionsOptionsComponent>(room.get(), "permissionSettings");
    barePart<PollVotingWindow>(room.get(), "pollVotingWindow");
    barePart<QQuickItem>(room.get(), "mainMenuBlackOut");
    barePart<RecordingComponent>(room.get(), "recordingComponent");
    barePart<DocumentListWindow>(room.get(), "documentsListWindow");
    completeRoom();
}

} // namespace vz::test
