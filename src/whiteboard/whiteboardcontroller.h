#pragma once

#include "gateway/entities/streaminfo.h"
#include "room/controllers/basecontroller.h"
#include "whiteboard/strokes/stroke.h"

#include <QHash>
#include <QPointF>
#include <QPointer>

class QQuickItem;

namespace vz {

class Event;
class WhiteboardWindow;

// The controller of the four shared boards. What is built so far is what the room frame
// relies on: each board's view state (strokes, scale, offsets) set up and cleared, the empty
// boards' message, and the document badge of the main menu following the whiteboard window's
// focus. The board content, commands and documents come with the whiteboard feature.
class WhiteboardController : public BaseController {
    Q_OBJECT
public:
    struct BoardView {
        StrokeList strokes;
        qreal scale = 1;
        QPointF offset;
    };

    explicit WhiteboardController(RoomComponent *room);
    ~WhiteboardController() override;

    // Empties every board: loading flag off, strokes dropped, scale 1, offsets (0, 0), and the
    // empty-board message (text of "message.emptyWhiteboard") shown.
    void clearAllWhiteboards();
    // On "windowFocusChange" of the whiteboard window: the document badge shows while the
    // window lacks the focus and documents are unviewed; otherwise the unviewed mark is
    // cleared and the badge hidden.
    void handlesWhiteboardWindowFocusChanges(Event &event);

    // The options menu's edit-strokes entry: for a writer, sets ShowStrokesEditor and shows
    // the editor on the current board with that board's scale and offsets.
    void showStrokesEditor();

    // A shared desktop the stream controller plays: its record (board, size) and the video
    // view showing it, kept by published name; the controller takes the view over.
    struct DesktopSharing {
        StreamInfo stream;
        QPointer<QQuickItem> view;
    };
    void notifyNewDesktopSharing(const StreamInfo &stream, QQuickItem *view);
    // The shared desktop's play stream was closed: its record goes and its view is discarded.
    void notifyDesktopSharingRemoved(const StreamInfo &stream);
    const QHash<QString, DesktopSharing> &desktopSharings() const { return m_desktopSharings; }

    const BoardView &board(const QString &boardId) const;
    // Documents arrived that the user has not seen yet (set by the document notices).
    bool unviewedDocuments() const { return m_unviewedDocuments; }
    void setUnviewedDocuments(bool unviewed) { m_unviewedDocuments = unviewed; }

private:
    WhiteboardWindow *whiteboardWindow() const;

    QHash<QString, BoardView> m_boards;
    bool m_unviewedDocuments = false;
    QHash<QString, DesktopSharing> m_desktopSharings;
};

} // namespace vz
