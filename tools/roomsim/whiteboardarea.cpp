#include "whiteboardarea.h"

#include "roomsim/amfjson.h"
#include "roomsim/documentsarea.h"
#include "roomsim/simclient.h"
#include "roomsim/simroom.h"

namespace vz {

namespace {

// A list as an object keyed by its index texts.
QJsonObject keyedByIndex(const QJsonArray &list)
{
    QJsonObject out;
    for (qsizetype i = 0; i < list.size(); ++i)
        out.insert(QString::number(i), list.at(i));
    return out;
}

// AMF dates as milliseconds, the rest as the journal's JSON picture.
QJsonValue plainJson(const amf::Value &value)
{
    if (value.isDate())
        return value.dateMs();
    if (value.isStrictArray()) {
        QJsonArray out;
        for (const amf::Value &item : value.list())
            out.append(plainJson(item));
        return out;
    }
    return AmfJson::toJson(value);
}

} // namespace

WhiteboardArea::WhiteboardArea(SimRoom &room) : RoomArea(room)
{
    for (const char *id :
         {"_whiteboard", "_whiteboard_two", "_whiteboard_three", "_whiteboard_four"})
        m_boards.append(Board{QString::fromLatin1(id), {}, {}, {}});
    const QJsonArray initial = room.definition().raw.value(QStringLiteral("whiteboards")).toArray();
    for (const QJsonValue &entry : initial) {
        const QJsonObject o = entry.toObject();
        if (Board *b = board(o.value(QStringLiteral("id")).toString())) {
            b->commands = o.value(QStringLiteral("commands")).toArray();
            b->currentDocument = o.value(QStringLiteral("currentDocument"));
            b->currentVideo = o.value(QStringLiteral("currentVideo"));
        }
    }

    addCall(QStringLiteral("whiteboard.sendVars"),
            [this](SimClient &c, const Call &call) { return sendVars(c, call); });
    addCall(QStringLiteral("whiteboard.changeCurrentWhiteboard"),
            [this](SimClient &c, const Call &call) {
                const QString id = call.args.empty() ? QString() : call.args[0].toString();
                if (!c.isEntered() || !board(id))
                    return CallAnswer::result();
                m_current = id;
                this->room().broadcast(QStringLiteral("notifyNewWhiteboardSelected"),
                                       {AmfJson::text(id)}, &c);
                return CallAnswer::result();
            });
    // A video of the library on the current board: kept for the whiteboard status and told
    // to the others (the sender shows its own choice at once).
    addCall(QStringLiteral("whiteboard.loadVideo"),
            [this](SimClient &c, const Call &call) { return loadVideo(c, call); });
    const std::pair<const char *, const char *> videoCalls[] = {
        {"whiteboard.playVideo", "notifyVideoPlayed"},
        {"whiteboard.pauseVideo", "notifyVideoPaused"},
        {"whiteboard.trackVideo", "notifyVideoTracked"},
        {"whiteboard.muteVideo", "notifyVideoMuted"},
    };
    for (const auto &[method, callback] : videoCalls) {
        const QString name = QString::fromLatin1(callback);
        addCall(QString::fromLatin1(method),
                [this, name](SimClient &c, const Call &call) { return relay(c, call, name); });
    }
}

void WhiteboardArea::entering(SimClient &client)
{
    client.invoke(QStringLiteral("notifyWhiteboardsStatus"), {AmfJson::text(status())});
}

void WhiteboardArea::showDocument(const QString &key)
{
    // Clients clear the board when content is placed: a later replay must not meet the strokes
    // (or a "clear") stored before it.
    if (Board *b = board(m_current)) {
        b->currentDocument = QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("page"), 1}};
        b->commands = QJsonArray();
    }
}

void WhiteboardArea::turnPage(int page)
{
    Board *b = board(m_current);
    if (!b || !b->currentDocument.isObject())
        return;
    QJsonObject document = b->currentDocument.toObject();
    document.insert(QStringLiteral("page"), page);
    b->currentDocument = document;
    b->commands = QJsonArray();
}

