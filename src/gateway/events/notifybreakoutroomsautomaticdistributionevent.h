#pragma once

#include "gatewayevent.h"

#include <QJsonArray>
#include <optional>

namespace vz {

// The server's proposal for spreading the participants over the rooms.
class NotifyBreakoutRoomsAutomaticDistributionEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYBREAKOUTROOMSAUTOMATICDISTRIBUTIONEVENT =
        QStringLiteral("notifyBreakoutRoomsAutomaticDistribution");

    NotifyBreakoutRoomsAutomaticDistributionEvent(std::optional<QJsonArray> clientsUnassigned,
                                                  QJsonArray clientsDistribution)
        : GatewayEvent(EVENT_NOTIFYBREAKOUTROOMSAUTOMATICDISTRIBUTIONEVENT),
          m_clientsUnassigned(std::move(clientsUnassigned)),
          m_clientsDistribution(std::move(clientsDistribution))
    {}

    // None when the server sent no list.
    const std::optional<QJsonArray> &ClientsUnassigned() const { return m_clientsUnassigned; }
    // Element 0: the main room's client ids; element 1: one list of client
    // ids per breakout room, in room order.
    const QJsonArray &ClientsDistribution() const { return m_clientsDistribution; }

private:
    std::optional<QJsonArray> m_clientsUnassigned;
    QJsonArray m_clientsDistribution;
};

} // namespace vz
