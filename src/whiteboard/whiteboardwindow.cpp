/*
 * Runs the stroke editor over the current board and swaps the board for a still copy during a
 * zoom. Showing the editor places a StrokesCanvas inside the board's content; its pen signals
 * build a PaintPencil stroke, which penUp() sends out as a NewStrokeEvent. Hiding the editor fades
 * its parts and raises goBackMenu at the end, whereas takeDownStrokesEditor() does the same
 * clearing at once and silently. m_hideEditor serves as the mark of a running hide, so the order
 * in which it is set and cleared matters to several methods.
 */
#include "whiteboardwindow.h"

#include "boardeffects.h"
#include "boardgesturearea.h"
#include "documentpagercomponent.h"
#include "hidingstrokeseditorevent.h"
#include "livestrokeitem.h"
#include "newstrokeevent.h"
#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"
#include "room/context/roomcontext.h"
#include "room/events/gobackmenuevent.h"
#include "shell/commons/commonuistyles.h"
#include "strokeconfigurationcomponent.h"
#include "strokes/pencil.h"
#include "strokescanvas.h"
#include "strokeseditortopbar.h"
#include "taprecognizer.h"
#include "whiteboardoptionscomponent.h"

namespace vz {

WhiteboardWindow::WhiteboardWindow(QQuickItem *parent) : BaseLayoutWindow(parent)
{
    connect(&RoomContext::Instance(), &RoomContext::CurrentWhiteboardIdChanged, this,
            &WhiteboardWindow::currentWhiteboardIdChanged);
}

QString WhiteboardWindow::currentWhiteboardId() const
{
    return RoomContext::CurrentWhiteboardId();
}

WhiteboardWindow::~WhiteboardWindow()
{
    // The canvas hangs under the board's content and signals to this window, so it is removed
    // while the window's members are still whole.
    removeCanvas();
}

void WhiteboardWindow::partsReady()
{
    BaseLayoutWindow::partsReady();
    m_gestures = partAs<BoardGestureArea>(QStringLiteral("whiteboardGestures"));
    if (m_gestures) {
        connect(m_gestures->taps(), &TapRecognizer::singleTap, this,
                [this] { dispatchEvent(EVENT_WHITEBOARDSINGLECLICK); });
        connect(m_gestures->taps(), &TapRecognizer::doubleTap, this,
                [this] { dispatchEvent(EVENT_WHITEBOARDDOUBLECLICK); });
        connect(m_gestures, &BoardGestureArea::attachedChanged, this,
                &WhiteboardWindow::tapDetectionAttachedChanged);
    }
    // Done in the editor's top bar: the window stops it there and hides the editor.
    if (StrokesEditorTopbar *topbar = strokesEditorTopbar()) {
        topbar->addEventListener(GoBackMenuEvent::EVENT_GOBACKMENU, this, [this](Event &e) {
            // The window raises a goBackMenu of its own when the hide effect ends; letting this
            // one through would announce the return before the editor is gone, and then a second
            // time.
            e.stopImmediatePropagation();
            hideStrokesEditor();
        });
    }
}

DocumentPagerComponent *WhiteboardWindow::whiteboardPager() const
{
    return partAs<DocumentPagerComponent>(QStringLiteral("whiteboardPager"));
}

StrokesEditorTopbar *WhiteboardWindow::strokesEditorTopbar() const
{
    return partAs<StrokesEditorTopbar>(QStringLiteral("strokesEditorTopbar"));
}

PinchRecognizer *WhiteboardWindow::pinchRecognizer() const
{
    return m_gestures ? m_gestures->pinch() : nullptr;
}

BoardGestureArea *WhiteboardWindow::gestureArea() const
{
    return m_gestures;
}

TapRecognizer *WhiteboardWindow::tapRecognizer() const
{
    return m_gestures ? m_gestures->taps() : nullptr;
}

QQuickItem *WhiteboardWindow::boardPart(const QString &suffix, const QString &boardId) const
{
    return partItem((boardId.isEmpty() ? RoomContext::CurrentWhiteboardId() : boardId) + suffix);
}

bool WhiteboardWindow::isTapDetectionAttached() const
{
    return m_gestures && m_gestures->isAttached();
}

void WhiteboardWindow::setTapDetectionAttached(bool attached)
{
    if (!m_gestures)
        return;
    // Reset while detaching, so that a tap begun before the editor opened is not carried over.
    if (!attached)
        m_gestures->taps()->reset();
    m_gestures->setAttached(attached);
}

void WhiteboardWindow::captureImageForZoom()
{
    QQuickItem *board = boardPart({});
    QQuickItem *scroller = boardPart(QStringLiteral("_scroller"));
    QQuickItem *content = boardPart(QStringLiteral("_data_container"));
    QQuickItem *copyScroller = boardPart(QStringLiteral("_scroller_image_capture"));
    QQuickItem *copyContainer = boardPart(QStringLiteral("_image_capture_container"));
    QQuickItem *copy = boardPart(QStringLiteral("_image_capture"));
    // All six parts are checked before anything is changed, so an incomplete board is left as it
    // was.
    if (!board || !scroller || !content || !copyScroller || !copyContainer || !copy)
        return;
    const QList<QQuickItem *> layers = content->childItems();
    QQuickItem *page = layers.isEmpty() ? nullptr : layers.first();
    if (!page || !(page->inherits("QQuickImage") || page->inherits("vz::PageImageItem")))
        return;

    // A second view of the page's source: the image cache hands it the same pixels.
    copy->setProperty("cache", true);
    copy->setProperty("sourceSize", page->property("sourceSize"));
    copy->setProperty("fillMode", page->property("fillMode"));
    // Set after cache, sourceSize and fillMode: Qt Quick looks up cached images by source and
    // requested size, so a source set first would start a load with the wrong size.
    copy->setProperty("source", page->property("source"));
    copy->setWidth(board->width());
    copy->setHeight(page->height());

    // Content no larger than its view counts as unscrolled. With contentX 120, content 1600 wide
    // in a view of 800 gives 120, and the copy moves to x = -120; content 600 wide gives 0.
    auto scrolled = [scroller](const char *position, const char *contentSize, qreal size) {
        const qreal extent = scroller->property(contentSize).toReal();
        return extent > size ? scroller->property(position).toReal() : 0.0;
    };
    copy->setX(-scrolled("contentX", "contentWidth", scroller->width()));
    copy->setY(-scrolled("contentY", "contentHeight", scroller->height()));

    // The container takes over the content's position and scale, so that the copy lies where the
    // page was.
    copyContainer->setPosition(content->position());
    copyContainer->setScale(content->scale());

    copyScroller->setVisible(true);
    scroller->setVisible(false);
}

void WhiteboardWindow::removeCaptureImageForZoom()
{
    QQuickItem *scroller = boardPart(QStringLiteral("_scroller"));
    QQuickItem *copyScroller = boardPart(QStringLiteral("_scroller_image_capture"));
    // Without a copy on show nothing is touched, so clean-up code may call this at any time.
    if (!scroller || !copyScroller || !copyScroller->isVisible())
        return;
    copyScroller->setVisible(false);
    scroller->setVisible(true);
}

bool WhiteboardWindow::isShowingZoomCapture() const
{
    QQuickItem *copyScroller = boardPart(QStringLiteral("_scroller_image_capture"));
    return copyScroller && copyScroller->isVisible();
}

QList<QQuickItem *> WhiteboardWindow::editorParts() const
{
    QList<QQuickItem *> parts;
    for (const char *name : {"strokesEditorTopbar", "strokesConfiguration", "strokesTools"}) {
        if (QQuickItem *p = partItem(QString::fromLatin1(name)))
            parts << p;
    }
    return parts;
}

void WhiteboardWindow::handleShowStrokesEditor(double scale, double xOffset, double yOffset)
{
    if (DocumentPagerComponent *pager = whiteboardPager())
        pager->quickHide();
    if (m_hideEditor) {
        // Shown again before the hide ended: the hide's end raises nothing any more.
        Effect *hiding = m_hideEditor;
        // Cleared before the canvas is set up below, since initializeStrokesCanvas() refuses to
        // work while this pointer is set.
        m_hideEditor = nullptr;
        hiding->stop();
        hiding->deleteLater();
    }
    if (m_showEditor)
        m_showEditor->stop();
    // A finished hide leaves the parts invisible, and raising the opacity alone would not bring
    // them back.
    for (QQuickItem *p : editorParts())
        p->setVisible(true);
    m_showEditor = fadeTogether(editorParts(), 1, StrokesEditorHideMs, this);
    m_showEditor->setObjectName(QStringLiteral("showStrokesEditorEffect"));
    m_showEditor->playOnce();
    initializeStrokesCanvas(scale, xOffset, yOffset);
    setTapDetectionAttached(false);
    setEditorShown(true);
}

void WhiteboardWindow::setEditorShown(bool shown)
{
    if (m_editorShown == shown)
        return;
    m_editorShown = shown;
    Q_EMIT editorShownChanged();
}

void WhiteboardWindow::initializeStrokesCanvas(double scale, double xOffset, double yOffset)
{
    if (m_hideEditor)
        return;
    // The old canvas goes before the content is looked up, so a board without a content part ends
    // up with no canvas instead of a stale one.
    removeCanvas();
    QQuickItem *content = boardPart(QStringLiteral("_data_container"));
    if (!content)
        return;
    // Written as a negation so that NaN also falls back to 1, as zero and negative scales do; the
    // scale is a divisor here and in penUp().
    if (!(scale > 0))
        scale = 1;
    // Measured before the canvas joins the content, so that the canvas's own size does not count.
    const QRectF covered = content->childrenRect();
    auto *canvas = new StrokesCanvas;
    canvas->setObjectName(StrokesCanvas::canvasId(RoomContext::CurrentWhiteboardId()));
    canvas->setScale(scale);
    // The size is in the canvas's unscaled units. With content 1200 wide, children reaching to
    // 1000 and scale 2, the canvas is 600 wide and covers 1200 once scaled.
    canvas->setSize({qMax(covered.right(), content->width()) / scale,
                     qMax(covered.bottom(), content->height()) / scale});
    // The QObject parent gives the content ownership, the parent item makes the canvas appear
    // there. If the content is destroyed, the canvas goes with it and the QPointer m_canvas turns
    // null.
    canvas->setParent(content);
    canvas->setParentItem(content);
    m_canvas = canvas;
    m_canvasScale = scale;
    m_xOffset = xOffset;
    m_yOffset = yOffset;
    connect(canvas, &StrokesCanvas::penDown, this, &WhiteboardWindow::penDown);
    connect(canvas, &StrokesCanvas::penMove, this, &WhiteboardWindow::penMove);
    connect(canvas, &StrokesCanvas::penUp, this, &WhiteboardWindow::penUp);
    connect(canvas, &StrokesCanvas::penCancelled, this, &WhiteboardWindow::dropPencil);
}

StrokesCanvas *WhiteboardWindow::strokesCanvas() const
{
    return m_canvas;
}

void WhiteboardWindow::removeCanvas()
{
    // Needs m_canvas still set, because the live item is cleared through it.
    dropPencil();
    if (StrokesCanvas *canvas = m_canvas) {
        // Cleared before the teardown, so that a pen signal raised during it finds no canvas to
        // work on.
        m_canvas = nullptr;
        canvas->setHandlingPen(false);
        canvas->setParentItem(nullptr);
        delete canvas;
    }
}

// Abandons the stroke in progress: no event is raised and the strokes counter stays as it is.
void WhiteboardWindow::dropPencil()
{
    m_pencil.reset();
    if (m_canvas)
        m_canvas->liveItem()->clear();
}

void WhiteboardWindow::penDown(QPointF at, bool *accepted)
{
    const int board = RoomContext::whiteboardIdToIndex(RoomContext::CurrentWhiteboardId());
    const QList<bool> &loading = RoomContext::CurrentWhiteboardLoadingDocument();
    // While the board's document loads the pen is refused and no pencil is made, so penMove() and
    // penUp() have nothing to act on. An index outside the list counts as not loading.
    if (board >= 0 && board < loading.size() && loading[board]) {
        *accepted = false;
        return;
    }
    if (auto *picker = partAs<StrokeConfigurationComponent>(QStringLiteral("strokesConfiguration")))
        picker->close();
    m_pencil = std::make_unique<PaintPencil>();
    // The chosen width is a percentage of the base weight: 50 gives half of it, 200 twice.
    const double weight =
        CommonUIStyles::BaseStrokeLineWeight * RoomContext::CurrentStrokeLineWidth() / 100;
    // The live item receives the path once, here; penMove() feeds only the pencil.
    m_canvas->liveItem()->setLivePath(
        m_pencil->startDraw(at.x(), at.y(), RoomContext::CurrentStrokeColor(), weight));
}

void WhiteboardWindow::penMove(QPointF at)
{
    if (m_pencil)
        m_pencil->moveDraw(at.x(), at.y());
}

void WhiteboardWindow::penUp()
{
    if (!m_pencil)
        return;
    // Moved out first, so that isDrawing() is already false when handlers of the new stroke run.
    std::unique_ptr<PaintPencil> pencil = std::move(m_pencil);
    // The offsets are pixels in the content container, the points canvas units, hence the
    // division: an offset of 40 at scale 2 becomes 20.
    const auto stroke = pencil->endDraw(RoomContext::StrokesCounter(), m_xOffset / m_canvasScale,
                                        m_yOffset / m_canvasScale);
    // Advances even when endDraw() yields no stroke, so a number handed to it is not used again:
    // after 7 the next pencil gets 8.
    RoomContext::setStrokesCounter(RoomContext::StrokesCounter() + 1);
    if (m_canvas)
        m_canvas->liveItem()->clear();
    if (stroke)
        dispatchEvent(NewStrokeEvent(stroke));
}

void WhiteboardWindow::hideStrokesEditor()
{
    // A second call during the fade is ignored, which keeps goBackMenu from being raised twice for
    // one hide.
    if (!RoomContext::ShowStrokesEditor() || m_hideEditor)
        return;
    dropPencil();
    if (m_showEditor)
        m_showEditor->stop();
    m_hideEditor = fadeTogether(editorParts(), 0, StrokesEditorHideMs, this);
    m_hideEditor->setObjectName(QStringLiteral("hideStrokesEditorEffect"));
    m_hideEditor->addEventListener(EffectEvent::EVENT_EFFECTEND, this, [this](Event &) {
        for (QQuickItem *p : editorParts())
            p->setVisible(false);
        dispatchEvent(GoBackMenuEvent());
    });
    m_hideEditor->playOnce();
    // Raised while the canvas still exists but after the unfinished stroke is dropped. As
    // m_hideEditor is already set, a handler that asks for a new canvas through
    // initializeStrokesCanvas() gets none.
    dispatchEvent(HidingStrokesEditorEvent());
    setTapDetectionAttached(true);
    removeCanvas();
    setEditorShown(false);
}

void WhiteboardWindow::takeDownStrokesEditor()
{
    if (m_hideEditor) {
        Effect *running = m_hideEditor;
        // Forgotten before the stop, so the window no longer counts as hiding and a later show can
        // set up its canvas.
        m_hideEditor = nullptr;
        running->stop();
        running->deleteLater();
    }
    if (m_showEditor)
        m_showEditor->stop();
    removeCanvas();
    for (QQuickItem *p : editorParts()) {
        // A stopped fade may leave the parts half transparent; with opacity 0 the next show starts
        // from the same point as after a full hide.
        p->setOpacity(0);
        p->setVisible(false);
    }
    if (DocumentPagerComponent *pager = whiteboardPager())
        pager->quickHide();
    removeCaptureImageForZoom();
    setEditorShown(false);
    setTapDetectionAttached(true);
}

QString WhiteboardWindow::boardMessage(const QString &boardId) const
{
    return m_boardMessages.value(boardId);
}

void WhiteboardWindow::setBoardMessage(const QString &boardId, const QString &message)
{
    // value() returns an empty string for an unknown board too, so contains() is needed to let a
    // first empty message be stored and signalled.
    if (m_boardMessages.value(boardId) == message && m_boardMessages.contains(boardId))
        return;
    m_boardMessages.insert(boardId, message);
    Q_EMIT boardMessagesChanged();
}

void WhiteboardWindow::closeWritingTools(QQuickItem *window, QQuickItem *options)
{
    // qobject_cast yields nullptr both for a null item and for one of another type, so either
    // argument can be left out without affecting the other steps.
    if (auto *board = qobject_cast<WhiteboardWindow *>(window)) {
        board->hideStrokesEditor();
        if (DocumentPagerComponent *pager = board->whiteboardPager())
            pager->quickHide();
    }
    if (auto *menu = qobject_cast<WhiteboardOptionsComponent *>(options))
        menu->close();
    RoomContext::setShowDocumentsList(false);
    RoomContext::setWhiteboardSelectionVisible(false);
}

} // namespace vz
