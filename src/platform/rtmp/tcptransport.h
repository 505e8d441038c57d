#pragma once

#include "platform/rtmp/bytetransport.h"

#include <QPointer>
#include <QTcpSocket>

namespace vz::rtmp {

// ByteTransport over a QTcpSocket: a client socket to host:port, or a socket a
// server accepted (adopted, already open).
class TcpTransport final : public ByteTransport {
    Q_OBJECT
public:
    TcpTransport(const QString &host, quint16 port, QObject *parent = nullptr);
    // Takes ownership of a connected socket.
    explicit TcpTransport(QTcpSocket *accepted, QObject *parent = nullptr);
    ~TcpTransport() override;

    void open() override;
    void write(const QByteArray &bytes) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    QString peerName() const override;
    qint64 pendingBytes() const override;

private:
    void wire();
    void onReadyRead();
    void onEnded(const QString &reason);
    void release(bool flush);

    QString m_host;
    quint16 m_port = 0;
    QPointer<QTcpSocket> m_socket;
    bool m_open = false;
    bool m_done = false;
};

} // namespace vz::rtmp
