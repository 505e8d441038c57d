/*
 * Holds the contents of four boards on the server and passes each change on to the other clients.
 * Calls registered in the constructor arrive with AMF arguments, are checked, change the board
 * named by m_current where they carry content, and are broadcast to all but the caller. Drawing
 * commands from a client and strokes made on the server take the same path: wireCommand gives them
 * their keyed form, then apply stores and sends them. A client that enters gets the whole stored
 * state at once, so what is stored must replay to what the others already see.
 */
#include "whiteboardarea.h"

#include "roomsim/amfjson.h"
#include "roomsim/documentsarea.h"
#include "roomsim/simclient.h"
#include "roomsim/simroom.h"

#include "platform/time/timer.h"

#include <algorithm>
#include <cmath>

namespace vz {

namespace {

// A list as an object keyed by its index texts.
QJsonObject keyedByIndex(const QJsonArray &list)
{
    // QJsonObject sorts its keys as text, so "10" comes before "2": readers must look elements up
    // by index text and not rely on iteration order.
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
    // Lists are walked here so that a date inside one, such as the second element of a command,
    // also becomes a number. A date inside an object is left to AmfJson::toJson.
    if (value.isStrictArray()) {
        QJsonArray out;
        for (const amf::Value &item : value.list())
            out.append(plainJson(item));
        return out;
    }
    return AmfJson::toJson(value);
}

// The counter of a "draw" command's stroke, the sixth element from the end of its list (a list,
// or an object keyed by index texts); -1 when it has none.
int strokeCounter(const QJsonArray &command)
{
    if (command.size() < 4 || command.at(2).toString() != QLatin1String("draw"))
        return -1;
    // Counting from the end, the 11 elements made by paintParameters give 11 - 6 = 5, the
    // counter's place. In the keyed form the same element is under "5". Both forms are handled
    // because stored commands are keyed while the room file may hold plain lists.
    QJsonValue counter;
    if (command.at(3).isArray()) {
        const QJsonArray stroke = command.at(3).toArray();
        counter = stroke.size() >= 6 ? stroke.at(stroke.size() - 6) : QJsonValue();
    } else {
        const QJsonObject stroke = command.at(3).toObject();
        counter =
            stroke.size() >= 6 ? stroke.value(QString::number(stroke.size() - 6)) : QJsonValue();
    }
    return counter.isDouble() ? int(counter.toDouble()) : -1;
}

} // namespace

WhiteboardArea::WhiteboardArea(SimRoom &room) : RoomArea(room)
{
    // The list is filled only here, which keeps the pointers handed out by board() valid. The
    // first id is also the initial value of m_current.
    for (const char *id :
         {"_whiteboard", "_whiteboard_two", "_whiteboard_three", "_whiteboard_four"})
        m_boards.append(Board{QString::fromLatin1(id), {}, {}, {}});
    const QJsonArray initial = room.definition().raw.value(QStringLiteral("whiteboards")).toArray();
    for (const QJsonValue &entry : initial) {
        const QJsonObject o = entry.toObject();
        // Entries with an unknown id are skipped. A key missing from an entry leaves an undefined
        // value, not null, which is why status() tests for both.
        if (Board *b = board(o.value(QStringLiteral("id")).toString())) {
            b->commands = o.value(QStringLiteral("commands")).toArray();
            b->currentDocument = o.value(QStringLiteral("currentDocument"));
            b->currentVideo = o.value(QStringLiteral("currentVideo"));
            // Numbering continues after the loaded strokes: counters 3 and 7 give 8. A command
            // without a counter yields -1 + 1 = 0 and changes nothing.
            for (const QJsonValue &c : std::as_const(b->commands))
                m_nextCounter = std::max(m_nextCounter, strokeCounter(c.toArray()) + 1);
        }
    }

    addCall(QStringLiteral("whiteboard.sendVars"),
            [this](SimClient &c, const Call &call) { return sendVars(c, call); });
    addCall(QStringLiteral("whiteboard.changeCurrentWhiteboard"),
            [this](SimClient &c, const Call &call) {
                const QString id = call.args.empty() ? QString() : call.args[0].toString();
                // An unknown id is ignored, so m_current names an existing board at all times. The
                // caller gets the same empty result either way.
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
        // Captured by value, since the handler runs long after this loop has ended.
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
        // Only the stored state changes here; this method sends nothing to the clients.
        b->currentDocument = QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("page"), 1}};
        b->currentVideo = QJsonValue(QJsonValue::Null);
        b->commands = QJsonArray();
    }
}

void WhiteboardArea::turnPage(int page)
{
    Board *b = board(m_current);
    if (!b || !b->currentDocument.isObject())
        return;
    // toObject() gives a copy, so the changed document has to be written back to the board.
    QJsonObject document = b->currentDocument.toObject();
    document.insert(QStringLiteral("page"), page);
    b->currentDocument = document;
    b->commands = QJsonArray();
}

QJsonArray WhiteboardArea::wireCommand(const amf::Value &envelope)
{
    return wireCommand(plainJson(envelope).toArray());
}

