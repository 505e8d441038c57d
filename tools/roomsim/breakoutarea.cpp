#include "breakoutarea.h"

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
    const QList<SimClient *> clients = room().clients();
    if (clients.size() < qMax(1, m_session.value(QStringLiteral("afterEntries")).toInt(2)))
        return;
    m_started = true;
    const int rooms = qBound(1, m_session.value(QStringLiteral("rooms")).toInt(2), 64);
    QList<QJsonArray> members(rooms);
    for (qsizetype i = 0; i < clients.size(); ++i)
        members[i % rooms].append(clients[i]->clientId());
    QJsonObject perRoom;
    for (int r = 0; r < rooms; ++r)
        perRoom.insert(QString::number(r), members[r]);
    const QString distribution = AmfJson::text(QJsonArray{QJsonArray(), perRoom});
    const QJsonValue permissions = m_session.value(QStringLiteral("permissions"));
    const QString start = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    for (qsizetype i = 0; i < clients.size(); ++i) {
        clients[i]->invoke(
            QStringLiteral("notifyBreakoutRoomsSessionStarted"),
            {distribution, AmfJson::text(rooms), AmfJson::text(int(i % rooms)),
             AmfJson::text(m_session.value(QStringLiteral("replicateWhiteboards")).toBool(true)),
             AmfJson::text(false), AmfJson::text(QStringLiteral("_whiteboard")),
             AmfJson::text(permissions.isObject() ? permissions : QJsonObject()),
             AmfJson::text(m_session.value(QStringLiteral("maxUsersWithAudio")).toInt(1)),
             AmfJson::text(start)});
    }
}

} // namespace vz
