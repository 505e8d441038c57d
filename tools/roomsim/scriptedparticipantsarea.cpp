#include "scriptedparticipantsarea.h"

#include "platform/time/timer.h"
#include "roomsim/amfjson.h"
#include "roomsim/chatarea.h"
#include "roomsim/documentsarea.h"
#include "roomsim/serverrecords.h"
#include "roomsim/simroom.h"
#include "roomsim/whiteboardarea.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRegularExpression>

namespace vz {

Q_LOGGING_CATEGORY(lcRoomsimScripted, "vz.roomsim.scripted")

namespace {

const QString kRaisingHand = QStringLiteral("isRaisingHand");

// The words of a control line; a quoted part is one word.
QStringList words(const QString &line, QString *error)
{
    QStringList out;
    QString current;
    bool quoted = false;
    bool inWord = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (c.isSpace() && !quoted) {
            if (inWord)
                out << current;
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (quoted) {
        *error = QStringLiteral("an unclosed quote");
        return {};
    }
    if (inWord)
        out << current;
    return out;
}

QString arg(const QJsonValue &value)
{
    return value.isString() ? value.toString() : AmfJson::text(value);
}

// A board action's fault ("key: ..."), an empty text for a sound one, none for an action that
// is not a board action.
std::optional<QString> boardActionProblem(const QJsonObject &a)
{
    const QString what = a.value(QStringLiteral("do")).toString();
    if (what == QLatin1String("load"))
        return a.value(QStringLiteral("key")).isString()
                   ? QString()
                   : QStringLiteral("key: the key of a document of the library");
    if (what == QLatin1String("page")) {
        const QJsonValue page = a.value(QStringLiteral("page"));
        return page.isDouble() && page.toDouble() >= 1 && page.toDouble() == page.toInt()
                   ? QString()
                   : QStringLiteral("page: a page number from 1");
    }
    if (what != QLatin1String("draw"))
        return std::nullopt;
    const QJsonValue points = a.value(QStringLiteral("points"));
    bool sound = points.isArray() && points.toArray().size() >= 2;
    for (const QJsonValue &p : points.toArray())
        sound = sound && p.isArray() && p.toArray().size() == 2 && p.toArray().at(0).isDouble() &&
                p.toArray().at(1).isDouble();
    if (!sound)
        return QStringLiteral("points: a list of at least two [x, y] pairs");
    for (const char *key : {"color", "weight"}) {
        const QJsonValue v = a.value(QLatin1String(key));
        if (!v.isUndefined() && (!v.isDouble() || v.toDouble() < 0))
            return QLatin1String(key) + QStringLiteral(": a number from 0");
    }
    return QString();
}

// Carries out a board action ("load", "page", "draw") in `room`.
void runBoardAction(SimRoom &room, const QJsonObject &action)
{
    const QString what = action.value(QStringLiteral("do")).toString();
    DocumentsArea *documents = room.area<DocumentsArea>();
    WhiteboardArea *whiteboards = room.area<WhiteboardArea>();
    if (what == QLatin1String("load") && documents) {
        if (!documents->loadDocument(action.value(QStringLiteral("key")).toString()))
            qCWarning(lcRoomsimScripted) << "load: the library holds no such key";
    } else if (what == QLatin1String("page") && documents) {
        documents->changePage(action.value(QStringLiteral("page")).toInt(), nullptr);
    } else if (what == QLatin1String("draw") && whiteboards) {
        QList<QPointF> points;
        for (const QJsonValue &p : action.value(QStringLiteral("points")).toArray())
            points << QPointF(p.toArray().at(0).toDouble(), p.toArray().at(1).toDouble());
        whiteboards->drawStroke(points, action.value(QStringLiteral("color")).toInt(0xff0000),
                                action.value(QStringLiteral("weight")).toInt(4));
    }
}

} // namespace

std::optional<ScriptedParticipantsArea::Control>
ScriptedParticipantsArea::parseControl(const QString &line, QString *error)
{
    QString why;
    const QString trimmed = line.trimmed();
    const QString verb = trimmed.section(QLatin1Char(' '), 0, 0);
    Control c;
    if (verb == QLatin1String("invoke")) {
        // invoke METHOD [JSON-ARRAY]
        const QString rest = trimmed.mid(verb.size()).trimmed();
        c.kind = Control::Kind::Invoke;
        c.method = rest.section(QLatin1Char(' '), 0, 0);
        const QString json = rest.mid(c.method.size()).trimmed();
        static const QRegularExpression methodName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
        if (!methodName.match(c.method).hasMatch()) {
            *error = QStringLiteral("invoke needs a callback name");
            return std::nullopt;
        }
        if (!json.isEmpty()) {
            QJsonParseError parse{};
            const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &parse);
            if (parse.error != QJsonParseError::NoError || !doc.isArray()) {
                *error = QStringLiteral("invoke: the arguments are not a JSON array");
                return std::nullopt;
            }
            for (const QJsonValue &v : doc.array())
                c.texts << arg(v);
        }
        return c;
    }
    const QStringList w = words(trimmed, &why);
    if (!why.isEmpty()) {
        *error = why;
        return std::nullopt;
    }
    if (w.isEmpty()) {
        *error = QStringLiteral("an empty line");
        return std::nullopt;
    }
    auto nameOf = [](const QString &word) { return QString(word).replace('_', ' '); };
    if (w[0] == QLatin1String("join") && (w.size() == 2 || w.size() == 3)) {
        c.kind = Control::Kind::Join;
        c.name = nameOf(w[1]);
        const QString role = w.value(2, QStringLiteral("student"));
        if (role != QLatin1String("teacher") && role != QLatin1String("student")) {
            *error = QStringLiteral("join: the role is \"teacher\" or \"student\"");
            return std::nullopt;
        }
        c.teacher = role == QLatin1String("teacher");
    } else if (w[0] == QLatin1String("leave") && w.size() == 2) {
        c.kind = Control::Kind::Leave;
        c.name = nameOf(w[1]);
    } else if (w[0] == QLatin1String("raise") && (w.size() == 2 || w.size() == 3)) {
        c.kind = Control::Kind::Raise;
        c.name = nameOf(w[1]);
        const QString flag = w.value(2, QStringLiteral("on"));
        if (flag != QLatin1String("on") && flag != QLatin1String("off")) {
            *error = QStringLiteral("raise: the flag is \"on\" or \"off\"");
            return std::nullopt;
        }
        c.raised = flag == QLatin1String("on");
    } else {
        *error = QStringLiteral("unknown command or wrong number of words: ") + w[0];
        return std::nullopt;
    }
    if (c.name.trimmed().isEmpty()) {
        *error = QStringLiteral("no name");
        return std::nullopt;
    }
    return c;
}

QString ScriptedParticipantsArea::checkDefinitions(const QJsonValue &participants)
{
    if (participants.isUndefined())
        return {};
    if (!participants.isArray())
        return QStringLiteral("participants: a list expected");
    const QJsonArray list = participants.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString at = QStringLiteral("participants[%1]").arg(i);
        const QJsonObject p = list.at(i).toObject();
        if (!list.at(i).isObject() || !p.value(QStringLiteral("name")).isString() ||
            p.value(QStringLiteral("name")).toString().trimmed().isEmpty())
            return at + QStringLiteral(".name: a text expected");
        const QJsonValue role = p.value(QStringLiteral("role"));
        if (!role.isUndefined() && role != QLatin1String("teacher") &&
            role != QLatin1String("student"))
            return at + QStringLiteral(".role: \"teacher\" or \"student\"");
        for (const char *key : {"afterEntries", "joinMs", "leaveMs"}) {
            const QJsonValue v = p.value(QLatin1String(key));
            if (!v.isUndefined() && (!v.isDouble() || v.toDouble() < 0))
                return at + QLatin1Char('.') + QLatin1String(key) +
                       QStringLiteral(": a number from 0");
        }
        const QJsonArray actions = p.value(QStringLiteral("actions")).toArray();
        for (qsizetype j = 0; j < actions.size(); ++j) {
            const QJsonObject a = actions.at(j).toObject();
            const QString what = a.value(QStringLiteral("do")).toString();
            const bool line = what == QLatin1String("say") || what == QLatin1String("whisper");
            const std::optional<QString> board = boardActionProblem(a);
            if (what != QLatin1String("raise") && what != QLatin1String("lower") &&
                what != QLatin1String("status") && !line && !board)
                return at + QStringLiteral(".actions[%1].do: raise, lower, status, say, whisper, "
                                           "load, page or draw")
                                .arg(j);
            if (board && !board->isEmpty())
                return at + QStringLiteral(".actions[%1].").arg(j) + *board;
            if (line && !a.value(QStringLiteral("text")).isString())
                return at + QStringLiteral(".actions[%1].text: a text expected").arg(j);
            if (what == QLatin1String("whisper") && !a.value(QStringLiteral("to")).isString())
                return at + QStringLiteral(".actions[%1].to: a display name or client id").arg(j);
            if (!a.value(QStringLiteral("atMs")).isDouble())
                return at + QStringLiteral(".actions[%1].atMs: a number expected").arg(j);
        }
    }
    return {};
}

