#pragma once

#include "platform/rtmp/chunkdecoder.h"
#include "platform/rtmp/chunkencoder.h"
#include "platform/rtmp/rtmphandshake.h"
#include "platform/rtmp/rtmplimits.h"
#include "platform/rtmp/rtmpmessage.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace vz::rtmp {

// The byte-level protocol of one connection, for either side, independent of
// the transport: handshake, chunk stream both ways, and the protocol control
// that needs no decision of the owner (acknowledgements within the peer's
// window, the answer to Set Peer Bandwidth, the answer to a ping request).
//
// Usage: feed() what the transport received, then take messages with next()
// until it returns nullopt; each is a command, data, media or user control
// message (other than pings) for the owner. Everything to be sent goes through
// the writer given at construction, synchronously. After an error (a failed
// handshake, a chunk stream violation, a malformed control message) next()
// returns nullopt and nothing more is parsed; the owner ends the connection.
class RtmpProtocol {
public:
    using Writer = std::function<void(const QByteArray &bytes)>;
    using Role = RtmpHandshake::Role;

    RtmpProtocol(Role role, const RtmpLimits &limits, Writer writer, quint32 epochMs = 0);

    // A client sends C0+C1 here; a server sends nothing.
    void start();
    void feed(QByteArrayView bytes);
    std::optional<RtmpMessage> next();

    bool isHandshakeDone() const { return m_handshake.isDone(); }
    bool hasError() const { return !m_error.isEmpty(); }
    const QString &errorText() const { return m_error; }

    // Sends one message. A payload longer than the wire allows (16 MiB - 1) is
    // refused (returns false) and nothing is sent.
    bool send(const RtmpMessage &message);
    // Sends Set Chunk Size and uses the size from the next message on.
    void setOutgoingChunkSize(quint32 size);
    void sendWindowAckSize(quint32 size);
    // limitType: 0 hard, 1 soft, 2 dynamic.
    void sendPeerBandwidth(quint32 size, quint8 limitType);
    void sendUserControl(quint16 event, quint32 value);

    quint32 incomingChunkSize() const { return m_decoder.chunkSize(); }
    // Once the connect is answered: messages up to maxConnectedMessageLength.
    void allowConnectedMessages()
    {
        m_decoder.setMaxMessageLength(m_limits.maxConnectedMessageLength);
    }
    quint32 outgoingChunkSize() const { return m_encoder.chunkSize(); }
    quint32 peerWindowAckSize() const { return m_peerWindow; }
    quint64 bytesReceived() const { return m_received; }
    const RtmpLimits &limits() const { return m_limits; }

private:
    void write(const QByteArray &bytes);
    void sendControl(quint8 type, const QByteArray &payload);
    void maybeAcknowledge();
    void fail(const QString &why);
    // True when the message was control handled here.
    bool handleControl(const RtmpMessage &m);

    RtmpLimits m_limits;
    Writer m_writer;
    RtmpHandshake m_handshake;
    ChunkDecoder m_decoder;
    ChunkEncoder m_encoder;
    quint64 m_received = 0;
    quint64 m_lastAck = 0;
    quint32 m_peerWindow = 0;    // from the peer's Window Acknowledgement Size
    quint32 m_ownWindowSent = 0; // the last Window Acknowledgement Size we sent
    QString m_error;
};

} // namespace vz::rtmp
