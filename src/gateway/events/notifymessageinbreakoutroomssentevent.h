#pragma once

#include "gatewayevent.h"

namespace vz {

// A message to the breakout rooms went out.
class NotifyMessageInBreakoutRoomsSentEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYMESSAGEINBREAKOUTROOMSSENTEVENT =
        QStringLiteral("notifyMessageInBreakoutRoomsSentEvent");

    explicit NotifyMessageInBreakoutRoomsSentEvent(double messageIndex)
        : GatewayEvent(EVENT_NOTIFYMESSAGEINBREAKOUTROOMSSENTEVENT), m_messageIndex(messageIndex)
    {}

    double MessageIndex() const { return m_messageIndex; }

private:
    double m_messageIndex;
};

} // namespace vz
