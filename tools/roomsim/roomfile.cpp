#include "roomfile.h"

#include "roomsim/amfjson.h"
#include "roomsim/scriptedparticipantsarea.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <optional>

namespace vz {

namespace {

constexpr qint64 kMaxRoomFileBytes = 4 * 1024 * 1024;

// Reads one JSON object, remembering the first error with its place.
class Reader {
public:
    Reader(const QJsonObject &object, QString place, QString &error)
        : m_object(object), m_place(std::move(place)), m_error(error)
    {}

    bool failed() const { return !m_error.isEmpty(); }
    QString place(const QString &key) const
    {
        return m_place.isEmpty() ? key : m_place + QLatin1Char('.') + key;
    }
    void fail(const QString &key, const QString &why)
    {
        if (m_error.isEmpty())
            m_error = place(key) + QStringLiteral(": ") + why;
    }

    bool has(const char *key) const { return m_object.contains(QLatin1String(key)); }
    QJsonValue value(const char *key) const { return m_object.value(QLatin1String(key)); }

    void text(const char *key, QString &out)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return;
        if (!v.isString()) {
            fail(QLatin1String(key), QStringLiteral("must be a text"));
            return;
        }
        out = v.toString();
    }
    void flag(const char *key, bool &out)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return;
        if (!v.isBool()) {
            fail(QLatin1String(key), QStringLiteral("must be true or false"));
            return;
        }
        out = v.toBool();
    }
    void object(const char *key, QJsonObject &out)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return;
        if (!v.isObject()) {
            fail(QLatin1String(key), QStringLiteral("must be an object"));
            return;
        }
        out = v.toObject();
    }
    // A whole number within [min, max].
    template <class Int> void whole(const char *key, Int &out, double min, double max)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return;
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || std::floor(d) != d || d < min || d > max) {
            fail(QLatin1String(key), QStringLiteral("must be a whole number from %1 to %2")
                                         .arg(min, 0, 'f', 0)
                                         .arg(max, 0, 'f', 0));
            return;
        }
        out = Int(d);
    }
    void onlyKeys(std::initializer_list<const char *> known)
    {
        for (auto it = m_object.begin(); it != m_object.end(); ++it) {
            bool found = false;
            for (const char *k : known)
                found = found || it.key() == QLatin1String(k);
            if (!found)
                fail(it.key(), QStringLiteral("unknown key"));
        }
    }

private:
    QJsonObject m_object;
    QString m_place;
    QString &m_error;
};

// A key of the connect address: one path segment, nothing that a URL or the
// launch link would change.
bool isPathSegment(const QString &key)
{
    if (key.isEmpty())
        return false;
    for (QChar c : key) {
        if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#') ||
            c == QLatin1Char('%') || c == QLatin1Char('\\') || c.isSpace() || c.unicode() < 0x20)
            return false;
    }
    return true;
}

std::optional<RoomDefinition::Role> role(const QJsonValue &v)
{
    if (v == QJsonValue(QStringLiteral("teacher")))
        return RoomDefinition::Role::Teacher;
    if (v == QJsonValue(QStringLiteral("student")))
        return RoomDefinition::Role::Student;
    return std::nullopt;
}

template <class E, std::size_t N>
std::optional<E> choice(const QString &text, const std::pair<const char *, E> (&table)[N])
{
    for (const auto &[name, value] : table) {
        if (text == QLatin1String(name))
            return value;
    }
    return std::nullopt;
}

QString names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QStringLiteral("\"%1\"").arg(QLatin1String(n));
    return out.join(QStringLiteral(", "));
}

