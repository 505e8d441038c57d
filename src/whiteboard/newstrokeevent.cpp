#include "newstrokeevent.h"

#include "strokes/stroke.h"

namespace vz {

NewStrokeEvent::NewStrokeEvent(std::shared_ptr<Stroke> stroke)
    : Event(EVENT_NEWSTROKEEVENT, false), m_stroke(std::move(stroke))
{}

NewStrokeEvent::~NewStrokeEvent() = default;

} // namespace vz
