#pragma once

#include "platform/events/event.h"

namespace vz {

// "clearStrokes": the stroke editor's erase tool asks to remove every stroke of the current board.
// No payload, not bubbling.
class ClearStrokesEvent : public Event {
public:
    static inline const QString EVENT_CLEARSTROKES = QStringLiteral("clearStrokes");

    ClearStrokesEvent();
    ~ClearStrokesEvent() override;
};

} // namespace vz
