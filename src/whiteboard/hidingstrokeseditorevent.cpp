#include "hidingstrokeseditorevent.h"

namespace vz {

HidingStrokesEditorEvent::HidingStrokesEditorEvent() : Event(EVENT_HIDINGSTROKESEDITOREVENT, false)
{}

HidingStrokesEditorEvent::~HidingStrokesEditorEvent() = default;

} // namespace vz
