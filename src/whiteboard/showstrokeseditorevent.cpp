#include "showstrokeseditorevent.h"

namespace vz {

ShowStrokesEditorEvent::ShowStrokesEditorEvent() : Event(EVENT_SHOWSTROKESEDITOR, false) {}

ShowStrokesEditorEvent::~ShowStrokesEditorEvent() = default;

} // namespace vz