void readRule(const QJsonValue &value, const QString &place, ScriptRule &rule, QString &error)
{
    using R = ScriptRule;
    if (!value.isObject()) {
        error = place + QStringLiteral(": must be an object");
        return;
    }
    Reader r(value.toObject(), place, error);
    r.onlyKeys({"on", "call", "action", "method", "args", "to", "afterMs", "count", "displayName",
                "application", "description", "message", "parameters", "code"});

    static const std::pair<const char *, R::Trigger> triggers[] = {
        {"connect", R::Trigger::Connect}, {"call", R::Trigger::Call}, {"entry", R::Trigger::Entry}};
    static const std::pair<const char *, R::Action> actions[] = {
        {"reject", R::Action::Reject},         {"ignore", R::Action::Ignore},
        {"error", R::Action::Error},           {"drop", R::Action::Drop},
        {"disconnect", R::Action::Disconnect}, {"closeRoom", R::Action::CloseRoom},
        {"invoke", R::Action::Invoke}};
    static const std::pair<const char *, R::Target> targets[] = {
        {"self", R::Target::Self}, {"others", R::Target::Others}, {"all", R::Target::All}};

    QString on;
    r.text("on", on);
    if (const auto t = choice(on, triggers))
        rule.on = *t;
    else
        r.fail(QStringLiteral("on"),
               QStringLiteral("must be one of ") + names({"connect", "call", "entry"}));
    QString action;
    r.text("action", action);
    if (const auto a = choice(action, actions))
        rule.action = *a;
    else
        r.fail(QStringLiteral("action"),
               QStringLiteral("must be one of ") + names({"reject", "ignore", "error", "drop",
                                                          "disconnect", "closeRoom", "invoke"}));
    QString to = QStringLiteral("self");
    r.text("to", to);
    if (const auto t = choice(to, targets))
        rule.to = *t;
    else
        r.fail(QStringLiteral("to"),
               QStringLiteral("must be one of ") + names({"self", "others", "all"}));

    r.text("call", rule.callMethod);
    r.text("method", rule.method);
    r.whole("afterMs", rule.afterMs, 0, 24.0 * 3600 * 1000);
    r.whole("count", rule.count, 1, 1e9);
    r.text("displayName", rule.displayName);
    r.text("application", rule.application);
    r.text("description", rule.description);
    r.text("message", rule.message);
    r.text("parameters", rule.parameters);
    r.text("code", rule.code);

    const QJsonValue args = r.value("args");
    if (!args.isUndefined()) {
        if (!args.isArray()) {
            r.fail(QStringLiteral("args"), QStringLiteral("must be a list"));
        } else {
            // A text is sent as it stands (it is the JSON text, or on purpose
            // not JSON); any other value is sent as its JSON text.
            for (const QJsonValue &arg : args.toArray())
                rule.args << (arg.isString() ? arg.toString() : AmfJson::text(arg));
        }
    }
    if (r.failed())
        return;

    if (rule.action == R::Action::Reject && rule.on != R::Trigger::Connect)
        r.fail(QStringLiteral("action"), QStringLiteral("\"reject\" answers a connect only"));
    else if (rule.action == R::Action::Error && rule.on != R::Trigger::Call)
        r.fail(QStringLiteral("action"), QStringLiteral("\"error\" answers a call only"));
    else if (rule.action == R::Action::Ignore && rule.on == R::Trigger::Entry)
        r.fail(QStringLiteral("action"),
               QStringLiteral("\"ignore\" leaves a connect or a call unanswered"));
    else if (rule.action == R::Action::Invoke && rule.method.isEmpty())
        r.fail(QStringLiteral("method"), QStringLiteral("an invoke needs the callback's name"));
    else if (rule.on != R::Trigger::Call && r.has("call"))
        r.fail(QStringLiteral("call"), QStringLiteral("only a call rule names a call"));
}

