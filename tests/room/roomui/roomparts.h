#pragma once

// The parts a room view's skin declares, made bare for tests: the container with its three
// columns and windows, the edge strips, the blackout and the main menu with its title row
// and entries. Each item that a skin would draw takes touches (it "has contents").

#include "chat/chatwindow.h"
#include "people/permissionsoptionscomponent.h"
#include "room/components/edgestrip.h"
#include "room/components/roomcomponent.h"
#include "room/ui/mainmenuwindow.h"
#include "streaming/streammingwindow.h"
#include "whiteboard/documentlistwindow.h"
#include "whiteboard/strokeseditortopbar.h"
#include "whiteboard/whiteboardoptionscomponent.h"
#include "whiteboard/whiteboardselectionwindow.h"
#include "whiteboard/whiteboardwindow.h"

#include <QRectF>

namespace vz::test {

struct RoomParts {
    static constexpr qreal MenuHeight = 260;
    static constexpr qreal TitleHeight = 60;

    // Builds the parts on `room` (not yet completed), `width` x `height`.
    void build(RoomComponent *room, qreal width, qreal height);

    // The centre of the i-th entry (recording, configuration, participants, raise hand,
    // help, exit) in the room's coordinates, as the menu stands now.
    QPointF entryCentre(int index) const;

    RoomComponent *room = nullptr;
    QQuickItem *container = nullptr;
    QQuickItem *columns[3] = {nullptr, nullptr, nullptr};
    ChatWindow *chat = nullptr;
    StreammingWindow *video = nullptr;
    WhiteboardWindow *board = nullptr;
    StrokesEditorTopbar *topbar = nullptr;
    EdgeStrip *left = nullptr;
    EdgeStrip *right = nullptr;
    QQuickItem *blackOut = nullptr;
    MainMenuWindow *menu = nullptr;
    QQuickItem *menuTitle = nullptr;
    WhiteboardOptionsComponent *options = nullptr;
    DocumentListWindow *documents = nullptr;
    WhiteboardSelectionWindow *selection = nullptr;
    PermissionsOptionsComponent *permissions = nullptr;
};

} // namespace vz::test
