/*
 * Funnels mouse and touch events into one pen whose presses, moves and releases go out as signals.
 * Both sources share m_penDown, so a press is ignored while a pen is down, and moves and releases
 * count only after an accepted press. An accepted stroke ends in penUp or penCancelled, never
 * both, or silently when handling is switched off.
 */
#include "strokescanvas.h"

#include "livestrokeitem.h"

#include <QMouseEvent>
#include <QTouchEvent>

namespace vz {

StrokesCanvas::StrokesCanvas(QQuickItem *parent)
    : QQuickItem(parent), m_live(new LiveStrokeItem(this))
{
    setZ(Layer);
    setTransformOrigin(QQuickItem::TopLeft);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    m_live->setTransformOrigin(QQuickItem::TopLeft);
    auto follow = [this] { m_live->setSize(size()); };
    connect(this, &QQuickItem::widthChanged, this, follow);
    connect(this, &QQuickItem::heightChanged, this, follow);
}

StrokesCanvas::~StrokesCanvas() = default;

void StrokesCanvas::setHandlingPen(bool handling)
{
    m_handling = handling;
    setAcceptedMouseButtons(handling ? Qt::LeftButton : Qt::NoButton);
    setAcceptTouchEvents(handling);
    // The pen state is cleared before the ungrabs: the ungrab handlers run penAbandoned(), which
    // then finds no pen down and emits no penCancelled.
    if (!handling) {
        m_penDown = false;
        m_touchId = -1;
        ungrabMouse();
        ungrabTouchPoints();
    }
}

void StrokesCanvas::penPressed(QPointF at)
{
    if (!m_handling || m_penDown)
        return;
    bool accepted = true;
    // The flag lives on this stack frame, so a listener must be connected directly and write it
    // before the emit returns.
    Q_EMIT penDown(at, &accepted);
    m_penDown = accepted;
}

void StrokesCanvas::penMoved(QPointF at)
{
    if (m_penDown)
        Q_EMIT penMove(at);
}

void StrokesCanvas::penReleased(QPointF at)
{
    if (!m_penDown)
        return;
    // Cleared before the signal, so an ungrab that follows an ordinary release is not taken for a
    // cancelled stroke.
    m_penDown = false;
    Q_EMIT penUp(at);
}

void StrokesCanvas::mousePressEvent(QMouseEvent *event)
{
    if (!m_handling) {
        event->ignore();
        return;
    }
    penPressed(event->position());
    event->accept();
}

void StrokesCanvas::mouseMoveEvent(QMouseEvent *event)
{
    penMoved(event->position());
}

void StrokesCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    penReleased(event->position());
}

void StrokesCanvas::penAbandoned()
{
    m_touchId = -1;
    if (!m_penDown)
        return;
    m_penDown = false;
    Q_EMIT penCancelled();
}

void StrokesCanvas::mouseUngrabEvent()
{
    penAbandoned();
}

void StrokesCanvas::touchEvent(QTouchEvent *event)
{
    if (!m_handling) {
        event->ignore();
        return;
    }
    for (const QEventPoint &p : event->points()) {
        // An id of -1 means no finger is followed. A finger whose press the listener declined
        // keeps its id until it lifts, so a second finger cannot start a stroke meanwhile.
        if (p.state() == QEventPoint::Pressed && m_touchId < 0 && !m_penDown) {
            m_touchId = p.id();
            penPressed(p.position());
        } else if (p.id() == m_touchId && p.state() == QEventPoint::Updated) {
            penMoved(p.position());
        } else if (p.id() == m_touchId && p.state() == QEventPoint::Released) {
            m_touchId = -1;
            penReleased(p.position());
        }
    }
    event->accept();
}

void StrokesCanvas::touchUngrabEvent()
{
    penAbandoned();
}

} // namespace vz