void readRoom(const QJsonValue &value, const QString &place, RoomDefinition &room, QString &error)
{
    if (!value.isObject()) {
        error = place + QStringLiteral(": must be an object");
        return;
    }
    room.raw = value.toObject();
    Reader r(room.raw, place, error);
    r.text("name", room.name);
    r.text("appName", room.appName);
    r.text("externalSystemKey", room.externalSystemKey);
    r.text("instKey", room.instKey);
    r.text("eventKey", room.eventKey);
    r.text("token", room.token);
    r.text("language", room.language);
    r.text("link", room.link);
    r.text("displayName", room.displayName);
    r.flag("checkToken", room.checkToken);
    r.object("branding", room.branding);
    r.object("settings", room.settings);
    if (r.failed())
        return;

    if (!r.has("eventKey"))
        r.fail(QStringLiteral("eventKey"), QStringLiteral("is required"));
    if (room.externalSystemKey.isEmpty() && !r.has("externalSystemKey"))
        room.externalSystemKey = QStringLiteral("ext");
    if (room.instKey.isEmpty() && !r.has("instKey"))
        room.instKey = QStringLiteral("inst");
    const std::pair<const char *, QString *> keys[] = {
        {"appName", &room.appName},
        {"externalSystemKey", &room.externalSystemKey},
        {"instKey", &room.instKey},
        {"eventKey", &room.eventKey}};
    for (const auto &[key, text] : keys) {
        if (!isPathSegment(*text))
            r.fail(QLatin1String(key),
                   QStringLiteral("must be one path segment (no \"/\", \"?\", \"#\", \"%\", "
                                  "blanks), not empty"));
    }
    if (r.failed())
        return;
    if (!r.has("token"))
        room.token = QStringLiteral("token-") + room.eventKey;
    if (room.token.isEmpty())
        r.fail(QStringLiteral("token"), QStringLiteral("must not be empty"));
    if (!r.has("name"))
        room.name = room.eventKey;
    if (!r.has("link"))
        room.link = room.eventKey;
    if (room.link.trimmed().isEmpty())
        r.fail(QStringLiteral("link"), QStringLiteral("must not be empty"));

    const QJsonValue defaultRole = r.value("defaultRole");
    if (!defaultRole.isUndefined()) {
        if (const auto rl = role(defaultRole))
            room.defaultRole = *rl;
        else
            r.fail(QStringLiteral("defaultRole"),
                   QStringLiteral("must be \"teacher\" or \"student\""));
    }
    QJsonObject roles;
    r.object("roles", roles);
    for (auto it = roles.begin(); it != roles.end(); ++it) {
        if (const auto rl = role(it.value()))
            room.roles.insert(it.key(), *rl);
        else
            r.fail(QStringLiteral("roles.") + it.key(),
                   QStringLiteral("must be \"teacher\" or \"student\""));
    }

    QJsonObject users;
    r.object("user", users);
    {
        Reader u(users, r.place(QStringLiteral("user")), error);
        u.onlyKeys({"teacher", "student"});
        u.object("teacher", room.teacherUser);
        u.object("student", room.studentUser);
    }

    QJsonObject join;
    r.object("join", join);
    {
        using S = JoinService::RoomState;
        Reader j(join, r.place(QStringLiteral("join")), error);
        j.onlyKeys(
            {"state", "accessCode", "organizedBy", "date", "startHour", "endHour", "timezone"});
        QString state = QStringLiteral("open");
        j.text("state", state);
        j.text("accessCode", room.accessCode);
        j.text("organizedBy", room.organizedBy);
        j.text("date", room.date);
        j.text("startHour", room.startHour);
        j.text("endHour", room.endHour);
        j.text("timezone", room.timezone);
        static const std::pair<const char *, S> states[] = {
            {"open", S::Open},         {"code", S::Open},           {"notStarted", S::NotStarted},
            {"finished", S::Finished}, {"cancelled", S::Cancelled}, {"expired", S::Expired}};
        if (const auto s = choice(state, states))
            room.state = *s;
        else
            j.fail(QStringLiteral("state"),
                   QStringLiteral("must be one of ") +
                       names({"open", "code", "notStarted", "finished", "cancelled", "expired"}));
        if (state == QLatin1String("code") && room.accessCode.isEmpty())
            j.fail(QStringLiteral("accessCode"),
                   QStringLiteral("a room of state \"code\" needs one"));
    }

    const QJsonValue script = r.value("script");
    if (!script.isUndefined() && !script.isArray())
        r.fail(QStringLiteral("script"), QStringLiteral("must be a list"));
    const QJsonArray rules = script.toArray();
    for (qsizetype i = 0; i < rules.size() && error.isEmpty(); ++i) {
        ScriptRule rule;
        readRule(rules.at(i), r.place(QStringLiteral("script[%1]").arg(i)), rule, error);
        room.script << rule;
    }
    if (error.isEmpty()) {
        const QString why = ScriptedParticipantsArea::checkDefinitions(r.value("participants"));
        if (!why.isEmpty())
            error = place + QLatin1Char('.') + why;
    }
}

} // namespace

