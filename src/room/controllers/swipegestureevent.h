#pragma once

#include "platform/events/event.h"

#include <QPointF>

namespace vz {

// A swipe, raised on the view the stroke began on and bubbling up through its containers to
// the room view. A container stops it to keep it (a board with content keeps swipes to
// itself; the column navigation consumes swipes while a pop-up or the main menu shows).
// The offsets are -1, 0 or +1 (a swipe towards the left or upwards is -1); one is always 0.
class SwipeGestureEvent : public Event {
public:
    static inline const QString EVENT_GESTURESWIPE = QStringLiteral("gestureSwipe");

    SwipeGestureEvent(int offsetX, int offsetY, QPointF roomPosition);
    ~SwipeGestureEvent() override;

    int offsetX() const { return m_offsetX; }
    int offsetY() const { return m_offsetY; }
    // Where the stroke began, in the room view's coordinates.
    QPointF roomPosition() const { return m_roomPosition; }

private:
    int m_offsetX;
    int m_offsetY;
    QPointF m_roomPosition;
};

} // namespace vz
