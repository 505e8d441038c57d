#include "rtmptserver.h"

#include "platform/rtmp/httprequestparser.h"
#include "platform/rtmp/loopbacklisten.h"
#include "platform/rtmp/rtmplogging.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

namespace vz::rtmp {

namespace {
const quint8 kPollSteps[] = {1, 3, 5, 9, 17, 33};

QByteArray reason(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Payload Too Large";
    case 417:
        return "Expectation Failed";
    case 431:
        return "Request Header Fields Too Large";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Error";
    }
}

bool isDecimal(QByteArrayView v)
{
    if (v.isEmpty() || v.size() > 20)
        return false;
    for (char c : v)
        if (c < '0' || c > '9')
            return false;
    return true;
}
} // namespace

// One HTTP connection: reads requests, answers each in order.
class RtmptServer::HttpClient : public QObject {
public:
    HttpClient(QTcpSocket *socket, RtmptServer *front)
        : QObject(front), m_socket(socket), m_front(front)
    {
        socket->setParent(this);
        m_peer =
            QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
        connect(socket, &QTcpSocket::readyRead, this, &HttpClient::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &HttpClient::finish);
        connect(socket, &QTcpSocket::errorOccurred, this, &HttpClient::finish);
        if (socket->bytesAvailable() > 0)
            QMetaObject::invokeMethod(this, &HttpClient::onReadyRead, Qt::QueuedConnection);
    }
    ~HttpClient() override
    {
        m_socket->disconnect(this);
        m_front->m_httpClients.remove(this);
    }

private:
    void onReadyRead()
    {
        if (m_closing)
            return;
        QPointer<HttpClient> self(this);
        m_parser.append(m_socket->readAll());
        if (m_parser.takeContinue())
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        while (std::optional<HttpRequestParser::Request> request = m_parser.next()) {
            Response response =
                m_front->handle(request->method, request->target, request->body, m_peer);
            if (!self)
                return;
            const bool keepAlive = request->keepAlive && !response.close;
            m_socket->write(format(response, keepAlive));
            if (!keepAlive) {
                closeAfterFlush();
                return;
            }
            if (m_parser.takeContinue())
                m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        if (m_parser.hasError()) {
            Response bad;
            bad.status = m_parser.errorStatus();
            m_socket->write(format(bad, false));
            closeAfterFlush();
        }
    }

    void closeAfterFlush()
    {
        m_closing = true;
        m_socket->disconnectFromHost();
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            finish();
    }

    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        m_socket->disconnect(this);
        deleteLater();
    }

    QTcpSocket *m_socket;
    RtmptServer *m_front;
    QString m_peer;
    HttpRequestParser m_parser;
    bool m_closing = false;
    bool m_finished = false;
};

RtmptServer::RtmptServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &RtmptServer::onNewConnection);
    m_sweeper.setRepeating(true);
    m_sweeper.setInterval(1000);
    connect(&m_sweeper, &Timer::timeout, this, &RtmptServer::sweep);
}

RtmptServer::~RtmptServer()
{
    m_sweeper.stop();
    // Before our members go: the clients take themselves out of the set.
    const QSet<HttpClient *> clients = m_httpClients;
    for (HttpClient *c : clients)
        delete c;
}

bool RtmptServer::listen(const QHostAddress &address, quint16 port)
{
    return listenOnLoopback(*m_server, address, port, m_error);
}

void RtmptServer::close()
{
    m_server->close();
}

bool RtmptServer::isListening() const
{
    return m_server->isListening();
}

quint16 RtmptServer::port() const
{
    return m_server->serverPort();
}

void RtmptServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        if (m_httpClients.size() >= kMaxHttpConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_httpClients.insert(new HttpClient(socket, this));
    }
}

QByteArray RtmptServer::format(const Response &response, bool keepAlive)
{
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    if (response.status == 200)
        out += "Content-Type: application/x-fcs\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Cache-Control: no-cache\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    out += response.body;
    return out;
}