ScriptedParticipantsArea::ScriptedParticipantsArea(SimRoom &room) : RoomArea(room)
{
    const QJsonValue definitions = room.definition().raw.value(QStringLiteral("participants"));
    if (!checkDefinitions(definitions).isEmpty())
        return; // the room file's reader refused such a file already
    const QJsonArray list = definitions.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject p = list.at(i).toObject();
        Scripted s;
        const QString id =
            p.value(QStringLiteral("clientId")).toString(QStringLiteral("scripted-%1").arg(i + 1));
        s.record = makeRecord(p.value(QStringLiteral("name")).toString(),
                              p.value(QStringLiteral("role")) == QLatin1String("teacher"), id,
                              p.value(QStringLiteral("user")).toObject());
        s.actions = p.value(QStringLiteral("actions")).toArray();
        s.afterEntries = p.value(QStringLiteral("afterEntries")).toInt(0);
        s.joinMs = static_cast<qint64>(p.value(QStringLiteral("joinMs")).toDouble(0));
        s.leaveMs = static_cast<qint64>(p.value(QStringLiteral("leaveMs")).toDouble(-1));
        m_scripted << s;
    }
    for (int i = 0; i < m_scripted.size(); ++i) {
        if (m_scripted[i].afterEntries == 0)
            schedule(i);
    }
}

