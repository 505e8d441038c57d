#pragma once

#include "platform/events/event.h"

#include <QString>

namespace vz {

// "notifyPollFinishedMessage": the shown poll is over for a participant whose vote was not
// accepted; carries the notice's text, already looked up. Not bubbling.
class NotifyPollFinishedMessageEvent : public Event {
public:
    static inline const QString EVENT_NOTIFYPOLLFINISHEDMESSAGE =
        QStringLiteral("notifyPollFinishedMessage");

    explicit NotifyPollFinishedMessageEvent(const QString &message)
        : Event(EVENT_NOTIFYPOLLFINISHEDMESSAGE, false), m_message(message)
    {}

    const QString &Message() const { return m_message; }

private:
    QString m_message;
};

} // namespace vz
