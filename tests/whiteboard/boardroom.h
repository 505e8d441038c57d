#pragma once

namespace vz {
class DocumentListWindow;
class RoomComponent;
class WhiteboardWindow;
} // namespace vz

namespace vz::test {

// The bare parts of a room view that the boards' end-to-end tests drive, made on `room` (not
// yet completed): the three column windows (the board window with the four boards' parts), the
// main menu, the edge strips, the overlays and panels, and the document library with its back
// bar.
struct BoardRoomParts {
    WhiteboardWindow *board = nullptr;
    DocumentListWindow *library = nullptr;
};
BoardRoomParts addBoardRoomParts(RoomComponent *room);

} // namespace vz::test
