/*
 * Constructs the event with its fixed name and bubbling switched off.
 */
#include "togglecameraevent.h"

namespace vz {

ToggleCameraEvent::ToggleCameraEvent() : Event(EVENT_TOGGLECAMERA, false) {}

} // namespace vz
