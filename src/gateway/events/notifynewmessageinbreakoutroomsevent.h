#pragma once

#include "gatewayevent.h"

#include <QString>

namespace vz {

// A message to every breakout room.
class NotifyNewMessageInBreakoutRoomsEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYNEWMESSAGEINBREAKOUTROOMSEVENT =
        QStringLiteral("notifyNewMessageInBreakoutRoomsEvent");

    NotifyNewMessageInBreakoutRoomsEvent(QString message, QString clientId)
        : GatewayEvent(EVENT_NOTIFYNEWMESSAGEINBREAKOUTROOMSEVENT), m_message(std::move(message)),
          m_clientId(std::move(clientId))
    {}

    const QString &Message() const { return m_message; }
    // The sender.
    const QString &ClientId() const { return m_clientId; }

private:
    QString m_message;
    QString m_clientId;
};

} // namespace vz