QJsonArray WhiteboardArea::wireCommand(const amf::Value &envelope)
{
    QJsonArray out = plainJson(envelope).toArray();
    const QJsonArray parameters = out.at(3).toArray();
    if (out.size() < 4 || !out.at(3).isArray())
        return out;
    if (out.at(2).toString() == QLatin1String("draw") &&
        parameters.at(0).toString() == QLatin1String("paint") && parameters.at(1).isArray()) {
        QJsonArray segments;
        for (const QJsonValue &segment : parameters.at(1).toArray())
            segments.append(segment.isArray() ? QJsonValue(keyedByIndex(segment.toArray()))
                                              : segment);
        QJsonArray stroke = parameters;
        stroke[1] = keyedByIndex(segments);
        out[3] = keyedByIndex(stroke);
    } else {
        out[3] = keyedByIndex(parameters);
    }
    return out;
}

CallAnswer WhiteboardArea::sendVars(SimClient &caller, const Call &call)
{
    if (!caller.isEntered() || call.args.empty() || !call.args[0].isStrictArray() ||
        call.args[0].size() != 4 || !call.args[0].at(2).isString())
        return CallAnswer::result();
    const QJsonArray command = wireCommand(call.args[0]);
    if (Board *b = board(m_current)) {
        const QString action = command.at(2).toString();
        if (action == QLatin1String("clear") || action == QLatin1String("clearStrokes"))
            b->commands = QJsonArray();
        else
            b->commands.append(command);
    }
    room().broadcast(QStringLiteral("sendVarsToWhiteboard"), {AmfJson::text(command)}, &caller);
    return CallAnswer::result();
}

CallAnswer WhiteboardArea::relay(SimClient &caller, const Call &call, const QString &callback)
{
    if (!caller.isEntered() || call.args.size() < 2 || !board(call.args[1].toString()))
        return CallAnswer::result();
    room().broadcast(
        callback,
        {AmfJson::text(AmfJson::toJson(call.args[0])), AmfJson::text(call.args[1].toString())},
        &caller);
    return CallAnswer::result();
}

CallAnswer WhiteboardArea::loadVideo(SimClient &caller, const Call &call)
{
    const QString key = call.args.empty() ? QString() : call.args[0].toString();
    const double position =
        call.args.size() > 1 && call.args[1].isNumeric() ? call.args[1].toNumber() : 0;
    QString url;
    if (const auto *documents = room().area<DocumentsArea>())
        for (const QJsonValue &d : documents->documents())
            if (d.toObject().value(QStringLiteral("key")).toString() == key)
                url = d.toObject().value(QStringLiteral("url")).toString();
    Board *b = board(m_current);
    if (!caller.isEntered() || url.isEmpty() || !b)
        return CallAnswer::result();
    b->currentVideo = QJsonObject{{QStringLiteral("url"), url},
                                  {QStringLiteral("currentTime"), position},
                                  {QStringLiteral("playing"), false},
                                  {QStringLiteral("mutted"), false},
                                  {QStringLiteral("key"), key}};
    room().broadcast(QStringLiteral("notifyVideoLoaded"),
                     {AmfJson::text(QJsonArray{url, position, key})}, &caller);
    return CallAnswer::result();
}

WhiteboardArea::Board *WhiteboardArea::board(const QString &id)
{
    for (Board &b : m_boards) {
        if (b.id == id)
            return &b;
    }
    return nullptr;
}

QJsonObject WhiteboardArea::status() const
{
    QJsonArray content;
    for (const Board &b : m_boards) {
        QJsonObject entry{{QStringLiteral("id"), b.id}, {QStringLiteral("commands"), b.commands}};
        if (!b.currentDocument.isNull() && !b.currentDocument.isUndefined())
            entry.insert(QStringLiteral("currentDocument"), b.currentDocument);
        if (!b.currentVideo.isNull() && !b.currentVideo.isUndefined())
            entry.insert(QStringLiteral("currentVideo"), b.currentVideo);
        content.append(entry);
    }
    return QJsonObject{{QStringLiteral("currentWhiteboardId"), m_current},
                       {QStringLiteral("whiteboardsContent"), content}};
}

} // namespace vz
