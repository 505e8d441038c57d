#pragma once

#include "gatewayevent.h"

#include <QJsonArray>
#include <QString>

namespace vz {

// A participant was moved to another room of the session.
class NotifyUserMovedToBreakoutRoomEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYUSERMOVEDTOBREAKOUTROOMEVENT =
        QStringLiteral("notifyUserMovedToBreakoutRoomEvent");

    NotifyUserMovedToBreakoutRoomEvent(QString clientId, double breakoutRoomId,
                                       QJsonArray clientsDistribution)
        : GatewayEvent(EVENT_NOTIFYUSERMOVEDTOBREAKOUTROOMEVENT), m_clientId(std::move(clientId)),
          m_breakoutRoomId(breakoutRoomId), m_clientsDistribution(std::move(clientsDistribution))
    {}

    // The participant moved.
    const QString &ClientId() const { return m_clientId; }
    // The room it moved to.
    double BreakoutRoomId() const { return m_breakoutRoomId; }
    // Element 0: the main room's client ids; element 1: one list of client
    // ids per breakout room, in room order.
    const QJsonArray &ClientsDistribution() const { return m_clientsDistribution; }

private:
    QString m_clientId;
    double m_breakoutRoomId;
    QJsonArray m_clientsDistribution;
};

} // namespace vz
