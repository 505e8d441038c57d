#include "joinservice.h"

#include <QBuffer>
#include <QImage>
#include <QLoggingCategory>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QXmlStreamWriter>

#include <cmath>

namespace vz {

Q_LOGGING_CATEGORY(lcRoomsimHttp, "vz.roomsim.http")

namespace {

const char *reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Error";
    }
}

JoinService::Response textResponse(int status, const QByteArray &text)
{
    return {status, "text/plain; charset=utf-8", text + '\n'};
}

const char *flag(bool value)
{
    return value ? "true" : "false";
}

// Writes one answer document: a root in the answer namespace whose children
// are the given elements, in order.
class AnswerWriter {
public:
    AnswerWriter() : m_writer(&m_body)
    {
        m_writer.setAutoFormatting(true);
        m_writer.writeStartDocument();
        m_writer.writeDefaultNamespace(QString::fromLatin1(JoinService::ANSWER_NAMESPACE));
        m_writer.writeStartElement(QString::fromLatin1(JoinService::ANSWER_NAMESPACE),
                                   QStringLiteral("VirtualRoomInfo"));
    }
    void add(const char *name, const QString &text)
    {
        m_writer.writeTextElement(QString::fromLatin1(JoinService::ANSWER_NAMESPACE),
                                  QString::fromLatin1(name), text);
    }
    void add(const char *name, const char *text) { add(name, QString::fromLatin1(text)); }
    JoinService::Response finish()
    {
        m_writer.writeEndElement();
        m_writer.writeEndDocument();
        return {200, "text/xml; charset=utf-8", m_body};
    }

private:
    QByteArray m_body;
    QXmlStreamWriter m_writer;
};

void addRoomElements(AnswerWriter &out, const JoinService::Room &room, const QString &origin)
{
    using State = JoinService::RoomState;
    out.add("IsValidRoom", "true");
    out.add("Title", room.title);
    out.add("OrganizedBy", room.organizedBy);
    out.add("Date", room.date);
    out.add("StartHour", room.startHour);
    out.add("EndHour", room.endHour);
    out.add("Timezone", room.timezone);
    out.add("SubscriptionExpired", flag(room.state == State::Expired));
    out.add("MeetingFinished", flag(room.state == State::Finished));
    out.add("MeetingCanceled", flag(room.state == State::Cancelled));
    out.add("MeetingNotStarted", flag(room.state == State::NotStarted));
    out.add("Language", room.language);
    out.add("EventKey", room.eventKey);
    out.add("institutionLogoURL", room.logo && !origin.isEmpty()
                                      ? origin + QLatin1String(JoinService::LOGO_PATH)
                                      : QString());
    out.add("wallpaperURL", room.wallpaper && !origin.isEmpty()
                                ? origin + QLatin1String(JoinService::WALLPAPER_PATH)
                                : QString());
}

} // namespace

JoinService::JoinService(QObject *parent) : QObject(parent) {}

JoinService::~JoinService()
{
    close();
}

bool JoinService::listen(const QHostAddress &address, quint16 port)
{
    close();
    if (!address.isLoopback()) {
        qCWarning(lcRoomsimHttp, "refusing to listen on %s: not a loopback address",
                  qPrintable(address.toString()));
        return false;
    }
    m_server = new QTcpServer(this);
    if (!m_server->listen(address, port)) {
        qCWarning(lcRoomsimHttp, "cannot listen on %s:%u: %s", qPrintable(address.toString()),
                  unsigned(port), qPrintable(m_server->errorString()));
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QTcpServer::newConnection, this, &JoinService::onNewConnection);
    m_origin = QStringLiteral("http://%1:%2").arg(address.toString()).arg(m_server->serverPort());
    return true;
}

void JoinService::close()
{
    const auto sockets = m_connections.keys();
    m_connections.clear();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
}

bool JoinService::isListening() const
{
    return m_server && m_server->isListening();
}

QHostAddress JoinService::address() const
{
    return m_server ? m_server->serverAddress() : QHostAddress();
}

quint16 JoinService::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QString JoinService::baseAddress() const
{
    return m_origin + QLatin1String(SERVICE_PATH) + QLatin1Char('/');
}

QString JoinService::logoUrl() const
{
    return m_origin.isEmpty() ? QString() : m_origin + QLatin1String(LOGO_PATH);
}

QString JoinService::wallpaperUrl() const
{
    return m_origin.isEmpty() ? QString() : m_origin + QLatin1String(WALLPAPER_PATH);
}

