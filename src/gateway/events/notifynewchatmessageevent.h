#pragma once

#include "gateway/entities/messagedto.h"
#include "gatewayevent.h"

namespace vz {

// A public chat line, the own ones included (their echo confirms delivery).
class NotifyNewChatMessageEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NEWPUBLICCHATMESSAGE =
        QStringLiteral("notifyNewPublicChatMessage");

    explicit NotifyNewChatMessageEvent(MessageDTO message)
        : GatewayEvent(EVENT_NEWPUBLICCHATMESSAGE), m_message(std::move(message))
    {}

    const MessageDTO &Message() const { return m_message; }

private:
    MessageDTO m_message;
};

} // namespace vz