ScriptedParticipantsArea::~ScriptedParticipantsArea() = default;

QJsonObject ScriptedParticipantsArea::makeRecord(const QString &name, bool teacher,
                                                 const QString &clientId,
                                                 const QJsonObject &overrides) const
{
    const QString first = name.section(QLatin1Char(' '), 0, 0);
    const QString last = name.section(QLatin1Char(' '), 1);
    const QJsonObject classRoom = ServerRecords::classRoom(room().definition());
    QJsonObject record{
        {QStringLiteral("identityKey"), QStringLiteral("identity-") + clientId},
        {QStringLiteral("clientId"), clientId},
        {QStringLiteral("firstName"), first},
        {QStringLiteral("lastName"), last},
        {QStringLiteral("completeUserName"), name},
        {QStringLiteral("currentStatus"), 0},
        {QStringLiteral("isTeacher"), teacher},
        {QStringLiteral("isStudent"), !teacher},
        {QStringLiteral("isAdmin"), false},
        {QStringLiteral("isAllowedToBroadcastAudioAndVideo"), teacher},
        {QStringLiteral("isAllowedToBroadcastAudio"), teacher},
        {QStringLiteral("isAllowedToWriteInWhiteboard"), teacher},
        {QStringLiteral("isAllowedToPublicChat"), true},
        {QStringLiteral("isStreamingAudio"), false},
        {QStringLiteral("isStreamingAudioAndVideo"), false},
        {kRaisingHand, false},
        {QStringLiteral("isConnectedFromPhone"), false},
        {QStringLiteral("isConnectedFromTablet"), false},
        {QStringLiteral("hasLowBandwidth"), false},
        {QStringLiteral("roomId"), classRoom.value(QStringLiteral("mainRoomId"))},
    };
    ServerRecords::merge(record, overrides);
    return record;
}

void ScriptedParticipantsArea::rosterEntries(QJsonArray &roster) const
{
    for (const QJsonObject &p : present())
        roster.append(p);
}

QList<QJsonObject> ScriptedParticipantsArea::present() const
{
    QList<QJsonObject> out;
    for (const Scripted &s : m_scripted) {
        if (s.present)
            out << s.record;
    }
    return out;
}

void ScriptedParticipantsArea::entered(SimClient &)
{
    ++m_entries;
    for (int i = 0; i < m_scripted.size(); ++i) {
        if (!m_scripted[i].scheduled && m_scripted[i].afterEntries > 0 &&
            m_entries >= m_scripted[i].afterEntries)
            schedule(i);
    }
}

