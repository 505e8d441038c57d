#include "roomserver.h"

#include "roomsim/journal.h"
#include "roomsim/simclient.h"
#include "roomsim/simroom.h"

namespace vz {

RoomServer::RoomServer(const QList<RoomDefinition> &rooms, Journal *journal, QObject *parent)
    : QObject(parent), m_journal(journal)
{
    QList<JoinService::Room> joinRooms;
    for (const RoomDefinition &definition : rooms) {
        m_rooms << new SimRoom(definition, *this, this);
        joinRooms << definition.joinRoom();
    }
    m_join.setRooms(joinRooms);
    if (m_journal)
        m_join.setJournal([this](const QJsonObject &entry) { m_journal->write(entry); });
    if (m_journal) {
        m_media.setJournal([this](const QJsonObject &entry) { m_journal->write(entry); });
        m_pages.setJournal([this](const QJsonObject &entry) { m_journal->write(entry); });
    }
    m_pages.setCredentials([this](const QString &sessionKey, const QString &token) {
        return isClientCredentials(sessionKey, token);
    });
    m_join.setRequestHandler([this](QTcpSocket *socket, const QByteArray &head) {
        return m_media.serve(socket, head) || m_pages.serve(socket, head);
    });
    connect(&m_rtmp, &rtmp::RtmpServer::newSession, this,
            [this](rtmp::RtmpServerSession *s) { adopt(s, QStringLiteral("rtmp")); });
    connect(&m_rtmpt, &rtmp::RtmptServer::newSession, this,
            [this](rtmp::RtmpServerSession *s) { adopt(s, QStringLiteral("rtmpt")); });
}

RoomServer::~RoomServer()
{
    shutdown();
}

bool RoomServer::listen(const QHostAddress &address, quint16 rtmpPort, quint16 rtmptPort,
                        quint16 httpPort, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        shutdown();
        return false;
    };
    if (!address.isLoopback())
        return fail(address.toString() + QStringLiteral(" is not a loopback address"));
    m_address = address;
    if (!m_rtmp.listen(address, rtmpPort))
        return fail(QStringLiteral("RTMP on port %1: %2").arg(rtmpPort).arg(m_rtmp.errorString()));
    if (!m_rtmpt.listen(address, rtmptPort))
        return fail(
            QStringLiteral("RTMPT on port %1: %2").arg(rtmptPort).arg(m_rtmpt.errorString()));
    if (!m_join.listen(address, httpPort))
        return fail(QStringLiteral("the join service on port %1 could not listen").arg(httpPort));
    m_join.setMediaServerHost(address.toString());
    return true;
}

void RoomServer::shutdown()
{
    for (SimRoom *room : std::as_const(m_rooms)) {
        for (SimClient *client : room->findChildren<SimClient *>(Qt::FindDirectChildrenOnly))
            client->drop(QStringLiteral("server stopped"));
    }
    for (SimClient *client : findChildren<SimClient *>(Qt::FindDirectChildrenOnly))
        client->drop(QStringLiteral("server stopped"));
    m_rtmp.close();
    m_rtmpt.close();
    m_join.close();
}

QString RoomServer::httpOrigin() const
{
    if (!m_join.isListening())
        return {};
    const QString host = m_address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + m_address.toString() + QLatin1Char(']')
                             : m_address.toString();
    return QStringLiteral("http://%1:%2").arg(host).arg(m_join.port());
}

bool RoomServer::isClientCredentials(const QString &sessionKey, const QString &token) const
{
    // Only a client that entered a room was told its pair (in its user record).
    for (const SimRoom *room : m_rooms) {
        for (const SimClient *client : room->clients()) {
            if (client->isOpen() && client->sessionKey() == sessionKey &&
                client->securityToken() == token)
                return true;
        }
    }
    return false;
}

QString RoomServer::launchLink(const SimRoom &room) const
{
    return room.definition().launchLink(m_address.toString());
}

QString RoomServer::link(const SimRoom &room) const
{
    return room.definition().link;
}

void RoomServer::adopt(rtmp::RtmpServerSession *session, const QString &transport)
{
    auto *client = new SimClient(m_nextClient++, session, transport, m_journal, this);
    connect(client, &SimClient::connectRequested, this, &RoomServer::route);
}

void RoomServer::route(SimClient *client)
{
    // The application as the client wrote it, without a trailing "/".
    QString app = client->request().app;
    while (app.endsWith(QLatin1Char('/')))
        app.chop(1);
    SimRoom *found = nullptr;
    for (SimRoom *room : std::as_const(m_rooms)) {
        if (room->definition().path() == app)
            found = room;
    }
    // A plain player splits an address into an application and a stream name
    // of its own choosing (ffprobe takes two segments, rtmpdump three): the
    // first segments of one room's path name that room.
    if (!found && client->isPlayer() && !app.isEmpty()) {
        int candidates = 0;
        for (SimRoom *room : std::as_const(m_rooms)) {
            if (room->definition().path().startsWith(app + QLatin1Char('/'))) {
                found = room;
                ++candidates;
            }
        }
        if (candidates != 1)
            found = nullptr;
    }
    if (found) {
        found->connectRequested(client);
        return;
    }
    amf::Value info = amf::Value::object();
    info.set(QStringLiteral("level"), QStringLiteral("error"));
    info.set(QStringLiteral("code"), QStringLiteral("NetConnection.Connect.Rejected"));
    info.set(QStringLiteral("description"), QStringLiteral("No room has this address."));
    info.set(QStringLiteral("application"), UNKNOWN_ROOM_REASON);
    client->reject(info);
}

} // namespace vz
