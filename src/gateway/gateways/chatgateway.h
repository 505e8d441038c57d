#pragma once

#include "chatcallbacks.h"
#include "platform/events/eventdispatcher.h"

#include <QString>

#include <memory>

namespace vz {

class ZymGateway;

// The chat feature gateway: turns the chat feature's requests into the
// "conversation." remote calls and the server's chat callbacks into chat
// records and events, raised on itself. It keeps no state; every call goes
// through the main gateway it was made for.
class ChatGateway : public EventDispatcher, public ChatCallbacks {
public:
    // The process-wide instance, bound to ZymGateway::Instance(), created on
    // first use.
    static ChatGateway &Instance();

    // Registers itself as the gateway's chat receiver (until destroyed).
    explicit ChatGateway(ZymGateway &gateway);
    ~ChatGateway() override;

    // The line, then its index only when the index is above -1.
    void sendChatMessage(const QString &text, int messageIndex = -1);
    // The conversation id as a whole number (a fraction is dropped), the line,
    // then the index only when it is above -1.
    void sendRealTimeMessage(double conversationId, const QString &text, int messageIndex = -1);
    // A non-null answer is raised as "notifyNewChatConversation" with
    // SelfStarted set.
    void startRealTimeConversation(const QString &clientId);
    // "conversation.enableChat" or "conversation.disableChat".
    void changeChatStatus(bool enabled);

    // --- callbacks, handed on by the main gateway ---------------------------

    // An object, or JSON null for a line built without one.
    void notifyNewPublicChatMessage(const QJsonValue &message) override;
    void notifyNewChatMessage(const QJsonValue &message) override;
    void notifyNewChatConversation(const QJsonValue &conversation) override;
    void notifyPublicChatEnabledCommand() override;
    void notifyPublicChatDisabledCommand() override;

private:
    ZymGateway &m_gateway;
    // Result handlers of pending calls hold it weakly: an answer that comes
    // after this gateway is gone is dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace vz
