#pragma once

#include "platform/events/event.h"

namespace vz {

// A column window's focus flag changed. Raised on the window itself; does not bubble.
class WindowFocusChangeEvent : public Event {
public:
    static inline const QString EVENT_WINDOWFOCUSCHANGE = QStringLiteral("windowFocusChange");

    WindowFocusChangeEvent(const QString &type, bool isOnFocus);

    // The flag's new value.
    bool IsOnFocus() const { return m_isOnFocus; }

private:
    bool m_isOnFocus;
};

} // namespace vz
