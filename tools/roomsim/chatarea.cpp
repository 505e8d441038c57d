#include "chatarea.h"

#include "platform/time/timer.h"
#include "roomsim/amfjson.h"
#include "roomsim/scriptedparticipantsarea.h"
#include "roomsim/simclient.h"
#include "roomsim/simroom.h"

#include <QJsonArray>
#include <QPointer>

#include <cmath>
#include <optional>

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

QString recordName(const QJsonObject &u)
{
    return (u.value(QStringLiteral("firstName")).toString() + QLatin1Char(' ') +
            u.value(QStringLiteral("lastName")).toString())
        .trimmed();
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
    readEchoRules();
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
    const QString callback = QStringLiteral("notifyNewPublicChatMessage");
    room().broadcast(callback, {AmfJson::text(line)}, &caller);
    echo(caller, callback, line);
    return CallAnswer::result();
}

CallAnswer ChatArea::startConversation(SimClient &caller, const Call &call)
{
    const QString partnerId = arg(call, 0).toString();
    SimClient *partner = room().client(partnerId);
    std::optional<QJsonObject> scripted;
    if (!partner) {
        if (auto *area = room().area<ScriptedParticipantsArea>()) {
            for (const QJsonObject &p : area->present()) {
                if (p.value(QStringLiteral("clientId")).toString() == partnerId)
                    scripted = p;
            }
        }
    }
    if (!caller.isEntered() || (!partner && !scripted) || partner == &caller)
        return CallAnswer::result();
    const int id = m_nextConversation++;
    const QJsonObject conversation{
        {QStringLiteral("id"), id},
        {QStringLiteral("fromClientId"), caller.clientId()},
        {QStringLiteral("fromUserName"), fullName(caller)},
        {QStringLiteral("toClientId"), partnerId},
        {QStringLiteral("toUserName"), partner ? fullName(*partner) : recordName(*scripted)}};
    m_conversations.insert(id, conversation);
    if (partner)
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
    const QString callback = QStringLiteral("notifyNewChatMessage");
    for (const QString &clientId : {from, to}) {
        SimClient *c = room().client(clientId);
        if (c && c != &caller)
            c->invoke(callback, {AmfJson::text(line)});
    }
    echo(caller, callback, line);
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

void ChatArea::publicLineFrom(const QJsonObject &participant, const QString &text)
{
    if (!m_enabled && !participant.value(QStringLiteral("isTeacher")).toBool())
        return;
    const QJsonObject line{
        {QStringLiteral("text"), text},
        {QStringLiteral("userFromClientId"), participant.value(QStringLiteral("clientId"))},
        {QStringLiteral("userFromDisplayName"), recordName(participant)}};
    room().broadcast(QStringLiteral("notifyNewPublicChatMessage"), {AmfJson::text(line)});
}

void ChatArea::privateLineFrom(const QJsonObject &participant, const QString &to,
                               const QString &text)
{
    SimClient *client = room().client(to);
    for (SimClient *c : room().clients()) {
        if (!client && c->displayName() == to)
            client = c;
    }
    if (!client)
        return;
    const QString from = participant.value(QStringLiteral("clientId")).toString();
    int id = conversationOf(from, client->clientId());
    if (!id) {
        id = m_nextConversation++;
        const QJsonObject conversation{{QStringLiteral("id"), id},
                                       {QStringLiteral("fromClientId"), from},
                                       {QStringLiteral("fromUserName"), recordName(participant)},
                                       {QStringLiteral("toClientId"), client->clientId()},
                                       {QStringLiteral("toUserName"), fullName(*client)}};
        m_conversations.insert(id, conversation);
        client->invoke(QStringLiteral("notifyNewChatConversation"), {AmfJson::text(conversation)});
    }
    const QJsonObject line{{QStringLiteral("id"), id},
                           {QStringLiteral("fromClientId"), from},
                           {QStringLiteral("text"), text}};
    client->invoke(QStringLiteral("notifyNewChatMessage"), {AmfJson::text(line)});
}

int ChatArea::conversationOf(const QString &a, const QString &b) const
{
    for (auto it = m_conversations.cbegin(); it != m_conversations.cend(); ++it) {
        const QString from = it->value(QStringLiteral("fromClientId")).toString();
        const QString to = it->value(QStringLiteral("toClientId")).toString();
        if ((from == a && to == b) || (from == b && to == a))
            return it.key();
    }
    return 0;
}

void ChatArea::readEchoRules()
{
    const QJsonArray rules = room().definition().raw.value(QStringLiteral("chatEcho")).toArray();
    for (const QJsonValue &v : rules) {
        const QJsonObject o = v.toObject();
        EchoRule rule;
        rule.mode = o.value(QStringLiteral("mode")).toString();
        rule.match = o.value(QStringLiteral("match")).toString();
        rule.afterMs =
            qBound<qint64>(0, o.value(QStringLiteral("afterMs")).toInteger(0), 24LL * 3600 * 1000);
        rule.index = o.value(QStringLiteral("index")).toInt(0);
        rule.count = o.value(QStringLiteral("count")).toInt(-1);
        m_echoRules << rule;
    }
}

void ChatArea::echo(SimClient &sender, const QString &callback, QJsonObject line)
{
    const QString text = line.value(QStringLiteral("text")).toString();
    EchoRule *rule = nullptr;
    for (EchoRule &r : m_echoRules) {
        if (r.count != 0 && (r.match.isEmpty() || text.contains(r.match))) {
            rule = &r;
            break;
        }
    }
    const QString mode = rule ? rule->mode : QString();
    if (rule && rule->count > 0)
        --rule->count;

    const auto held = m_heldEchoes.take(sender.clientId());
    auto sendHeld = [&sender, held] {
        if (!held.first.isEmpty())
            sender.invoke(held.first, {AmfJson::text(held.second)});
    };

    if (mode == QLatin1String("dropForSender")) {
        sendHeld();
        return;
    }
    if (mode == QLatin1String("reorder") && held.first.isEmpty()) {
        m_heldEchoes.insert(sender.clientId(), {callback, line});
        return;
    }
    if (mode == QLatin1String("staleIndex"))
        line.insert(QStringLiteral("messageIndex"), rule->index);
    else if (mode == QLatin1String("missingIndex"))
        line.remove(QStringLiteral("messageIndex"));

    const QString payload = AmfJson::text(line);
    if (mode == QLatin1String("delay")) {
        QPointer<SimClient> target(&sender);
        Timer::callLater(rule->afterMs, &sender, [target, callback, payload] {
            if (target)
                target->invoke(callback, {payload});
        });
    } else {
        sender.invoke(callback, {payload});
        if (mode == QLatin1String("duplicate"))
            sender.invoke(callback, {payload});
    }
    sendHeld();
}

} // namespace vz
