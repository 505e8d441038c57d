#pragma once

#include "platform/events/event.h"

namespace vz {

// "goBackMenu": bubbling, no payload. Raised by the back bar of the board selection and the
// document list, by the document list itself, and by the whiteboard window when its stroke
// editor has finished closing; the room UI controller clears the overlay flags on it.
class GoBackMenuEvent : public Event {
public:
    static inline const QString EVENT_GOBACKMENU = QStringLiteral("goBackMenu");

    GoBackMenuEvent();
    ~GoBackMenuEvent() override;
};

} // namespace vz
