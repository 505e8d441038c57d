#include "swipegestureevent.h"

namespace vz {

SwipeGestureEvent::SwipeGestureEvent(int offsetX, int offsetY, QPointF roomPosition)
    : Event(EVENT_GESTURESWIPE, true), m_offsetX(offsetX), m_offsetY(offsetY),
      m_roomPosition(roomPosition)
{}

SwipeGestureEvent::~SwipeGestureEvent() = default;

} // namespace vz
