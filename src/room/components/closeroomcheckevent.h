#pragma once

#include "platform/events/event.h"

namespace vz {

// The exit confirmation's close-room row was tapped; carries the row's new state. Raised on
// the exit content; does not bubble.
class CloseRoomCheckEvent : public Event {
public:
    static inline const QString EVENT_CLOSEROOMCHECK = QStringLiteral("CloseRoomCheckEvent");

    explicit CloseRoomCheckEvent(bool checked);
    ~CloseRoomCheckEvent() override;

    bool Checked() const { return m_checked; }

private:
    bool m_checked;
};

} // namespace vz
