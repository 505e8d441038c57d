#include "simroom.h"

#include "platform/time/timer.h"
#include "roomsim/amfjson.h"
#include "roomsim/roomareas.h"
#include "roomsim/roomserver.h"
#include "roomsim/serverrecords.h"
#include "roomsim/simclient.h"

#include <QJsonArray>
#include <QLoggingCategory>

namespace vz {

Q_LOGGING_CATEGORY(lcRoomsimRoom, "vz.roomsim.room")

namespace {

const QString kEnterEventRoom = QStringLiteral("enterEventRoom");
const QString kCloseEventRoom = QStringLiteral("closeEventRoom");

QString text(const QJsonValue &value)
{
    return AmfJson::text(value);
}

} // namespace

SimRoom::SimRoom(const RoomDefinition &definition, RoomServer &server, QObject *parent)
    : QObject(parent), m_definition(definition), m_server(server)
{
    m_fired.fill(0, m_definition.script.size());
    addRoute(kEnterEventRoom, nullptr, [this](SimClient &c, const Call &) { return enter(c); });
    addRoute(kCloseEventRoom, nullptr,
             [this](SimClient &c, const Call &) { return closeEventRoom(c); });
    m_areas = RoomAreas::create(*this);
    for (const auto &area : m_areas) {
        for (const auto &[method, handler] : area->calls())
            addRoute(method, area.get(), handler);
    }
}

SimRoom::~SimRoom() = default;

void SimRoom::addRoute(const QString &method, RoomArea *area, RoomArea::Handler handler)
{
    if (m_routes.contains(method)) {
        qCWarning(lcRoomsimRoom).noquote()
            << "two areas answer" << method << "- the first one keeps it:"
            << (m_routes.value(method).area ? m_routes.value(method).area->name()
                                            : QStringLiteral("room"));
        return;
    }
    m_routes.insert(method, Route{area, std::move(handler)});
}

SimClient *SimRoom::client(const QString &clientId) const
{
    for (SimClient *c : m_entered) {
        if (c->clientId() == clientId)
            return c;
    }
    return nullptr;
}

void SimRoom::broadcast(const QString &method, const QStringList &texts, const SimClient *except)
{
    // A copy: a client may go while a callback is sent.
    const QList<SimClient *> clients = m_entered;
    for (SimClient *c : clients) {
        if (c != except && m_entered.contains(c))
            c->invoke(method, texts);
    }
}

void SimRoom::closeRoom(const SimClient *except)
{
    broadcast(QStringLiteral("roomClosed"), {}, except);
}

// --- connect -------------------------------------------------------------------

void SimRoom::connectRequested(SimClient *client)
{
    client->setParent(this);
    m_clients << client;
    connect(client, &SimClient::called, this, &SimRoom::onCall);
    connect(client, &SimClient::gone, this, &SimRoom::onGone);
    connect(client, &SimClient::messageReceived, this,
            [this](SimClient *c, const rtmp::RtmpMessage &m) {
                for (const auto &area : m_areas)
                    area->streamMessage(*c, m);
            });
    connect(client, &SimClient::streamDeleted, this, [this](SimClient *c, quint32 id) {
        for (const auto &area : m_areas)
            area->streamDeleted(*c, id);
    });

    using R = ScriptRule;
    if (const ScriptRule *rule = takeDecision(R::Trigger::Connect, *client, QString())) {
        if (rule->action == R::Action::Ignore) {
            qCDebug(lcRoomsimRoom) << "connect" << client->number() << "left unanswered";
            return;
        }
        const amf::Value info = infoOf(*rule, QStringLiteral("NetConnection.Connect.Rejected"),
                                       QStringLiteral("Connection rejected."));
        Timer::callLater(rule->afterMs, client, [client, info] { client->reject(info); });
        return;
    }
    if (!client->isPlayer() && m_definition.checkToken &&
        client->parameter(QStringLiteral("userSecurityToken")) != m_definition.token) {
        amf::Value info = amf::Value::object();
        info.set(QStringLiteral("level"), QStringLiteral("error"));
        info.set(QStringLiteral("code"), QStringLiteral("NetConnection.Connect.Rejected"));
        info.set(QStringLiteral("description"),
                 QStringLiteral("The participant token is not valid."));
        info.set(QStringLiteral("application"),
                 QStringLiteral("message.error.invalidSecurityToken"));
        client->reject(info);
        return;
    }
    admit(*client);
}

void SimRoom::admit(SimClient &client)
{
    if (!client.isPlayer())
        client.setUser(ServerRecords::user(m_definition, client));
    client.accept(m_definition.path());
    for (const ScriptRule *rule : takeOthers(ScriptRule::Trigger::Connect, client, QString()))
        schedule(*rule, client);
}

// --- calls ---------------------------------------------------------------------

void SimRoom::onCall(SimClient *client, const Call &call)
{
    using R = ScriptRule;
    if (client->isPlayer()) {
        // A plain player has no place in the room: only the stream layer (the
        // commands on a message stream) and the stream defaults.
        const auto route = m_routes.constFind(call.name);
        if (call.streamId != 0 && route != m_routes.constEnd()) {
            client->answer(call, route->handler(*client, call));
            return;
        }
        client->answer(call, call.name == kEnterEventRoom
                                 ? CallAnswer::error(CallAnswer::errorInfo(
                                       QStringLiteral("A player without parameters cannot enter.")))
                                 : dispatch(*client, call));
        return;
    }
    const ScriptRule *decision = takeDecision(R::Trigger::Call, *client, call.name);
    const QList<const ScriptRule *> others = takeOthers(R::Trigger::Call, *client, call.name);
    if (!decision) {
        const auto route = m_routes.constFind(call.name);
        client->answer(call, route != m_routes.constEnd() ? route->handler(*client, call)
                                                          : dispatch(*client, call));
    } else if (decision->action == R::Action::Error) {
        const CallAnswer answer =
            CallAnswer::error(infoOf(*decision, QStringLiteral("NetConnection.Call.Failed"),
                                     QStringLiteral("Call failed.")));
        Timer::callLater(decision->afterMs, client,
                         [client, call, answer] { client->answer(call, answer); });
    } else {
        qCDebug(lcRoomsimRoom).noquote() << "call" << call.name << "left unanswered";
    }
    for (const ScriptRule *rule : others)
        schedule(*rule, *client);
}

CallAnswer SimRoom::dispatch(SimClient &client, const Call &call)
{
    if (call.name == QLatin1String("play")) {
        amf::Value info = amf::Value::object();
        info.set(QStringLiteral("level"), QStringLiteral("error"));
        info.set(QStringLiteral("code"), QStringLiteral("NetStream.Play.StreamNotFound"));
        info.set(QStringLiteral("description"),
                 QStringLiteral("No stream of that name is published in this room."));
        client.sendStatus(call.streamId, info);
        return CallAnswer::none();
    }
    if (call.name == QLatin1String("getStreamLength"))
        return CallAnswer::result(amf::Value(0.0));
    qCDebug(lcRoomsimRoom).noquote() << "no area answers" << call.name << "- a null result";
    return CallAnswer::result();
}

CallAnswer SimRoom::enter(SimClient &client)
{
    if (client.isEntered())
        return CallAnswer::result();
    client.setEntered(true);
    m_entered << &client;

    const RoomServer &server = m_server;
    client.invoke(
        QStringLiteral("SetCurrentGUIData"),
        {text(ServerRecords::branding(m_definition, server.logoUrl(), server.wallpaperUrl()))});
    client.invoke(QStringLiteral("setCurrentParticipant"), {text(client.user())});
    QJsonArray roster;
    for (const SimClient *c : m_entered)
        roster.append(c->participant());
    for (const auto &area : m_areas)
        area->rosterEntries(roster);
    client.invoke(QStringLiteral("notifyCurrentParticipants"), {text(roster)});
    for (const auto &area : m_areas)
        area->entering(client);

    QPointer<SimClient> self(&client);
    return CallAnswer::result().then([this, self] {
        if (!self || !m_entered.contains(self.data()))
            return;
        broadcast(QStringLiteral("notifyNewParticipant"), {text(QJsonArray{self->participant()})},
                  self.data());
        for (const auto &area : m_areas) {
            if (self)
                area->entered(*self);
        }
        if (!self)
            return;
        for (const ScriptRule *rule : takeOthers(ScriptRule::Trigger::Entry, *self, QString()))
            schedule(*rule, *self);
    });
}

CallAnswer SimRoom::closeEventRoom(SimClient &client)
{
    if (!client.isEntered() || !client.isTeacher()) {
        return CallAnswer::error(
            CallAnswer::errorInfo(QStringLiteral("Only a teacher in the room may close it."),
                                  QStringLiteral("message.error.default")));
    }
    // The one who asked learns it from the answer, the others from the callback.
    QPointer<SimClient> self(&client);
    return CallAnswer::result().then([this, self] { closeRoom(self.data()); });
}

void SimRoom::onGone(SimClient *client)
{
    m_clients.removeAll(client);
    if (m_entered.removeAll(client)) {
        client->setEntered(false);
        broadcast(QStringLiteral("notifyUserLeave"), {text(client->clientId())});
        for (const auto &area : m_areas)
            area->left(*client);
    }
    for (const auto &area : m_areas)
        area->gone(*client);
}

// --- the script ----------------------------------------------------------------

bool SimRoom::matches(int index, ScriptRule::Trigger on, const SimClient &client,
                      const QString &method) const
{
    const ScriptRule &rule = m_definition.script.at(index);
    if (rule.on != on)
        return false;
    if (rule.count >= 0 && m_fired.at(index) >= rule.count)
        return false;
    if (!rule.displayName.isNull() && rule.displayName != client.displayName())
        return false;
    if (on == ScriptRule::Trigger::Call && !rule.callMethod.isEmpty() && rule.callMethod != method)
        return false;
    return true;
}

const ScriptRule *SimRoom::takeDecision(ScriptRule::Trigger on, const SimClient &client,
                                        const QString &method)
{
    for (int i = 0; i < m_definition.script.size(); ++i) {
        if (m_definition.script.at(i).decidesAnswer() && matches(i, on, client, method)) {
            ++m_fired[i];
            return &m_definition.script.at(i);
        }
    }
    return nullptr;
}

QList<const ScriptRule *> SimRoom::takeOthers(ScriptRule::Trigger on, const SimClient &client,
                                              const QString &method)
{
    QList<const ScriptRule *> out;
    for (int i = 0; i < m_definition.script.size(); ++i) {
        if (!m_definition.script.at(i).decidesAnswer() && matches(i, on, client, method)) {
            ++m_fired[i];
            out << &m_definition.script.at(i);
        }
    }
    return out;
}

void SimRoom::schedule(const ScriptRule &rule, SimClient &client)
{
    QPointer<SimClient> self(&client);
    // The room is the context: a rule for the others still runs when the one
    // who triggered it has gone.
    Timer::callLater(rule.afterMs, this, [this, &rule, self] {
        if (rule.action == ScriptRule::Action::CloseRoom) {
            closeRoom();
            return;
        }
        if (rule.to == ScriptRule::Target::Self) {
            if (self)
                run(rule, *self);
            return;
        }
        const QList<SimClient *> clients = m_entered;
        for (SimClient *c : clients) {
            if (m_entered.contains(c) && (rule.to == ScriptRule::Target::All || c != self.data()))
                run(rule, *c);
        }
    });
}

void SimRoom::run(const ScriptRule &rule, SimClient &client)
{
    using A = ScriptRule::Action;
    switch (rule.action) {
    case A::Drop:
        client.drop(QStringLiteral("dropped by the script"));
        return;
    case A::Disconnect:
        client.invoke(QStringLiteral("disconnectUserFromRoom"),
                      QStringList{QStringLiteral("true")});
        return;
    case A::Invoke:
        client.invoke(rule.method, rule.args);
        return;
    case A::CloseRoom:
    case A::Reject:
    case A::Ignore:
    case A::Error:
        return;
    }
}

amf::Value SimRoom::infoOf(const ScriptRule &rule, const QString &defaultCode,
                           const QString &defaultDescription)
{
    amf::Value info = amf::Value::object();
    info.set(QStringLiteral("level"), QStringLiteral("error"));
    info.set(QStringLiteral("code"), rule.code.isNull() ? defaultCode : rule.code);
    info.set(QStringLiteral("description"),
             rule.description.isNull() ? defaultDescription : rule.description);
    const std::pair<const char *, const QString *> entries[] = {
        {"application", &rule.application},
        {"message", &rule.message},
        {"parameters", &rule.parameters},
    };
    for (const auto &[key, value] : entries) {
        if (!value->isNull())
            info.set(QLatin1String(key), *value);
    }
    return info;
}

} // namespace vz
