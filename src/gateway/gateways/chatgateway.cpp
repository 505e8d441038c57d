#include "chatgateway.h"

#include "gatewaylog.h"
#include "remoteanswer.h"
#include "zymgateway.h"

#include "gateway/entities/chatconversationdto.h"
#include "gateway/entities/jsonrules.h"
#include "gateway/entities/messagedto.h"
#include "gateway/entities/realtimeprivateconversationdto.h"
#include "gateway/events/notifynewchatconversationevent.h"
#include "gateway/events/notifynewchatmessageevent.h"
#include "gateway/events/notifynewprivatechatmessageevent.h"
#include "gateway/events/notifypublicchatenabled.h"

namespace vz {

ChatGateway &ChatGateway::Instance()
{
    static ChatGateway *instance = new ChatGateway(ZymGateway::Instance());
    return *instance;
}

ChatGateway::ChatGateway(ZymGateway &gateway) : m_gateway(gateway)
{
    m_gateway.setChatCallbacks(this);
}

ChatGateway::~ChatGateway()
{
    if (m_gateway.chatCallbacks() == this)
        m_gateway.setChatCallbacks(nullptr);
}

void ChatGateway::sendChatMessage(const QString &text, int messageIndex)
{
    amf::List args{text};
    if (messageIndex > -1)
        args.emplace_back(messageIndex);
    m_gateway.call(QStringLiteral("conversation.sendChatMessage"), {}, args);
}

void ChatGateway::sendRealTimeMessage(double conversationId, const QString &text, int messageIndex)
{
    amf::List args{JsonRules::toInt32(conversationId), text};
    if (messageIndex > -1)
        args.emplace_back(messageIndex);
    m_gateway.call(QStringLiteral("conversation.sendRealTimeMessage"), {}, args);
}

void ChatGateway::startRealTimeConversation(const QString &clientId)
{
    m_gateway.call(QStringLiteral("conversation.startRealTimeConversation"),
                   [this, alive = std::weak_ptr<int>(m_alive)](const amf::Value &answer) {
                       if (alive.expired() || answer.isNull() || answer.isUndefined())
                           return;
                       const QJsonValue source = RemoteAnswer::recordSource(answer);
                       if (!source.isObject()) {
                           qCDebug(lcGateway)
                               << "startRealTimeConversation: the answer is not an object";
                           return;
                       }
                       RealTimePrivateConversationDTO conversation(source);
                       conversation.SelfStarted = true;
                       dispatchEvent(NotifyNewChatConversationEvent(std::move(conversation)));
                   },
                   {clientId});
}

void ChatGateway::changeChatStatus(bool enabled)
{
    m_gateway.call(enabled ? QStringLiteral("conversation.enableChat")
                           : QStringLiteral("conversation.disableChat"));
}

void ChatGateway::notifyNewPublicChatMessage(const QJsonValue &message)
{
    if (!message.isObject() && !message.isNull()) {
        qCDebug(lcGateway) << "notifyNewPublicChatMessage ignored: not an object";
        return;
    }
    dispatchEvent(NotifyNewChatMessageEvent(MessageDTO(message)));
}

void ChatGateway::notifyNewChatMessage(const QJsonValue &message)
{
    if (!message.isObject()) {
        qCDebug(lcGateway) << "notifyNewChatMessage ignored: not an object";
        return;
    }
    dispatchEvent(NotifyNewPrivateChatMessageEvent(ChatConversationDTO(message)));
}

void ChatGateway::notifyNewChatConversation(const QJsonValue &conversation)
{
    if (!conversation.isObject()) {
        qCDebug(lcGateway) << "notifyNewChatConversation ignored: not an object";
        return;
    }
    dispatchEvent(NotifyNewChatConversationEvent(RealTimePrivateConversationDTO(conversation)));
}

void ChatGateway::notifyPublicChatEnabledCommand()
{
    dispatchEvent(NotifyPublicChatEnabled(true));
}

void ChatGateway::notifyPublicChatDisabledCommand()
{
    dispatchEvent(NotifyPublicChatEnabled(false));
}

} // namespace vz
