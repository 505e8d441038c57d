#pragma once

#include "platform/events/event.h"

namespace vz {

// "showStrokesEditor": the board options menu's edit-strokes entry was chosen. No payload, not
// bubbling.
class ShowStrokesEditorEvent : public Event {
public:
    static inline const QString EVENT_SHOWSTROKESEDITOR = QStringLiteral("showStrokesEditor");

    ShowStrokesEditorEvent();
    ~ShowStrokesEditorEvent() override;
};

} // namespace vz
