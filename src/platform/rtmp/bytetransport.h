#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace vz::rtmp {

// A duplex byte pipe under the RTMP protocol: a TCP socket, or an RTMPT tunnel
// on either side. Signals are emitted from the event loop, never from inside
// open(), write() or close(). After close() or failed() nothing more is
// emitted. A transport is given up with dispose() after close(): a receiver
// may drop its owner while a signal of the transport is being delivered.
class ByteTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Clients connect here; transports of a server are open when made.
    virtual void open() = 0;
    virtual void write(const QByteArray &bytes) = 0;
    // Ends the transport after flushing what was written, as far as it can.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // A short description of the peer for logs ("127.0.0.1:40112").
    virtual QString peerName() const = 0;
    // Bytes written but not yet handed to the network (the socket's buffer, the
    // tunnel's queue and the request in flight): the sender's back-pressure.
    virtual qint64 pendingBytes() const { return 0; }
    // The owner gives the transport up (after close()). By default it is deleted
    // from the event loop; a transport that still holds data its peer has not
    // collected may linger with whoever serves it until it is drained.
    virtual void dispose() { deleteLater(); }

Q_SIGNALS:
    void opened();
    void received(const QByteArray &bytes);
    // The transport ended without close(): refused, reset, closed by the peer,
    // an HTTP error.
    void failed(const QString &reason);
};

} // namespace vz::rtmp
