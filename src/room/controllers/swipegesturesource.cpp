#include "swipegesturesource.h"

#include "platform/events/eventdispatcher.h"
#include "platform/time/timer.h"
#include "swipegestureevent.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTouchEvent>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSwipe, "vz.room.swipe")

namespace vz {

namespace {

bool takesPointer(const QQuickItem *item)
{
    if (item->flags().testFlag(QQuickItem::ItemHasContents))
        return true;
    if (item->acceptedMouseButtons() != Qt::NoButton || item->acceptTouchEvents())
        return true;
    // Qt Quick's pointer handlers (TapHandler, DragHandler, ...) are QObject children.
    for (const QObject *child : item->children()) {
        if (child->inherits("QQuickPointerHandler"))
            return true;
    }
    return false;
}

QQuickItem *hit(QQuickItem *item, QPointF position)
{
    if (!item->isVisible() || !item->isEnabled())
        return nullptr;
    if (item->clip() && !item->contains(position))
        return nullptr;
    QList<QQuickItem *> children = item->childItems();
    // Painting order: by z, then in child order; the last painted is on top.
    std::stable_sort(children.begin(), children.end(),
                     [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QQuickItem *child = *it;
        if (QQuickItem *found = hit(child, item->mapToItem(child, position)))
            return found;
    }
    if (item->contains(position) && takesPointer(item))
        return item;
    return nullptr;
}

} // namespace

SwipeGestureSource::SwipeGestureSource(QQuickItem *root, QObject *parent)
    : QObject(parent), m_root(root)
{
    if (!root)
        return;
    attachToWindow(root->window());
    connect(root, &QQuickItem::windowChanged, this, &SwipeGestureSource::attachToWindow);
}

SwipeGestureSource::~SwipeGestureSource()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void SwipeGestureSource::attachToWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    m_recognizer.cancel();
    if (m_window)
        m_window->installEventFilter(this);
}

QQuickItem *SwipeGestureSource::itemAt(QQuickItem *root, QPointF position)
{
    return root ? hit(root, position) : nullptr;
}

EventDispatcher *SwipeGestureSource::dispatcherFor(QQuickItem *item, QQuickItem *root)
{
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (auto *dispatcher = dynamic_cast<EventDispatcher *>(at))
            return dispatcher;
        if (at == root)
            break;
    }
    return dynamic_cast<EventDispatcher *>(root);
}

EventDispatcher *SwipeGestureSource::targetAt(QQuickItem *root, QPointF position)
{
    return dispatcherFor(itemAt(root, position), root);
}

void SwipeGestureSource::pointerPressed(QPointF position)
{
    if (!m_root)
        return;
    m_pressedItem = itemAt(m_root, position);
    m_recognizer.press(position, Timer::now());
    Q_EMIT pressed(position);
}

void SwipeGestureSource::pointerMoved(QPointF position)
{
    m_recognizer.move(position, Timer::now());
}

void SwipeGestureSource::pointerReleased(QPointF position)
{
    if (!m_recognizer.isTracking() || !m_root)
        return;
    const auto swipe = m_recognizer.release(position, Timer::now());
    QPointer<SwipeGestureSource> alive(this);
    Q_EMIT released(position);
    if (!alive || !swipe || !m_root)
        return;
    // The item may have gone while the finger moved; then the stroke belongs to the root.
    EventDispatcher *target = dispatcherFor(m_pressedItem, m_root);
    m_pressedItem = nullptr;
    if (!target)
        return;
    qCDebug(lcSwipe) << "swipe" << swipe->offsetX << swipe->offsetY << "from" << swipe->start;
    SwipeGestureEvent event(swipe->offsetX, swipe->offsetY, swipe->start);
    target->dispatchEvent(event);
    if (alive)
        Q_EMIT swiped(swipe->offsetX, swipe->offsetY);
}

void SwipeGestureSource::pointerCancelled()
{
    m_recognizer.cancel();
    m_pressedItem = nullptr;
}

bool SwipeGestureSource::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || !m_root)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Touches come as touch events too; a mouse event made from one is not a second stroke.
        if (m_touchSequence || mouse->source() != Qt::MouseEventNotSynthesized)
            break;
        if (mouse->pointingDevice() &&
            mouse->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen)
            break;
        const QPointF at = m_root->mapFromScene(mouse->scenePosition());
        if (event->type() == QEvent::MouseButtonPress) {
            if (mouse->button() == Qt::LeftButton)
                pointerPressed(at);
            else
                pointerCancelled();
        } else if (event->type() == QEvent::MouseMove) {
            pointerMoved(at);
        } else if (mouse->button() == Qt::LeftButton) {
            pointerReleased(at);
        }
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (event->type() == QEvent::TouchBegin) {
            m_touchSequence = true;
            m_touchSpoiled = false;
        }
        if (touch->pointCount() != 1) {
            // A second finger makes it a pinch or a two-finger gesture, never a swipe.
            if (!m_touchSpoiled)
                pointerCancelled();
            m_touchSpoiled = true;
        }
        if (!m_touchSpoiled && touch->pointCount() == 1) {
            const QPointF at = m_root->mapFromScene(touch->points().first().scenePosition());
            if (event->type() == QEvent::TouchBegin)
                pointerPressed(at);
            else if (event->type() == QEvent::TouchUpdate)
                pointerMoved(at);
            else
                pointerReleased(at);
        }
        if (event->type() == QEvent::TouchEnd)
            m_touchSequence = false;
        break;
    }
    case QEvent::TouchCancel:
        m_touchSequence = false;
        pointerCancelled();
        break;
    case QEvent::FocusOut:
    case QEvent::Hide:
        pointerCancelled();
        break;
    default:
        break;
    }
    return false;
}

} // namespace vz
