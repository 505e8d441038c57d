#pragma once

#include "platform/events/event.h"

#include <QString>

namespace vz {

// "notifyNewPollVote": OK on the voting window sends the picked option of the shown poll.
// Not bubbling.
class NotifyNewPollVoteEvent : public Event {
public:
    static inline const QString EVENT_NOTIFYNEWPOLLVOTE = QStringLiteral("notifyNewPollVote");

    NotifyNewPollVoteEvent(double pollIndex, double optionIndex)
        : Event(EVENT_NOTIFYNEWPOLLVOTE, false), m_pollIndex(pollIndex), m_optionIndex(optionIndex)
    {}

    double PollIndex() const { return m_pollIndex; }
    double OptionIndex() const { return m_optionIndex; }

private:
    double m_pollIndex;
    double m_optionIndex;
};

} // namespace vz
