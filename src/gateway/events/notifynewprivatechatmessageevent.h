#pragma once

#include "gateway/entities/chatconversationdto.h"
#include "gatewayevent.h"

namespace vz {

// A line of a private conversation, sent to both partners.
class NotifyNewPrivateChatMessageEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYNEWPRIVATECHATMESSAGE =
        QStringLiteral("notifyNewPrivateChatMessage");

    explicit NotifyNewPrivateChatMessageEvent(ChatConversationDTO message)
        : GatewayEvent(EVENT_NOTIFYNEWPRIVATECHATMESSAGE), m_message(std::move(message))
    {}

    const ChatConversationDTO &Message() const { return m_message; }

private:
    ChatConversationDTO m_message;
};

} // namespace vz
