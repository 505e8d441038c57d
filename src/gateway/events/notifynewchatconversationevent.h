#pragma once

#include "gateway/entities/realtimeprivateconversationdto.h"
#include "gatewayevent.h"

namespace vz {

// A private conversation was opened, by this client or by another participant.
class NotifyNewChatConversationEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYNEWCHATCONVERSATION =
        QStringLiteral("notifyNewChatConversation");

    explicit NotifyNewChatConversationEvent(RealTimePrivateConversationDTO conversation)
        : GatewayEvent(EVENT_NOTIFYNEWCHATCONVERSATION), m_conversation(std::move(conversation))
    {}

    const RealTimePrivateConversationDTO &Conversation() const { return m_conversation; }

private:
    RealTimePrivateConversationDTO m_conversation;
};

} // namespace vz