void ScriptedParticipantsArea::schedule(int index)
{
    Scripted &s = m_scripted[index];
    s.scheduled = true;
    auto *context = &room();
    Timer::callLater(s.joinMs, context, [this, index] {
        join(index);
        const Scripted &joined = m_scripted[index];
        if (joined.leaveMs >= 0)
            Timer::callLater(joined.leaveMs, &room(), [this, index] { leave(index); });
        for (const QJsonValue &value : joined.actions) {
            const QJsonObject action = value.toObject();
            const qint64 at = static_cast<qint64>(action.value(QStringLiteral("atMs")).toDouble());
            Timer::callLater(at, &room(), [this, index, action] {
                const QString what = action.value(QStringLiteral("do")).toString();
                if (what == QLatin1String("say") || what == QLatin1String("whisper")) {
                    ChatArea *chat = room().area<ChatArea>();
                    if (!chat || !m_scripted[index].present)
                        return;
                    const QJsonObject &who = m_scripted[index].record;
                    const QString text = action.value(QStringLiteral("text")).toString();
                    if (what == QLatin1String("say"))
                        chat->publicLineFrom(who, text);
                    else
                        chat->privateLineFrom(who, action.value(QStringLiteral("to")).toString(),
                                              text);
                } else if (what == QLatin1String("load") || what == QLatin1String("page") ||
                           what == QLatin1String("draw")) {
                    if (m_scripted[index].present)
                        runBoardAction(room(), action);
                } else if (what == QLatin1String("status"))
                    changeStatus(index, action.value(QStringLiteral("values")).toObject());
                else
                    changeStatus(index, {{kRaisingHand, what == QLatin1String("raise")}});
            });
        }
    });
}

void ScriptedParticipantsArea::join(int index)
{
    Scripted &s = m_scripted[index];
    if (s.present)
        return;
    s.present = true;
    qCDebug(lcRoomsimScripted) << "joins" << s.record.value(QStringLiteral("clientId"));
    room().broadcast(QStringLiteral("notifyNewParticipant"), {AmfJson::text(QJsonArray{s.record})});
}

void ScriptedParticipantsArea::leave(int index)
{
    Scripted &s = m_scripted[index];
    if (!s.present)
        return;
    s.present = false;
    // One JSON text, as for a client that went.
    room().broadcast(QStringLiteral("notifyUserLeave"),
                     {AmfJson::text(s.record.value(QStringLiteral("clientId")))});
}

void ScriptedParticipantsArea::changeStatus(int index, const QJsonObject &values)
{
    Scripted &s = m_scripted[index];
    if (!s.present)
        return; // a status for someone who left is never sent
    ServerRecords::merge(s.record, values);
    room().broadcast(QStringLiteral("notifyParticipantStatusChanged"),
                     {AmfJson::text(QJsonArray{s.record})});
}

ScriptedParticipantsArea::Scripted *ScriptedParticipantsArea::find(const QString &name)
{
    for (Scripted &s : m_scripted) {
        if (s.record.value(QStringLiteral("clientId")).toString() == name ||
            s.record.value(QStringLiteral("completeUserName")).toString() == name)
            return &s;
    }
    return nullptr;
}

bool ScriptedParticipantsArea::apply(const Control &control, QString *error)
{
    switch (control.kind) {
    case Control::Kind::Invoke:
        room().broadcast(control.method, control.texts);
        return true;
    case Control::Kind::Join: {
        if (Scripted *known = find(control.name)) {
            if (known->present) {
                *error = QStringLiteral("join: %1 is in the room already").arg(control.name);
                return false;
            }
            join(static_cast<int>(known - m_scripted.data()));
            return true;
        }
        Scripted s;
        s.record = makeRecord(control.name, control.teacher,
                              QStringLiteral("scripted-%1").arg(m_scripted.size() + 1), {});
        s.scheduled = true;
        m_scripted << s;
        join(static_cast<int>(m_scripted.size() - 1));
        return true;
    }
    case Control::Kind::Leave:
    case Control::Kind::Raise: {
        Scripted *s = find(control.name);
        if (!s || !s->present) {
            *error = QStringLiteral("no scripted participant %1 in the room").arg(control.name);
            return false;
        }
        const int index = static_cast<int>(s - m_scripted.data());
        if (control.kind == Control::Kind::Leave)
            leave(index);
        else
            changeStatus(index, {{kRaisingHand, control.raised}});
        return true;
    }
    }
    return false;
}

} // namespace vz