RoomFile::Result RoomFile::read(const QByteArray &json)
{
    Result result;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.error = QStringLiteral("not JSON: %1 at offset %2")
                           .arg(parseError.errorString())
                           .arg(parseError.offset);
        return result;
    }
    if (!doc.isObject() || !doc.object().value(QLatin1String("rooms")).isArray()) {
        result.error = QStringLiteral("rooms: the file must be an object with a list \"rooms\"");
        return result;
    }
    const QJsonArray rooms = doc.object().value(QLatin1String("rooms")).toArray();
    if (rooms.isEmpty()) {
        result.error = QStringLiteral("rooms: the list is empty");
        return result;
    }
    QSet<QString> paths;
    QSet<QString> links;
    for (qsizetype i = 0; i < rooms.size(); ++i) {
        const QString place = QStringLiteral("rooms[%1]").arg(i);
        RoomDefinition room;
        readRoom(rooms.at(i), place, room, result.error);
        if (result.error.isEmpty() && paths.contains(room.path()))
            result.error = place + QStringLiteral(": another room has the path ") + room.path();
        if (result.error.isEmpty() && links.contains(room.link.trimmed()))
            result.error = place + QStringLiteral(".link: another room has this link");
        if (!result.error.isEmpty()) {
            result.rooms.clear();
            return result;
        }
        paths.insert(room.path());
        links.insert(room.link.trimmed());
        result.rooms << room;
    }
    return result;
}

RoomFile::Result RoomFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, path + QStringLiteral(": ") + file.errorString()};
    if (file.size() > kMaxRoomFileBytes)
        return {{}, path + QStringLiteral(": larger than %1 bytes").arg(kMaxRoomFileBytes)};
    Result result = read(file.read(kMaxRoomFileBytes));
    if (!result.ok())
        result.error = path + QStringLiteral(": ") + result.error;
    return result;
}

QList<RoomDefinition> RoomFile::demo()
{
    RoomDefinition room;
    room.name = QStringLiteral("Demo room");
    room.externalSystemKey = QStringLiteral("demo");
    room.instKey = QStringLiteral("vantrelzym");
    room.eventKey = QStringLiteral("demo-room");
    room.token = QStringLiteral("demo-token");
    room.link = QStringLiteral("demo");
    room.displayName = QStringLiteral("Zor Deru");
    room.roles.insert(QStringLiteral("Ana Teacher"), RoomDefinition::Role::Teacher);
    room.organizedBy = QStringLiteral("Vantrelzym demo");
    room.date = QStringLiteral("2024-01-01");
    room.startHour = QStringLiteral("09:00");
    room.endHour = QStringLiteral("18:00");
    room.timezone = QStringLiteral("UTC");
    // Participants roomsim plays itself: a second teacher, a student on a phone who raises a
    // hand, and one on a weak connection.
    room.raw.insert(
        QStringLiteral("participants"),
        QJsonArray{
            QJsonObject{{QStringLiteral("name"), QStringLiteral("Eli Tutor")},
                        {QStringLiteral("role"), QStringLiteral("teacher")},
                        {QStringLiteral("clientId"), QStringLiteral("scripted-eli")}},
            QJsonObject{{QStringLiteral("name"), QStringLiteral("Sam Script")},
                        {QStringLiteral("clientId"), QStringLiteral("scripted-sam")},
                        {QStringLiteral("user"),
                         QJsonObject{{QStringLiteral("isConnectedFromPhone"), true}}},
                        {QStringLiteral("actions"),
                         QJsonArray{QJsonObject{{QStringLiteral("atMs"), 5000},
                                                {QStringLiteral("do"), QStringLiteral("raise")}}}}},
            QJsonObject{
                {QStringLiteral("name"), QStringLiteral("Lou Weak")},
                {QStringLiteral("clientId"), QStringLiteral("scripted-lou")},
                {QStringLiteral("user"), QJsonObject{{QStringLiteral("hasLowBandwidth"), true}}}}});
    // The demo's publisher (scripts/demo starts ffmpeg on this name): Eli Tutor's camera.
    room.raw.insert(
        QStringLiteral("streams"),
        QJsonArray{QJsonObject{
            {QStringLiteral("streamPublishedName"), QStringLiteral("demo-camera")},
            {QStringLiteral("streamUser"),
             QJsonObject{{QStringLiteral("clientId"), QStringLiteral("scripted-eli")},
                         {QStringLiteral("firstName"), QStringLiteral("Eli")},
                         {QStringLiteral("lastName"), QStringLiteral("Tutor")},
                         {QStringLiteral("completeUserName"), QStringLiteral("Eli Tutor")}}}}});
    return {room};
}

} // namespace vz
