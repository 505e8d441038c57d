#include "rtmpserver.h"

#include "platform/rtmp/loopbacklisten.h"
#include "platform/rtmp/tcptransport.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace vz::rtmp {

RtmpServer::RtmpServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &RtmpServer::onNewConnection);
}

RtmpServer::~RtmpServer() = default;

bool RtmpServer::listen(const QHostAddress &address, quint16 port)
{
    return listenOnLoopback(*m_server, address, port, m_error);
}

void RtmpServer::close()
{
    m_server->close();
}

bool RtmpServer::isListening() const
{
    return m_server->isListening();
}

quint16 RtmpServer::port() const
{
    return m_server->serverPort();
}

QHostAddress RtmpServer::address() const
{
    return m_server->serverAddress();
}

QString RtmpServer::errorString() const
{
    return m_error;
}

void RtmpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        auto *session = new RtmpServerSession(new TcpTransport(socket), m_limits, this);
        Q_EMIT newSession(session);
    }
}

} // namespace vz::rtmp