QJsonArray WhiteboardArea::wireCommand(QJsonArray out)
{
    // Parameters that are not a list, such as an object already keyed, pass through unchanged.
    if (out.size() < 4 || !out.at(3).isArray())
        return out;
    const QJsonArray parameters = out.at(3).toArray();
    // Only freehand strokes are keyed at three levels: ["paint", [["point", 1, 2, 3, 4]], ...]
    // becomes {"0": "paint", "1": {"0": {"0": "point", "1": 1, ...}}, ...}. Other parameters are
    // keyed at the outer level alone.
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

QJsonArray WhiteboardArea::paintParameters(const QList<QPointF> &points, int colour, int weight,
                                           int counter)
{
    QList<QPointF> p = points;
    if (p.isEmpty())
        return {};
    // Repeating the last point makes the final segment zero length and lets the loop below, which
    // stops one short of the end, still take every original point into the bounding box. Three
    // points thus give three segments.
    p.append(p.last());
    // Halves round upwards for both signs: 2.5 gives 3 and -2.5 gives -2, where std::round would
    // give -3.
    const auto r = [](double v) { return int(std::floor(v + 0.5)); };
    QJsonArray segments;
    double minX = p[0].x(), maxX = minX, minY = p[0].y(), maxY = minY;
    for (qsizetype i = 0; i + 1 < p.size(); ++i) {
        segments.append(QJsonArray{QStringLiteral("point"), r(p[i].x()), r(p[i].y()),
                                   r(p[i + 1].x()), r(p[i + 1].y())});
        minX = std::min(minX, p[i].x());
        maxX = std::max(maxX, p[i].x());
        minY = std::min(minY, p[i].y());
        maxY = std::max(maxY, p[i].y());
    }
    // The order is fixed: strokeCounter finds the counter as the sixth element from the end, so
    // adding or removing an element after it would break the numbering.
    return QJsonArray{QStringLiteral("paint"),
                      segments,
                      0,
                      weight,
                      colour,
                      counter,
                      r(minX),
                      r(minY),
                      r(maxX - minX),
                      r(maxY - minY),
                      QStringLiteral("paint") + QString::number(counter)};
}

void WhiteboardArea::drawStroke(const QList<QPointF> &points, int colour, int weight)
{
    if (points.size() < 2)
        return;
    // m_nextCounter is not advanced here; apply reads the counter back from the command and moves
    // it on. With nullptr no client is left out, as none has drawn the stroke itself.
    apply(wireCommand(QJsonArray{QStringLiteral("whiteboard"), double(Timer::epochMs()),
                                 QStringLiteral("draw"),
                                 paintParameters(points, colour, weight, m_nextCounter)}),
          nullptr);
}

CallAnswer WhiteboardArea::sendVars(SimClient &caller, const Call &call)
{
    // The size is tested before element 2 is read. A command that fails any test is neither stored
    // nor relayed, yet is answered like a good one.
    if (!caller.isEntered() || call.args.empty() || !call.args[0].isStrictArray() ||
        call.args[0].size() != 4 || !call.args[0].at(2).isString())
        return CallAnswer::result();
    apply(wireCommand(call.args[0]), &caller);
    return CallAnswer::result();
}

void WhiteboardArea::apply(const QJsonArray &command, const SimClient *except)
{
    if (Board *b = board(m_current)) {
        const QString action = command.at(2).toString();
        // The clearing command itself is not stored, so a client entering later starts from an
        // empty list.
        if (action == QLatin1String("clear") || action == QLatin1String("clearStrokes"))
            b->commands = QJsonArray();
        else
            b->commands.append(command);
        // A "clear" empties the clients' board, content and all.
        if (action == QLatin1String("clear")) {
            b->currentDocument = QJsonValue(QJsonValue::Null);
            b->currentVideo = QJsonValue(QJsonValue::Null);
        }
        // Clearing does not reset the counter. A stroke carrying 5 makes the next one at least 6,
        // while a late stroke with a lower number never moves it back.
        m_nextCounter = std::max(m_nextCounter, strokeCounter(command) + 1);
    }
    room().broadcast(QStringLiteral("sendVarsToWhiteboard"), {AmfJson::text(command)}, except);
}

CallAnswer WhiteboardArea::relay(SimClient &caller, const Call &call, const QString &callback)
{
    // The second argument must name one of the boards, but it need not be the current one.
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
    // The address comes from the room's documents, looked up by key, and not from the caller. It
    // stays empty when there is no documents area or no match, and the call then changes nothing.
    // If several documents share the key, the last one wins.
    QString url;
    if (const auto *documents = room().area<DocumentsArea>())
        for (const QJsonValue &d : documents->documents())
            if (d.toObject().value(QStringLiteral("key")).toString() == key)
                url = d.toObject().value(QStringLiteral("url")).toString();
    Board *b = board(m_current);
    if (!caller.isEntered() || url.isEmpty() || !b)
        return CallAnswer::result();
    // The video takes the board's place of any document, and the strokes go with what was there.
    b->currentDocument = QJsonValue(QJsonValue::Null);
    b->commands = QJsonArray();
    // This object is what entering clients receive through status(), while those present get the
    // shorter list of address, position and key below.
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
    // Returns a pointer into m_boards so that callers can change the board in place; they must
    // test it for null.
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
        // An absent document or video is left out of the entry instead of being sent as null,
        // whereas id and commands are there even for an empty board.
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
