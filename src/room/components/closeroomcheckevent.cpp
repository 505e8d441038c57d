#include "closeroomcheckevent.h"

namespace vz {

CloseRoomCheckEvent::CloseRoomCheckEvent(bool checked)
    : Event(EVENT_CLOSEROOMCHECK, false), m_checked(checked)
{}

CloseRoomCheckEvent::~CloseRoomCheckEvent() = default;

} // namespace vz
