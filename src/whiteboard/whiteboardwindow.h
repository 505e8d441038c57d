#pragma once

#include "room/windows/baselayoutwindow.h"

#include <QHash>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vz {

class BoardGestureArea;
class DocumentPagerComponent;
class Effect;
class PaintPencil;
class PinchRecognizer;
class StrokesCanvas;
class StrokesEditorTopbar;
class TapRecognizer;

// The whiteboard column window: the four boards (parts named board id + suffix), the page pager
// (whiteboardPager) and the stroke editor's parts over them. It turns touches on the board area
// (whiteboardContainers, through its gesture surface whiteboardGestures) into
// "WhiteboardSingleClickEvent" 300 ms after a lone tap's release and "WhiteboardDoubleClickEvent"
// at a second release within that time, puts up the still copy of the current page that stands
// in for the board during a pinch, and hides the stroke editor. Every operation addresses the
// board named by CurrentWhiteboardId of RoomContext at the moment of the call.
class WhiteboardWindow : public BaseLayoutWindow {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        bool tapDetectionAttached READ isTapDetectionAttached NOTIFY tapDetectionAttachedChanged)
    // From the editor's show until its hide begins (the layout hides the board menu then).
    Q_PROPERTY(bool editorShown READ isEditorShown NOTIFY editorShownChanged)
    // The board shown: CurrentWhiteboardId of RoomContext.
    Q_PROPERTY(
        QString currentWhiteboardId READ currentWhiteboardId NOTIFY currentWhiteboardIdChanged)

public:
    static inline const QString EVENT_WHITEBOARDSINGLECLICK =
        QStringLiteral("WhiteboardSingleClickEvent");
    static inline const QString EVENT_WHITEBOARDDOUBLECLICK =
        QStringLiteral("WhiteboardDoubleClickEvent");
    static constexpr int StrokesEditorHideMs = 200;

    explicit WhiteboardWindow(QQuickItem *parent = nullptr);
    ~WhiteboardWindow() override;

    // What a participant who may no longer write on the boards must not keep open: the stroke
    // editor, the pager, the options menu (`options`, a WhiteboardOptionsComponent), the
    // library and the board selection. Either item may be nullptr.
    static void closeWritingTools(QQuickItem *window, QQuickItem *options);

    DocumentPagerComponent *whiteboardPager() const;
    StrokesEditorTopbar *strokesEditorTopbar() const;
    // The board area's pinch, for the board manager; nullptr without a gesture surface.
    PinchRecognizer *pinchRecognizer() const;
    TapRecognizer *tapRecognizer() const;
    // The touch surface over the boards; nullptr without one.
    BoardGestureArea *gestureArea() const;
    // The part of the current board (or of `boardId`) with that suffix ("" for the board view).
    QQuickItem *boardPart(const QString &suffix, const QString &boardId = {}) const;

    // The still copy of the current page in place of its content; nothing unless the
    // content's first element is a page image. The copy is a second view of the same cached
    // image source, so the pixels are shared.
    Q_INVOKABLE void captureImageForZoom();
    Q_INVOKABLE void removeCaptureImageForZoom();
    bool isShowingZoomCapture() const;

    // Shows the stroke editor on the current board: the pager hidden at once, the editor's
    // parts brought in (showStrokesEditorEffect), a fresh canvas, tap detection off. The scale
    // is the board's strokes scale, the offsets the strokes layer's position in pixels inside
    // the board's content container.
    Q_INVOKABLE void handleShowStrokesEditor(double scale, double xOffset = 0, double yOffset = 0);
    // A fresh drawing canvas on the current board: an earlier one is taken off its board and a
    // stroke in progress is dropped. Ignored while the editor hides, so that no canvas is left
    // once it is hidden.
    Q_INVOKABLE void initializeStrokesCanvas(double scale, double xOffset = 0, double yOffset = 0);
    StrokesCanvas *strokesCanvas() const;
    bool isDrawing() const { return m_pencil != nullptr; }
    bool isEditorShown() const { return m_editorShown; }

    // Does nothing unless ShowStrokesEditor of RoomContext is set. Otherwise drops the stroke in
    // progress, plays the stroke editor's hide effect (hideStrokesEditorEffect), raises
    // "hidingStrokesEditorEvent", puts tap detection back and takes the canvas off at once;
    // when the effect ends the window raises "goBackMenu" (bubbling).
    Q_INVOKABLE void hideStrokesEditor();
    bool isHidingStrokesEditor() const { return !m_hideEditor.isNull(); }
    // The room's clean-up: the editor's parts down at once, no animation and no event.
    void takeDownStrokesEditor();

    QString currentWhiteboardId() const;
    bool isTapDetectionAttached() const;
    void setTapDetectionAttached(bool attached);

    // The message a board shows while it has no content ("" for none).
    Q_INVOKABLE QString boardMessage(const QString &boardId) const;
    void setBoardMessage(const QString &boardId, const QString &message);

Q_SIGNALS:
    void boardMessagesChanged();
    void tapDetectionAttachedChanged();
    void currentWhiteboardIdChanged();
    void editorShownChanged();

protected:
    void partsReady() override;

private:
    QList<QQuickItem *> editorParts() const;
    void removeCanvas();
    void setEditorShown(bool shown);
    void dropPencil();
    void penDown(QPointF at, bool *accepted);
    void penMove(QPointF at);
    void penUp();

    QHash<QString, QString> m_boardMessages;
    QPointer<Effect> m_hideEditor;
    QPointer<Effect> m_showEditor;
    QPointer<StrokesCanvas> m_canvas;
    std::unique_ptr<PaintPencil> m_pencil;
    bool m_editorShown = false;
    double m_canvasScale = 1;
    double m_xOffset = 0;
    double m_yOffset = 0;
    QPointer<BoardGestureArea> m_gestures;
};

} // namespace vz