RtmptServer::Response RtmptServer::dataReply(const QString &id, Tunnel &tunnel)
{
    Response r;
    RtmptServerTransport *t = tunnel.transport;
    const QByteArray data = t ? t->takeOutput() : QByteArray();
    if (!data.isEmpty()) {
        tunnel.emptyReplies = 0;
        tunnel.poll = kPollSteps[0];
    } else if (++tunnel.emptyReplies >= kEmptyRepliesPerStep) {
        tunnel.emptyReplies = 0;
        for (quint8 step : kPollSteps) {
            if (step > tunnel.poll) {
                tunnel.poll = step;
                break;
            }
        }
    }
    r.body.append(char(tunnel.poll));
    r.body.append(data);
    if (!t || t->isClosing())
        forget(id);
    return r;
}

RtmptServer::Response RtmptServer::handle(const QByteArray &method, const QByteArray &target,
                                          const QByteArray &body, const QString &peer)
{
    Response notFound;
    notFound.status = 404;
    if (method != "POST") {
        Response r;
        r.status = 405;
        r.close = true;
        return r;
    }
    const QList<QByteArray> parts = target.split('/');
    // A leading "/" gives an empty first part.
    if (parts.size() < 3 || !parts[0].isEmpty())
        return notFound;
    const QByteArray &command = parts[1];
    if (parts.size() == 3 && command == "open" && parts[2] == "1") {
        if (m_tunnels.size() >= kMaxTunnels) {
            Response r;
            r.status = 503;
            return r;
        }
        QString id;
        do {
            id = QString::number(QRandomGenerator::system()->generate64(), 16);
        } while (m_tunnels.contains(id));
        auto *transport = new RtmptServerTransport(id, peer);
        transport->setKeeper(this);
        auto *session = new RtmpServerSession(transport, m_limits, this);
        Tunnel tunnel;
        tunnel.transport = transport;
        tunnel.lastSeen = Timer::now();
        m_tunnels.insert(id, tunnel);
        if (!m_sweeper.isActive())
            m_sweeper.start();
        Response r;
        r.body = id.toLatin1() + '\n';
        Q_EMIT newSession(session);
        return r;
    }
    if (parts.size() != 4 || !isDecimal(parts[3]))
        return notFound;
    const QString id = QString::fromLatin1(parts[2]);
    auto found = m_tunnels.find(id);
    if (found == m_tunnels.end() || !found->transport)
        return notFound;
    found->lastSeen = Timer::now();
    QPointer<RtmptServerTransport> transport = found->transport;
    if (command == "send") {
        transport->deliver(body);
        // The session may have ended the tunnel while handling the bytes.
        found = m_tunnels.find(id);
        if (found == m_tunnels.end())
            return notFound;
        return dataReply(id, *found);
    }
    if (command == "idle")
        return dataReply(id, *found);
    if (command == "close") {
        forget(id);
        if (transport)
            transport->end(QStringLiteral("client closed the tunnel"));
        Response r;
        r.body = QByteArray(1, '\0');
        return r;
    }
    return notFound;
}

void RtmptServer::forget(const QString &id)
{
    auto it = m_tunnels.find(id);
    if (it == m_tunnels.end())
        return;
    // A transport its session gave up was kept only until now.
    if (it->transport && it->transport->isReleased())
        it->transport->deleteLater();
    m_tunnels.erase(it);
    if (m_tunnels.isEmpty())
        m_sweeper.stop();
}

void RtmptServer::sweep()
{
    const qint64 now = Timer::now();
    QList<QPointer<RtmptServerTransport>> expired;
    for (auto it = m_tunnels.begin(); it != m_tunnels.end();) {
        if (!it->transport || now - it->lastSeen > kTunnelTimeoutMs) {
            expired.append(it->transport);
            it = m_tunnels.erase(it);
        } else {
            ++it;
        }
    }
    if (m_tunnels.isEmpty())
        m_sweeper.stop();
    for (const QPointer<RtmptServerTransport> &t : expired) {
        if (!t)
            continue;
        t->end(QStringLiteral("tunnel timed out"));
        if (t->isReleased())
            t->deleteLater();
    }
}

} // namespace vz::rtmp
