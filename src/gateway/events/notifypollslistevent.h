#pragma once

#include "gateway/entities/polldto.h"
#include "gatewayevent.h"

#include <QList>

namespace vz {

// Every poll of the room, in order.
class NotifyPollsListEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYPOLLSLISTEVENT = QStringLiteral("notifyPollsList");

    explicit NotifyPollsListEvent(QList<PollDTO> polls)
        : GatewayEvent(EVENT_NOTIFYPOLLSLISTEVENT), m_polls(std::move(polls))
    {}

    const QList<PollDTO> &Polls() const { return m_polls; }

private:
    QList<PollDTO> m_polls;
};

} // namespace vz
