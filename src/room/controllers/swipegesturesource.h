#pragma once

#include "swiperecognizer.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

namespace vz {

class EventDispatcher;

// Turns the pointer strokes over a view tree (the room view) into swipes.
//
// It watches the pointer events of the tree's window before the items get them, and never
// takes one, so buttons, lists and boards below keep working as before; mouse drags count as
// well as one-finger touches. When a stroke is a swipe (SwipeRecognizer), it raises a
// SwipeGestureEvent on the view the stroke began on, which bubbles from there to the room
// view: a board or an edge strip may stop it on its way.
//
// The view a stroke begins on: the topmost item under the press that is visible, enabled and
// takes pointer input or draws something (a plain container that draws nothing lets presses
// through to what lies below it, as does a disabled item), then the nearest view that is an
// event dispatcher at or above it; the root when there is none.
//
// It also tells every press and release it sees (pressed(), released()), for views whose taps
// are answered by a controller rather than by a handler of their own (the main menu).
//
// Strokes that begin while the root is hidden, outside it, or on something of the window that
// lies above it (another screen) are not the root's and are ignored.
//
// The pointer*() entry points take positions in the root's coordinates; a QML pointer handler
// or a test may feed strokes through them instead of the window.
class SwipeGestureSource : public QObject {
    Q_OBJECT
public:
    explicit SwipeGestureSource(QQuickItem *root, QObject *parent = nullptr);
    ~SwipeGestureSource() override;

    SwipeRecognizer &recognizer() { return m_recognizer; }

    Q_INVOKABLE void pointerPressed(QPointF position);
    Q_INVOKABLE void pointerMoved(QPointF position);
    Q_INVOKABLE void pointerReleased(QPointF position);
    Q_INVOKABLE void pointerCancelled();

    // The item a stroke beginning at `position` (root coordinates) begins on; null for none.
    static QQuickItem *itemAt(QQuickItem *root, QPointF position);
    // The dispatcher its swipe is raised on: the nearest at or above that item, else the root's.
    static EventDispatcher *targetAt(QQuickItem *root, QPointF position);

Q_SIGNALS:
    // Every press and release of a stroke, in the root's coordinates, before a swipe it makes
    // is raised (so a tap on a view is told before the swipe of the same stroke).
    void pressed(QPointF position);
    void released(QPointF position);
    // After a swipe was raised (for the curious; the event is what counts).
    void swiped(int offsetX, int offsetY);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attachToWindow(QQuickWindow *window);
    static EventDispatcher *dispatcherFor(QQuickItem *item, QQuickItem *root);
    // Whether a stroke beginning at `scenePosition` is the root's: the root shows, the point
    // lies on it and nothing else in the window covers it there.
    bool ownsScenePoint(QPointF scenePosition) const;

    QPointer<QQuickItem> m_root;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_pressedItem;
    SwipeRecognizer m_recognizer;
    bool m_touchSequence = false;
    bool m_mouseStroke = false;
    bool m_touchSpoiled = false;
};

} // namespace vz
