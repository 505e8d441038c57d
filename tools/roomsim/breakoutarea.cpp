#include "breakoutarea.h"

#include "platform/time/timer.h"
#include "roomsim/amfjson.h"
#include "roomsim/simclient.h"
#include "roomsim/simroom.h"

#include <QDateTime>
#include <QJsonArray>

namespace vz {

BreakoutArea::BreakoutArea(SimRoom &room) : RoomArea(room)
{
    m_session = room.definition().raw.value(QStringLiteral("breakout")).toObject();
}

void BreakoutArea::entered(SimClient &)
{
    if (m_session.isEmpty() || m_started)
        return;
    if (room().clients().size() < qMax(1, m_session.value(QStringLiteral("afterEntries")).toInt(2)))
        return;
    start(nullptr);
}

void BreakoutArea::entering(SimClient &client)
{
    if (!m_running)
        return;
    // A late comer stays in the main room; the session's lists are those of its start.
    client.invoke(QStringLiteral("notifyBreakoutRoomsSessionStarted"),
                  startArguments(QJsonArray{QJsonArray{client.clientId()}, QJsonArray()},
                                 qBound(1, m_session.value(QStringLiteral("rooms")).toInt(2), 64),
                                 -1));
}

QStringList BreakoutArea::startArguments(const QJsonValue &distribution, int rooms,
                                         int roomId) const
{
    const QJsonValue permissions = m_session.value(QStringLiteral("permissions"));
    const QString start = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    return {AmfJson::text(distribution),
            AmfJson::text(rooms),
            AmfJson::text(roomId),
            AmfJson::text(m_session.value(QStringLiteral("replicateWhiteboards")).toBool(true)),
            AmfJson::text(
                m_session.value(QStringLiteral("replicateCurrentWhiteboardOnly")).toBool(false)),
            AmfJson::text(m_session.value(QStringLiteral("currentWhiteboardId"))
                              .toString(QStringLiteral("_whiteboard"))),
            AmfJson::text(permissions.isObject() ? permissions : QJsonObject()),
            AmfJson::text(m_session.value(QStringLiteral("maxUsersWithAudio")).toInt(1)),
            AmfJson::text(start)};
}

bool BreakoutArea::start(QString *error)
{
    if (m_running) {
        if (error)
            *error = QStringLiteral("a breakout session runs already");
        return false;
    }
    m_started = true;
    m_running = true;
    const QList<SimClient *> clients = room().clients();
    const int rooms = qBound(1, m_session.value(QStringLiteral("rooms")).toInt(2), 64);
    QList<QJsonArray> members(rooms);
    for (qsizetype i = 0; i < clients.size(); ++i)
        members[i % rooms].append(clients[i]->clientId());
    QJsonValue perRoom;
    if (m_session.value(QStringLiteral("distributionAs")).toString() == QLatin1String("list")) {
        QJsonArray list;
        for (const QJsonArray &ids : members)
            list.append(ids);
        perRoom = list;
    } else {
        QJsonObject keyed;
        for (int r = 0; r < rooms; ++r)
            keyed.insert(QString::number(r), members[r]);
        perRoom = keyed;
    }
    const QJsonArray distribution{QJsonArray(), perRoom};
    for (qsizetype i = 0; i < clients.size(); ++i)
        clients[i]->invoke(QStringLiteral("notifyBreakoutRoomsSessionStarted"),
                           startArguments(distribution, rooms, int(i % rooms)));
    const int stopAfter = m_session.value(QStringLiteral("stopAfterMs")).toInt(-1);
    if (stopAfter >= 0) {
        const int session = ++m_sessions;
        Timer::callLater(stopAfter, &m_context, [this, session] {
            if (m_running && session == m_sessions)
                stop(nullptr);
        });
    }
    return true;
}

bool BreakoutArea::stop(QString *error)
{
    if (!m_running) {
        if (error)
            *error = QStringLiteral("no breakout session runs");
        return false;
    }
    m_running = false;
    const QJsonValue permissions = m_session.value(QStringLiteral("stopPermissions"));
    room().broadcast(
        QStringLiteral("notifyBreakoutRoomsSessionStopped"),
        {AmfJson::text(permissions.isObject() ? permissions : QJsonObject()),
         AmfJson::text(m_session.value(QStringLiteral("maxUsersWithAudio")).toInt(1))});
    return true;
}

} // namespace vz
