#pragma once

#include "platform/events/event.h"

#include <memory>

namespace vz {

class Stroke;

// "newStrokeEvent": a stroke finished in the stroke editor, in the strokes layer's board
// units. Not bubbling.
class NewStrokeEvent : public Event {
public:
    static inline const QString EVENT_NEWSTROKEEVENT = QStringLiteral("newStrokeEvent");

    explicit NewStrokeEvent(std::shared_ptr<Stroke> stroke);
    ~NewStrokeEvent() override;

    const std::shared_ptr<Stroke> &NewStroke() const { return m_stroke; }

private:
    std::shared_ptr<Stroke> m_stroke;
};

} // namespace vz
