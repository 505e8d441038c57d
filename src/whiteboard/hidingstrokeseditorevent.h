#pragma once

#include "platform/events/event.h"

namespace vz {

// "hidingStrokesEditorEvent": the whiteboard window has started hiding the stroke editor. No
// payload, not bubbling.
class HidingStrokesEditorEvent : public Event {
public:
    static inline const QString EVENT_HIDINGSTROKESEDITOREVENT =
        QStringLiteral("hidingStrokesEditorEvent");

    HidingStrokesEditorEvent();
    ~HidingStrokesEditorEvent() override;
};

} // namespace vz
