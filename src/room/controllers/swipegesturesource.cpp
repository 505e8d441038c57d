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

// The topmost item under `position` (in item's coordinates) that takes pointer input or draws.
// `opaque`, when met, counts as one whole item: what lies inside it is not looked at.
QQuickItem *hit(QQuickItem *item, QPointF position, const QQuickItem *opaque = nullptr)
{
    if (!item->isVisible() || !item->isEnabled())
        return nullptr;
    if (item == opaque)
        return item->contains(position) ? item : nullptr;
    if (item->clip() && !item->contains(position))
        return nullptr;
    QList<QQuickItem *> children = item->childItems();
    // Painting order: by z, then in child order; the last painted is on top.
    std::stable_sort(children.begin(), children.end(),
                     [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QQuickItem *child = *it;
        if (QQuickItem *found = hit(child, item->mapToItem(child, position), opaque))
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

bool SwipeGestureSource::ownsScenePoint(QPointF scenePosition) const
{
    if (!m_root || !m_root->isVisible() || !m_root->isEnabled())
        return false;
    if (!m_root->contains(m_root->mapFromScene(scenePosition)))
        return false;
    QQuickItem *top = m_window ? hit(m_window->contentItem(), scenePosition, m_root) : nullptr;
    return top == nullptr || top == m_root;
}

void SwipeGestureSource::pointerPressed(QPointF position)
{
    if (!m_root || !m_root->isVisible() || !m_root->isEnabled() || !m_root->contains(position)) {
        pointerCancelled();
        return;
    }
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
            m_mouseStroke =
                mouse->button() == Qt::LeftButton && ownsScenePoint(mouse->scenePosition());
            if (m_mouseStroke)
                pointerPressed(at);
            else
                pointerCancelled();
        } else if (!m_mouseStroke) {
            break;
        } else if (event->type() == QEvent::MouseMove) {
            pointerMoved(at);
        } else if (mouse->button() == Qt::LeftButton) {
            m_mouseStroke = false;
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
            m_touchSpoiled =
                touch->pointCount() < 1 || !ownsScenePoint(touch->points().first().scenePosition());
            if (m_touchSpoiled)
                pointerCancelled();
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
