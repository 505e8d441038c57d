#pragma once

#include "gateway/entities/streaminfo.h"
#include "room/controllers/basecontroller.h"
#include "whiteboard/strokes/stroke.h"

#include <QHash>
#include <QPointF>
#include <QPointer>

class QQuickItem;

namespace vz {

class DocumentPagerComponent;
class Event;
class IStrokeCommand;
class PageImageItem;
class StrokeLayerItem;
struct PinchStep;
class StrokesEditorTopbar;
class WhiteboardWindow;
struct WhiteboardStatusDTO;

// The board manager: the four shared boards with their content (document pages and strokes),
// the whiteboard commands applied to them, their rebuilding from the whiteboard status on
// entry, the server's notices that change them, and the user's paging, board switches, taps,
// clears and strokes. The server decides what a board shows: the user's requests go out and
// the board changes when the server's notice comes back (a stroke drawn here is applied at
// once, after it has been sent). Each board's parts are found in the whiteboard window by the
// board id and a suffix.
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

    // Empties board `boardId`: its content, strokes layer and canvas go, its document, kind,
    // page state and video key become none, its loading flag false, its strokes empty, scale 1,
    // offsets (0, 0); the board's message holds the empty-board text and shows when
    // `showMessage` is set. The desktop-sharing flag is not touched.
    void clearWhiteboard(const QString &boardId, bool showMessage = false);
    // Clears each board, in order, with the empty-board message shown.
    void clearAllWhiteboards();
    // The same for every board but `boardId`.
    void clearAllWhiteboardsExcept(const QString &boardId);
    // Whether any board shows the document or video with that key.
    bool isDocumentOnWhiteboards(const QString &documentKey) const;

    // Applies a command to board `boardId` (the current board when empty).
    void applyCommand(const IStrokeCommand &command, const QString &boardId = {});
    // Loads page `page` of the library's document `key` on `boardId` (the current board when
    // empty). A key the library does not hold leaves the board empty and is kept as the
    // board's pending document, loaded when the library brings that key.
    void loadDocument(const QString &key, int page = 1, const QString &boardId = {});
    // The library changed (a list or a new document): pending documents it now holds load.
    void documentsArrived();
    // The whiteboard status of the room on entry.
    void applyWhiteboardStatus(const QString &currentBoardId,
                               const QList<WhiteboardStatusDTO> &boards);

    // The user's requests.
    void goToPage(int page, const QString &boardId);
    void changeWhiteboard(const QString &boardId);
    // The server's board switch.
    void whiteboardSelected(const QString &boardId);
    void clearWhiteboardByUser(const QString &boardId);
    void clearStrokesByUser();
    void handOverStroke(const Stroke &stroke);
    // One step of the board area's pinch: scales the page's still copy about its visible
    // centre, and hands the copy's transform to the board's content when the pinch ends.
    void pinch(const PinchStep &step);
    bool isZooming() const { return m_zooming; }
    void singleTap();
    void doubleTap();
    // Whether a swipe on the boards stays there instead of moving the room.
    bool holdsSwipes() const;

    // The options menu's edit-strokes entry: for a writer, sets ShowStrokesEditor and shows
    // the editor on the current board with that board's scale and offsets.
    void showStrokesEditor();
    // On "windowFocusChange" of the whiteboard window: the document badge shows while the
    // window lacks the focus and documents are unviewed; otherwise the unviewed mark is
    // cleared and the badge hidden.
    void refreshNewDocumentNotification();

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
    // Content arrived that the user has not seen yet.
    bool unviewedDocuments() const { return m_unviewedDocuments; }
    void setUnviewedDocuments(bool unviewed) { m_unviewedDocuments = unviewed; }
    // The document waiting on board `boardId` for the library to hold its key ("" for none).
    QString pendingDocument(const QString &boardId) const { return m_pending.value(boardId).key; }

    // The address with the first "{session.key}" and then the first "{user.token}" replaced by
    // the current user's values, percent-encoded.
    static QString resolveMediaAddress(const QString &address);

private:
    struct Pending {
        QString key;
        int page = 1;
    };

    WhiteboardWindow *whiteboardWindow() const;
    DocumentPagerComponent *pager() const;
    StrokesEditorTopbar *topbar() const;
    QQuickItem *part(const QString &boardId, const QString &suffix) const;
    StrokeLayerItem *strokesLayer(const QString &boardId, bool make = true);
    void emptyContent(const QString &boardId);
    void setMessage(const QString &boardId, const QString &text, bool shown);
    void placePageImage(const QString &boardId, const QString &address);
    void pageImageLoaded(const QString &boardId, PageImageItem *image);
    void pageImageFailed(const QString &boardId);
    void showPageState(const QString &boardId, int page, int count);
    void followCurrentBoard();
    void remakeCanvas();
    void markUnviewed();

    QHash<QString, BoardView> m_boards;
    QHash<QString, Pending> m_pending;
    bool m_unviewedDocuments = false;
    bool m_zooming = false;
    // Off while the stroke editor is open.
    bool m_pinchListening = true;
    QHash<QString, DesktopSharing> m_desktopSharings;
};

} // namespace vz
