#pragma once

#include "platform/events/event.h"

#include <QString>

namespace vz {

// "notifyConfirmClosePoll": the voting window's close control was tapped. Not bubbling.
class NotifyConfirmClosePollEvent : public Event {
public:
    static inline const QString EVENT_NOTIFYCONFIRMCLOSEPOLL =
        QStringLiteral("notifyConfirmClosePoll");

    NotifyConfirmClosePollEvent() : Event(EVENT_NOTIFYCONFIRMCLOSEPOLL, false) {}
};

} // namespace vz
