/*
 * The event is only its type name, so the base constructor does everything.
 */
#include "clearstrokesevent.h"

namespace vz {

ClearStrokesEvent::ClearStrokesEvent() : Event(EVENT_CLEARSTROKES, false) {}

ClearStrokesEvent::~ClearStrokesEvent() = default;

} // namespace vz
