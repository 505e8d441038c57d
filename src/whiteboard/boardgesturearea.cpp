/*
 * Turns touch and mouse input into numbered points in scene coordinates and hands them to the tap
 * and pinch recognisers. Presses, moves and releases go through pointDown, pointMoved and pointUp,
 * which share the count of points held and the id of the one that may be a tap. A lost grab or a
 * detach ends in dropPoints, which sets that shared state back to nothing held.
 */
#include "boardgesturearea.h"

#include "pinchrecognizer.h"
#include "taprecognizer.h"

#include <QMouseEvent>
#include <QTouchEvent>

namespace vz {

BoardGestureArea::BoardGestureArea(QQuickItem *parent)
    : QQuickItem(parent), m_taps(new TapRecognizer(this)), m_pinch(new PinchRecognizer(this))
{
    setAcceptTouchEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

BoardGestureArea::~BoardGestureArea() = default;

void BoardGestureArea::setAttached(bool attached)
{
    if (m_attached == attached)
        return;
    m_attached = attached;
    setAcceptTouchEvents(attached);
    setAcceptedMouseButtons(attached ? Qt::LeftButton : Qt::NoButton);
    if (!attached) {
        // Letting go of the grabs can call the ungrab handlers, which run dropPoints again. By
        // then no tap is held and the count is 0, so only the pinch cancel is repeated.
        dropPoints();
        ungrabMouse();
        ungrabTouchPoints();
    }
    Q_EMIT attachedChanged();
}

void BoardGestureArea::addPassThrough(QQuickItem *item)
{
    // An item destroyed since it was added reads as null here; such entries are swept out so they
    // do not pile up.
    m_passThrough.removeAll(nullptr);
    if (item && !m_passThrough.contains(item))
        m_passThrough.append(item);
}

bool BoardGestureArea::passesThrough(QPointF scenePos) const
{
    for (const QPointer<QQuickItem> &item : m_passThrough) {
        if (item && item->isVisible() && item->contains(item->mapFromScene(scenePos)))
            return true;
    }
    return false;
}

void BoardGestureArea::pointDown(int id, QPointF stagePos)
{
    ++m_down;
    // Only a point that lands while nothing else is held can be a tap. If A is down and B lands,
    // the count is 2 and the tap is abandoned; if A then lifts and C lands beside B, the count is
    // 2 again and C is no tap either.
    if (!m_hasTapTouch && m_down == 1) {
        m_hasTapTouch = true;
        m_tapId = id;
        m_taps->down(stagePos);
    } else {
        m_taps->abandonTouch();
    }
    m_pinch->pressed(id, stagePos);
}

void BoardGestureArea::pointMoved(int id, QPointF stagePos)
{
    if (m_hasTapTouch && id == m_tapId)
        m_taps->move(stagePos);
    m_pinch->moved(id, stagePos);
}

void BoardGestureArea::pointUp(int id, QPointF stagePos)
{
    // A release can follow dropPoints, which has already zeroed the count. Without the clamp it
    // would go to -1, and the next press would reach 0 instead of the 1 a tap needs.
    m_down = qMax(0, m_down - 1);
    m_pinch->released(id);
    if (m_hasTapTouch && id == m_tapId) {
        m_hasTapTouch = false;
        m_taps->up(stagePos);
    }
}

void BoardGestureArea::dropPoints()
{
    if (m_hasTapTouch)
        m_taps->abandonTouch();
    m_hasTapTouch = false;
    m_down = 0;
    m_pinch->cancel();
}

void BoardGestureArea::touchEvent(QTouchEvent *event)
{
    if (!m_attached) {
        event->ignore();
        return;
    }
    // Passing through is decided for the whole event, and only when nothing is held yet. Two
    // fingers landing together, one on a control and one on the board, are both taken here.
    if (m_down == 0 && !event->points().isEmpty()) {
        bool through = true;
        for (const QEventPoint &p : event->points())
            through =
                through && p.state() == QEventPoint::Pressed && passesThrough(p.scenePosition());
        if (through) {
            event->ignore();
            return;
        }
    }
    for (const QEventPoint &p : event->points()) {
        switch (p.state()) {
        case QEventPoint::Pressed:
            pointDown(p.id(), p.scenePosition());
            break;
        case QEventPoint::Updated:
            pointMoved(p.id(), p.scenePosition());
            break;
        case QEventPoint::Released:
            pointUp(p.id(), p.scenePosition());
            break;
        default:
            break;
        }
    }
    event->accept();
}

void BoardGestureArea::touchUngrabEvent()
{
    dropPoints();
}

void BoardGestureArea::mousePressEvent(QMouseEvent *event)
{
    if (!m_attached || passesThrough(event->scenePosition())) {
        event->ignore();
        return;
    }
    pointDown(MouseTouchId, event->scenePosition());
    event->accept();
}

void BoardGestureArea::mouseMoveEvent(QMouseEvent *event)
{
    pointMoved(MouseTouchId, event->scenePosition());
}

void BoardGestureArea::mouseReleaseEvent(QMouseEvent *event)
{
    pointUp(MouseTouchId, event->scenePosition());
}

void BoardGestureArea::mouseUngrabEvent()
{
    dropPoints();
}

} // namespace vz