void JoinService::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_connections.insert(socket, Connection{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

void JoinService::onReadyRead(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->head += socket->readAll();
    const qsizetype end = it->head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (it->head.size() > MAX_REQUEST_HEAD_BYTES)
            respond(socket, QByteArray(), textResponse(431, "request head too large"));
        return;
    }
    const QByteArray head = it->head.left(end);
    it->head.clear();
    if (m_requestHandler && m_requestHandler(socket, head)) {
        m_connections.remove(socket);
        socket->disconnect(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        return;
    }
    const QByteArray requestLine =
        head.left(head.indexOf("\r\n") < 0 ? head.size() : head.indexOf("\r\n"));
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3 || !parts.at(2).startsWith("HTTP/1.")) {
        respond(socket, QByteArray(), textResponse(400, "bad request line"));
        return;
    }
    respond(socket, parts.at(1), handle(parts.at(0), parts.at(1)));
}

void JoinService::respond(QTcpSocket *socket, const QByteArray &target, const Response &response)
{
    if (m_journal) {
        m_journal(QJsonObject{{QStringLiteral("kind"), QStringLiteral("http")},
                              {QStringLiteral("target"), QString::fromLatin1(target)},
                              {QStringLiteral("status"), response.status}});
    }
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    out += response.body;
    m_connections.remove(socket);
    socket->disconnect(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(out);
    socket->disconnectFromHost();
}

JoinService::Response JoinService::handle(const QByteArray &method, const QByteArray &target) const
{
    if (method != "GET")
        return textResponse(405, "only GET is served");
    if (!target.startsWith('/'))
        return textResponse(400, "the target must be a path");

    const qsizetype mark = target.indexOf('?');
    const QByteArray path = mark < 0 ? target : target.left(mark);
    const QUrlQuery query(QString::fromLatin1(mark < 0 ? QByteArray() : target.mid(mark + 1)));

    if (path == LOGO_PATH)
        return {200, "image/png", logoPng()};
    if (path == WALLPAPER_PATH)
        return {200, "image/png", wallpaperPng()};

    const QByteArray prefix = QByteArray(SERVICE_PATH) + '/';
    if (!path.startsWith(prefix))
        return textResponse(404, "no such path");
    QByteArray name = path.mid(prefix.size());
    if (name.startsWith('/'))
        name = name.mid(1);

    const auto value = [&query](const char *key) {
        return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    };
    if (name == "GetVirtualRoomInfoByLink")
        return linkAnswer(value("link"));
    if (name == "GetVirtualRoomInfoByEventId")
        return eventIdAnswer(value("eventId"), value("participantCode"));
    return textResponse(404, "no such method");
}

JoinService::Response JoinService::linkAnswer(const QString &link) const
{
    AnswerWriter out;
    const QString typed = link.trimmed();
    for (const Room &room : m_rooms) {
        if (typed.isEmpty() || room.link.trimmed() != typed)
            continue;
        addRoomElements(out, room, m_origin);
        const bool asksCode = !room.accessCode.isEmpty();
        out.add("IsValidParticipantCode", flag(!asksCode));
        out.add("ParticipantCode", asksCode ? QString() : room.participantCode);
        return out.finish();
    }
    out.add("IsValidRoom", "false");
    return out.finish();
}

JoinService::Response JoinService::eventIdAnswer(const QString &eventId,
                                                 const QString &participantCode) const
{
    AnswerWriter out;
    for (const Room &room : m_rooms) {
        if (eventId.isEmpty() || room.eventKey != eventId)
            continue;
        const bool valid = !participantCode.isEmpty() &&
                           (participantCode == room.participantCode ||
                            (!room.accessCode.isEmpty() && participantCode == room.accessCode));
        addRoomElements(out, room, m_origin);
        out.add("IsValidParticipantCode", flag(valid));
        out.add("ParticipantCode", valid ? room.participantCode : QString());
        if (valid && room.state == RoomState::Open) {
            out.add("ZymServerHost", m_mediaServerHost);
            out.add("ZymAppName", room.appName);
            out.add("ExternalSystem", room.externalSystem);
            out.add("Institution", room.institution);
        }
        return out.finish();
    }
    out.add("IsValidRoom", "false");
    out.add("IsValidParticipantCode", "false");
    return out.finish();
}

QByteArray JoinService::png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray JoinService::logoPng()
{
    static const QByteArray bytes = [] {
        // A ring on a transparent square.
        const int size = 128;
        QImage image(size, size, QImage::Format_ARGB32);
        const double centre = (size - 1) / 2.0;
        for (int y = 0; y < size; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < size; ++x) {
                const double dx = x - centre;
                const double dy = y - centre;
                const double r = std::sqrt(dx * dx + dy * dy);
                line[x] = r < 60 && r > 36 ? qRgba(0x1e, 0x88, 0xe5, 0xff)
                          : r <= 24        ? qRgba(0xff, 0xb3, 0x00, 0xff)
                                           : qRgba(0, 0, 0, 0);
            }
        }
        return png(image);
    }();
    return bytes;
}

QByteArray JoinService::wallpaperPng()
{
    static const QByteArray bytes = [] {
        // A diagonal gradient from deep blue to teal.
        const int width = 640;
        const int height = 360;
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const int t = (x * 255 / (width - 1) + y * 255 / (height - 1)) / 2;
                line[x] = qRgb(0x10, 0x20 + t / 3, 0x60 + t / 2);
            }
        }
        return png(image);
    }();
    return bytes;
}

} // namespace vz
