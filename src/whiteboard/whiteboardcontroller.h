#pragma once

#include "gateway/entities/streaminfo.h"
#include "room/controllers/basecontroller.h"
#include "whiteboard/strokes/stroke.h"

#include <QHash>
#include <QJsonObject>
#include <QPointF>
#include <QPointer>

class QQuickItem;

namespace vz {

class DesktopSharingComponent;
class DocumentPagerComponent;
class Event;
class SizedVideoItem;
class IStrokeCommand;
class PageImageItem;
class StrokeLayerItem;
struct PinchStep;
class StrokesEditorTopbar;
class VideoPlayerComponent;
class WhiteboardWindow;
struct WhiteboardStatusDTO;

// The board manager: the four shared boards with their content (document pages, shared videos,
// shared desktops and strokes),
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
    // Loads a shared video on `boardId` (the current board when empty) from its fields ("url",
    // "currentTime", "key", "playing", "mutted"): a new player and controls, the board recorded
    // as showing that video, the strokes layer following the picture's size and position.
    void loadVideo(const QJsonObject &fields, const QString &boardId = {});
    // The controls of board `boardId`'s video hide at once; with `pause`, a playing video is
    // paused through its controls (which act, and tell the server, only for a teacher or a
    // writer). Nothing without a video on that board.
    void hideAndStopVideoPlayer(const QString &boardId, bool pause = true);
    // The video player or shared-desktop view that board `boardId` shows, else nullptr.
    VideoPlayerComponent *videoPlayer(const QString &boardId) const;
    DesktopSharingComponent *desktopView(const QString &boardId) const;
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
    // display showing it, kept by published name; the controller takes the display over and
    // shows it on the record's board, current or not.
    struct DesktopSharing {
        StreamInfo stream;
        QPointer<QQuickItem> view;
    };
    void notifyNewDesktopSharing(const StreamInfo &stream, QQuickItem *view);
    // The shared desktop's play stream was closed: it leaves its board (which is cleared unless
    // a document was placed on it meanwhile), its record goes and its display is discarded.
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
    QQuickItem *firstContent(const QString &boardId) const;
    // Lays out a video or desktop view over the whole board, now and whenever the board's size
    // changes; the first size it gets starts its resize watch.
    void fillBoard(const QString &boardId, QQuickItem *item);
    // The resize notices of a board's video or desktop view move its strokes layer.
    void followResizes(const QString &boardId, SizedVideoItem *view, bool video);
    void followScroll(const QString &boardId, SizedVideoItem *view, bool video);
    void placeStrokesOver(const QString &boardId, SizedVideoItem *view, double width, double height,
                          bool video);
    void removeVideoPlayer(const QString &boardId);
    void videoFailed(const QString &boardId);
    void forwardControls(VideoPlayerComponent *player);
    void subscribeVideoNotices();

    QHash<QString, BoardView> m_boards;
    QHash<QString, Pending> m_pending;
    bool m_unviewedDocuments = false;
    bool m_zooming = false;
    // Off while the stroke editor is open.
    bool m_pinchListening = true;
    QHash<QString, DesktopSharing> m_desktopSharings;
};

} // namespace vz
