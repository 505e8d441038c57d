#include "chatarea.h"

#include "roomsim/amfjson.h"
#include "roomsim/simclient.h"
#include "roomsim/simroom.h"

#include <cmath>

namespace vz {

namespace {

amf::Value arg(const RoomArea::Call &call, std::size_t i)
{
    return i < call.args.size() ? call.args[i] : amf::Value();
}

// A whole number sent by the client, or no value.
std::optional<int> whole(const amf::Value &v)
{
    const double d = v.toNumber();
    if (!v.isNumeric() || !std::isfinite(d) || d != std::trunc(d) || std::abs(d) > 1e9)
        return std::nullopt;
    return int(d);
}

QString fullName(const SimClient &c)
{
    const QJsonObject &u = c.user();
    const QString name = (u.value(QStringLiteral("firstName")).toString() + QLatin1Char(' ') +
                          u.value(QStringLiteral("lastName")).toString())
                             .trimmed();
    return name.isEmpty() ? c.displayName() : name;
}

} // namespace

ChatArea::ChatArea(SimRoom &room) : RoomArea(room)
{
    addCall(QStringLiteral("conversation.sendChatMessage"),
            [this](SimClient &c, const Call &call) { return sendChatMessage(c, call); });
    addCall(QStringLiteral("conversation.startRealTimeConversation"),
            [this](SimClient &c, const Call &call) { return startConversation(c, call); });
    addCall(QStringLiteral("conversation.sendRealTimeMessage"),
            [this](SimClient &c, const Call &call) { return sendRealTimeMessage(c, call); });
    addCall(QStringLiteral("conversation.enableChat"),
            [this](SimClient &c, const Call &) { return setEnabled(c, true); });
    addCall(QStringLiteral("conversation.disableChat"),
            [this](SimClient &c, const Call &) { return setEnabled(c, false); });
}

CallAnswer ChatArea::sendChatMessage(SimClient &caller, const Call &call)
{
    if (!caller.isEntered() || !arg(call, 0).isString())
        return CallAnswer::result();
    if (!m_enabled && !caller.isTeacher())
        return CallAnswer::result();
    QJsonObject line{{QStringLiteral("text"), arg(call, 0).toString()},
                     {QStringLiteral("userFromClientId"), caller.clientId()},
                     {QStringLiteral("userFromDisplayName"), caller.displayName()}};
    if (const auto index = whole(arg(call, 1)))
        line.insert(QStringLiteral("messageIndex"), *index);
    room().broadcast(QStringLiteral("notifyNewPublicChatMessage"), {AmfJson::text(line)});
    return CallAnswer::result();
}

CallAnswer ChatArea::startConversation(SimClient &caller, const Call &call)
{
    SimClient *partner = room().client(arg(call, 0).toString());
    if (!caller.isEntered() || !partner || partner == &caller)
        return CallAnswer::result();
    const int id = m_nextConversation++;
    const QJsonObject conversation{{QStringLiteral("id"), id},
                                   {QStringLiteral("fromClientId"), caller.clientId()},
                                   {QStringLiteral("fromUserName"), fullName(caller)},
                                   {QStringLiteral("toClientId"), partner->clientId()},
                                   {QStringLiteral("toUserName"), fullName(*partner)}};
    m_conversations.insert(id, conversation);
    partner->invoke(QStringLiteral("notifyNewChatConversation"), {AmfJson::text(conversation)});
    amf::Members answer;
    for (auto it = conversation.constBegin(); it != conversation.constEnd(); ++it)
        answer.emplace_back(it.key(), it->isDouble() ? amf::Value(it->toDouble())
                                                     : amf::Value(it->toString()));
    return CallAnswer::result(amf::Value::object(std::move(answer)));
}

CallAnswer ChatArea::sendRealTimeMessage(SimClient &caller, const Call &call)
{
    const auto id = whole(arg(call, 0));
    if (!id || !m_conversations.contains(*id) || !arg(call, 1).isString())
        return CallAnswer::result();
    const QJsonObject &conversation = m_conversations[*id];
    const QString from = conversation.value(QStringLiteral("fromClientId")).toString();
    const QString to = conversation.value(QStringLiteral("toClientId")).toString();
    if (caller.clientId() != from && caller.clientId() != to)
        return CallAnswer::result();
    QJsonObject line{{QStringLiteral("id"), *id},
                     {QStringLiteral("fromClientId"), caller.clientId()},
                     {QStringLiteral("text"), arg(call, 1).toString()}};
    if (const auto index = whole(arg(call, 2)))
        line.insert(QStringLiteral("messageIndex"), *index);
    for (const QString &clientId : {from, to}) {
        if (SimClient *c = room().client(clientId))
            c->invoke(QStringLiteral("notifyNewChatMessage"), {AmfJson::text(line)});
    }
    return CallAnswer::result();
}

CallAnswer ChatArea::setEnabled(SimClient &caller, bool enabled)
{
    if (!caller.isEntered() || !caller.isTeacher())
        return CallAnswer::result();
    m_enabled = enabled;
    room().broadcast(enabled ? QStringLiteral("notifyPublicChatEnabledCommand")
                             : QStringLiteral("notifyPublicChatDisabledCommand"),
                     {});
    return CallAnswer::result();
}

} // namespace vz
