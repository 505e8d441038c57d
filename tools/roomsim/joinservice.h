#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QImage;
class QTcpServer;
class QTcpSocket;

namespace vz {

// The join web service of the local room server: a small HTTP/1.1 server on a
// loopback address that answers the two join requests with XML built from its
// rooms, and serves a generated logo and wallpaper.
//
//   GET <base>/GetVirtualRoomInfoByLink?link=<typed link>
//   GET <base>/GetVirtualRoomInfoByEventId?eventId=<key>&participantCode=<code>
//   GET /images/logo.png, GET /images/wallpaper.png
//
// <base> is "/OstrelService.svc"; one or two "/" may stand before the method.
// Every request is journalled as {"kind":"http","target":...,"status":...}.
class JoinService : public QObject {
    Q_OBJECT
public:
    static constexpr const char *SERVICE_PATH = "/OstrelService.svc";
    static constexpr const char *LOGO_PATH = "/images/logo.png";
    static constexpr const char *WALLPAPER_PATH = "/images/wallpaper.png";
    static constexpr const char *ANSWER_NAMESPACE = "http://schemas.vantrelzym.example/join";
    static constexpr qsizetype MAX_REQUEST_HEAD_BYTES = 16 * 1024;

    enum class RoomState { Open, NotStarted, Finished, Cancelled, Expired };

    struct Room {
        // The link a user types; matched after trimming blanks.
        QString link;
        QString eventKey;
        // The participant token of the room: given in the link answer when no
        // access code is asked, accepted by event id, carried by launch links.
        QString participantCode;
        // When not empty, the link answer asks for it and the request by event
        // id accepts it (or the participant token).
        QString accessCode;
        RoomState state = RoomState::Open;
        QString title;
        QString organizedBy;
        QString date;
        QString startHour;
        QString endHour;
        QString timezone;
        // As the service sends it, e.g. "es-AR".
        QString language = QStringLiteral("en-US");
        QString appName = QStringLiteral("zym");
        QString externalSystem;
        QString institution;
        bool logo = true;
        bool wallpaper = true;
    };

    struct Response {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
    };

    using Journal = std::function<void(const QJsonObject &)>;

    explicit JoinService(QObject *parent = nullptr);
    ~JoinService() override;

    void setRooms(const QList<Room> &rooms) { m_rooms = rooms; }
    void addRoom(const Room &room) { m_rooms << room; }
    const QList<Room> &rooms() const { return m_rooms; }

    // The media server's host sent in a by-event-id answer (its RTMP side).
    void setMediaServerHost(const QString &host) { m_mediaServerHost = host; }
    const QString &mediaServerHost() const { return m_mediaServerHost; }

    void setJournal(Journal journal) { m_journal = std::move(journal); }
    // Asked first for every request (its head without the blank line); a handler that returns
    // true has answered on the socket itself, which closes when the handler is done.
    using RequestHandler = std::function<bool(QTcpSocket *, const QByteArray &)>;
    void setRequestHandler(RequestHandler handler) { m_requestHandler = std::move(handler); }

    // Listens on a loopback address (any other is refused); port 0 picks a free one.
    bool listen(const QHostAddress &address, quint16 port = 0);
    void close();
    bool isListening() const;
    QHostAddress address() const;
    quint16 port() const;

    // "http://<address>:<port>/OstrelService.svc/", the client's base address.
    QString baseAddress() const;
    // Where the images are served ("" until listening, unless set).
    QString logoUrl() const;
    QString wallpaperUrl() const;
    // The address the answers name for the images; set by listen().
    void setPublicOrigin(const QString &origin) { m_origin = origin; }

    // The answer to one request, without the network.
    Response handle(const QByteArray &method, const QByteArray &target) const;

    // The generated images, as PNG.
    static QByteArray logoPng();
    // Any image as PNG bytes.
    static QByteArray png(const QImage &image);
    static QByteArray wallpaperPng();

private:
    struct Connection {
        QByteArray head;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const QByteArray &target, const Response &response);

    Response linkAnswer(const QString &link) const;
    Response eventIdAnswer(const QString &eventId, const QString &participantCode) const;

    QList<Room> m_rooms;
    QString m_mediaServerHost = QStringLiteral("127.0.0.1");
    QString m_origin;
    Journal m_journal;
    RequestHandler m_requestHandler;
    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, Connection> m_connections;
};

} // namespace vz
