#include "tcptransport.h"

#include "platform/time/timer.h"

namespace vz::rtmp {

namespace {
// How long a closing socket may take to flush before it is cut.
constexpr qint64 kFlushTimeoutMs = 5000;
} // namespace

TcpTransport::TcpTransport(const QString &host, quint16 port, QObject *parent)
    : ByteTransport(parent), m_host(host), m_port(port), m_socket(new QTcpSocket(this))
{
    wire();
}

TcpTransport::TcpTransport(QTcpSocket *accepted, QObject *parent)
    : ByteTransport(parent), m_socket(accepted), m_open(true)
{
    accepted->setParent(this);
    m_host = accepted->peerAddress().toString();
    m_port = accepted->peerPort();
    wire();
    // Bytes may have arrived before we were wired.
    if (accepted->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &TcpTransport::onReadyRead, Qt::QueuedConnection);
}

TcpTransport::~TcpTransport()
{
    release(false);
}

void TcpTransport::wire()
{
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::connected, this, [this]() {
        if (m_done)
            return;
        m_open = true;
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Q_EMIT opened();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &TcpTransport::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this,
            [this]() { onEnded(QStringLiteral("connection closed by the peer")); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        onEnded(m_socket ? m_socket->errorString() : QStringLiteral("socket error"));
    });
}

void TcpTransport::open()
{
    if (m_done || m_open || !m_socket)
        return;
    // Errors reported while connecting arrive through the event loop.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            if (!m_done && m_socket)
                m_socket->connectToHost(m_host, m_port);
        },
        Qt::QueuedConnection);
}

qint64 TcpTransport::pendingBytes() const
{
    return m_socket ? m_socket->bytesToWrite() : 0;
}

void TcpTransport::write(const QByteArray &bytes)
{
    if (m_done || !m_socket || bytes.isEmpty())
        return;
    m_socket->write(bytes);
}

QString TcpTransport::peerName() const
{
    return QStringLiteral("%1:%2").arg(m_host).arg(m_port);
}

void TcpTransport::onReadyRead()
{
    if (m_done || !m_socket)
        return;
    const QByteArray data = m_socket->readAll();
    if (!data.isEmpty())
        Q_EMIT received(data);
}

void TcpTransport::onEnded(const QString &reason)
{
    if (m_done)
        return;
    // Deliver what arrived with the close first.
    if (m_socket && m_socket->bytesAvailable() > 0) {
        QPointer<TcpTransport> self(this);
        onReadyRead();
        if (!self || m_done)
            return;
    }
    release(false);
    Q_EMIT failed(reason);
}

void TcpTransport::close()
{
    release(true);
}

void TcpTransport::release(bool flush)
{
    m_done = true;
    m_open = false;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    if (!socket)
        return;
    socket->disconnect(this);
    socket->setParent(nullptr);
    if (flush && socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() > 0) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        Timer::callLater(kFlushTimeoutMs, socket, [socket]() {
            socket->abort();
            socket->deleteLater();
        });
        return;
    }
    socket->abort();
    socket->deleteLater();
}

} // namespace vz::rtmp
