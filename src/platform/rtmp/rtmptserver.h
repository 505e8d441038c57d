#pragma once

#include "platform/rtmp/rtmplimits.h"
#include "platform/rtmp/rtmpserversession.h"
#include "platform/rtmp/rtmptservertransport.h"
#include "platform/time/timer.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSet>

class QTcpServer;
class QTcpSocket;

namespace vz::rtmp {

// The RTMPT front: a small HTTP/1.1 server (keep-alive, pipelining) whose
// tunnels feed RtmpServerSession objects, the same type RtmpServer makes.
//
// POST /open/1              a new tunnel; the reply is its id and "\n"; the
//                           session is emitted with newSession()
// POST /send/ID/SEQ         the body goes to the session; the reply is the
//                           poll interval byte and the session's output
// POST /idle/ID/SEQ         the reply is the poll interval byte and output
// POST /close/ID/SEQ        ends the tunnel (the session emits closed())
// POST /fcs/ident2          404, as servers answer it that need no ident
//
// Replies carry "application/x-fcs". The poll interval byte is 1 after data
// and grows (3, 5, 9, 17, 33) after every kEmptyRepliesPerStep empty replies.
// Unknown tunnels get 404, other methods 405, malformed requests their 4xx
// and the connection is closed. A tunnel without requests for
// kTunnelTimeoutMs ends. SEQ must be a decimal number; its value is not
// checked (clients count from 0 or 1).
class RtmptServer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kTunnelTimeoutMs = 30000;
    static constexpr int kEmptyRepliesPerStep = 10;
    static constexpr int kMaxTunnels = 64;
    static constexpr int kMaxHttpConnections = 64;

    explicit RtmptServer(QObject *parent = nullptr);
    ~RtmptServer() override;

    // Only loopback addresses are accepted.
    bool listen(const QHostAddress &address, quint16 port = 0);
    void close();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const { return m_error; }

    void setLimits(const RtmpLimits &limits) { m_limits = limits; }
    int tunnelCount() const { return int(m_tunnels.size()); }

Q_SIGNALS:
    void newSession(vz::rtmp::RtmpServerSession *session);

private:
    struct Tunnel {
        QPointer<RtmptServerTransport> transport;
        int emptyReplies = 0;
        quint8 poll = 1;
        qint64 lastSeen = 0;
    };
    struct Response {
        int status = 200;
        QByteArray body;
        bool close = false;
    };
    class HttpClient;

    void onNewConnection();
    Response handle(const QByteArray &method, const QByteArray &target, const QByteArray &body,
                    const QString &peer);
    Response dataReply(const QString &id, Tunnel &tunnel);
    void sweep();
    void forget(const QString &id);
    static QByteArray format(const Response &response, bool keepAlive);

    QTcpServer *m_server;
    RtmpLimits m_limits;
    QString m_error;
    QHash<QString, Tunnel> m_tunnels;
    QSet<HttpClient *> m_httpClients;
    Timer m_sweeper;
};

} // namespace vz::rtmp
