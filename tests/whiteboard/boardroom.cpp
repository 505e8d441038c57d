/*
 * Puts the named children of a room view under a room that the caller completes afterwards. Most
 * parts go through boardPart, which creates, names and, for a UiItem, completes them in one step.
 * The board window and the library are made by hand because their own children have to exist
 * before completeBare runs. The returned struct gives the caller direct pointers to those two.
 */
#include "boardroom.h"

#include "boardparts.h"
#include "chat/chatwindow.h"
#include "people/participantslistwindow.h"
#include "people/permissionsoptionscomponent.h"
#include "people/pollvotingwindow.h"
#include "room/components/backtopbarcomponent.h"
#include "room/components/edgestrip.h"
#include "room/components/recordingcomponent.h"
#include "room/components/roomcomponent.h"
#include "room/ui/mainmenuwindow.h"
#include "streaming/streammingwindow.h"
#include "whiteboard/documentlistwindow.h"
#include "whiteboard/whiteboardwindow.h"

namespace vz::test {

BoardRoomParts addBoardRoomParts(RoomComponent *room)
{
    BoardRoomParts parts;
    auto *menu = boardPart<MainMenuWindow>(room, QStringLiteral("mainMenuWindow"));
    // A bare QQuickItem starts at 0 x 0, so the title row and the notifications are given explicit
    // sizes.
    boardPart<QQuickItem>(menu, QStringLiteral("titleRow"))->setHeight(60);
    boardPart<QQuickItem>(menu, QStringLiteral("notifications"))->setSize(QSizeF(400, 40));
    QQuickItem *container = boardPart<QQuickItem>(room, QStringLiteral("windowsContainer"));
    boardPart<ChatWindow>(container, QStringLiteral("chatWindow"));
    boardPart<StreammingWindow>(container, QStringLiteral("videoWindow"));
    // boardPart would complete the window at once, before addBoardParts could add the boards'
    // children.
    parts.board = new WhiteboardWindow(container);
    parts.board->setObjectName(QStringLiteral("whiteboardWindow"));
    addBoardParts(parts.board);
    parts.board->completeBare();
    boardPart<EdgeStrip>(room, QStringLiteral("swapHandlerRightView"));
    boardPart<EdgeStrip>(room, QStringLiteral("swapHandlerLeftView"));
    boardPart<ParticipantsListWindow>(room, QStringLiteral("participantsListWindow"));
    boardPart<PermissionsOptionsComponent>(room, QStringLiteral("permissionSettings"));
    boardPart<PollVotingWindow>(room, QStringLiteral("pollVotingWindow"));
    boardPart<QQuickItem>(room, QStringLiteral("mainMenuBlackOut"));
    boardPart<RecordingComponent>(room, QStringLiteral("recordingComponent"));
    parts.library = new DocumentListWindow(room);
    parts.library->setObjectName(QStringLiteral("documentsListWindow"));
    // The back bar goes in before the library completes, as with the board window above.
    boardPart<BackTopbarComponent>(parts.library, QStringLiteral("goBackMenu"));
    parts.library->completeBare();
    return parts;
}

} // namespace vz::test
