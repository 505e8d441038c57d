#pragma once

#include "platform/rtmp/rtmpserver.h"
#include "platform/rtmp/rtmptserver.h"
#include "roomsim/joinservice.h"
#include "roomsim/mediaservice.h"
#include "roomsim/pageservice.h"
#include "roomsim/roomdefinition.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

namespace vz {

class Journal;
class SimClient;
class SimRoom;

// The local room server: RTMP and RTMPT on a loopback address, the join web
// service beside them, and the rooms. A connect goes to the room whose path
// ("appName/externalSystemKey/instKey/eventKey") is its application; any
// other is rejected with the "application" reason
// "message.error.connectionParamsError". A plain player (a connect without a
// parameter map, such as ffprobe or rtmpdump) may also name a room by the
// first segments of its path, since players split an address into an
// application and a stream name themselves.
class RoomServer : public QObject {
    Q_OBJECT
public:
    static inline const QString UNKNOWN_ROOM_REASON =
        QStringLiteral("message.error.connectionParamsError");

    // `journal` may be null; it must outlive the server.
    RoomServer(const QList<RoomDefinition> &rooms, Journal *journal, QObject *parent = nullptr);
    ~RoomServer() override;

    // Port 0 picks a free one. Refuses any address outside 127.0.0.0/8 and ::1.
    bool listen(const QHostAddress &address, quint16 rtmpPort, quint16 rtmptPort, quint16 httpPort,
                QString *error = nullptr);
    // Ends every connection (journalled) and stops listening.
    void shutdown();

    QHostAddress address() const { return m_address; }
    quint16 rtmpPort() const { return m_rtmp.port(); }
    quint16 rtmptPort() const { return m_rtmpt.port(); }
    quint16 httpPort() const { return m_join.port(); }
    QString joinServiceBase() const { return m_join.baseAddress(); }
    // The media files served on the join service's port.
    MediaService &media() { return m_media; }
    // "http://ADDR:PORT", the origin of the join service, media files and pages ("" before
    // listening); the room file's "{roomsim.http}" stands for it.
    QString httpOrigin() const;
    // Whether this pair of session key and security token is a client's in a room now.
    bool isClientCredentials(const QString &sessionKey, const QString &token) const;
    QString logoUrl() const { return m_join.logoUrl(); }
    QString wallpaperUrl() const { return m_join.wallpaperUrl(); }

    const QList<SimRoom *> &rooms() const { return m_rooms; }
    Journal *journal() const { return m_journal; }
    // The launch link and the typed link of each room, in room order.
    QString launchLink(const SimRoom &room) const;
    QString link(const SimRoom &room) const;

private:
    void adopt(rtmp::RtmpServerSession *session, const QString &transport);
    void route(SimClient *client);

    Journal *m_journal;
    QHostAddress m_address;
    rtmp::RtmpServer m_rtmp;
    rtmp::RtmptServer m_rtmpt;
    JoinService m_join;
    MediaService m_media;
    PageService m_pages;
    QList<SimRoom *> m_rooms;
    int m_nextClient = 1;
};

} // namespace vz
