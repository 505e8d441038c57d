#pragma once

#include "gateway/entities/polldto.h"
#include "gatewayevent.h"

namespace vz {

// A poll was started.
class NotifyNewPollEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYNEWPOLLEVENT = QStringLiteral("notifyNewPoll");

    explicit NotifyNewPollEvent(PollDTO poll)
        : GatewayEvent(EVENT_NOTIFYNEWPOLLEVENT), m_poll(std::move(poll))
    {}

    const PollDTO &Poll() const { return m_poll; }

private:
    PollDTO m_poll;
};

} // namespace vz
