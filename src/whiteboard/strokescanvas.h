#pragma once

#include <QPointer>
#include <QQuickItem>

namespace vz {

class LiveStrokeItem;

// The stroke editor's drawing canvas: a transparent item in a board's content container (layer
// Layer), scaled by the board's strokes scale so that its own coordinates are board content
// units. It reports the pen (a mouse press, drag and release counts as one touch; with
// fingers, the first one) and holds the live item that shows the stroke in progress. The press
// grabs the pointer, so the release arrives wherever it happens.
class StrokesCanvas : public QQuickItem {
    Q_OBJECT
public:
    static constexpr int Layer = 20;
    static QString canvasId(const QString &boardId) { return boardId + QStringLiteral("_canvas"); }

    explicit StrokesCanvas(QQuickItem *parent = nullptr);
    ~StrokesCanvas() override;

    LiveStrokeItem *liveItem() const { return m_live; }
    // Off: takes no input any more and lets a pen in progress go.
    void setHandlingPen(bool handling);
    bool isHandlingPen() const { return m_handling; }
    bool isPenDown() const { return m_penDown; }

    // The pen in canvas coordinates (also the entry points for tests).
    void penPressed(QPointF at);
    void penMoved(QPointF at);
    void penReleased(QPointF at);
    // The pointer was taken away (an ungrab): the stroke in progress is abandoned.
    void penAbandoned();

Q_SIGNALS:
    // `accepted` may be set false by a listener that ignores this pen-down (a loading board).
    void penDown(QPointF at, bool *accepted);
    void penMove(QPointF at);
    void penUp(QPointF at);
    // The pointer was taken away mid-stroke: the stroke is abandoned.
    void penCancelled();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;

private:
    LiveStrokeItem *m_live;
    bool m_handling = true;
    bool m_penDown = false;
    int m_touchId = -1;
};

} // namespace vz
