#pragma once

#include "platform/rtmp/rtmplimits.h"
#include "platform/rtmp/rtmpserversession.h"

#include <QHostAddress>
#include <QObject>

class QTcpServer;

namespace vz::rtmp {

// Accepts RTMP clients over TCP and makes one RtmpServerSession for each.
//
//   RtmpServer server;
//   server.listen(QHostAddress::LocalHost, 0);          // 0: a free port
//   connect(&server, &RtmpServer::newSession, [](RtmpServerSession *s) {
//       connect(s, &RtmpServerSession::connectRequested, s, [s](auto &req) { s->accept(); });
//   });
//
// Sessions are children of the server until the owner reparents or deletes
// them (deleteLater()); all of them go with the server.
class RtmpServer : public QObject {
    Q_OBJECT
public:
    explicit RtmpServer(QObject *parent = nullptr);
    ~RtmpServer() override;

    // Only loopback addresses are accepted: this server is for tools and tests.
    bool listen(const QHostAddress &address, quint16 port = 0);
    void close();
    bool isListening() const;
    quint16 port() const;
    QHostAddress address() const;
    QString errorString() const;

    void setLimits(const RtmpLimits &limits) { m_limits = limits; }

Q_SIGNALS:
    void newSession(vz::rtmp::RtmpServerSession *session);

private:
    void onNewConnection();

    QTcpServer *m_server;
    RtmpLimits m_limits;
    QString m_error;
};

} // namespace vz::rtmp
