#include "rtmpprotocol.h"

#include <algorithm>

namespace vz::rtmp {

namespace {
quint32 be32(const QByteArray &b, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData()) + at;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}
void putBe32(QByteArray &out, quint32 v)
{
    out.append(char((v >> 24) & 0xff));
    out.append(char((v >> 16) & 0xff));
    out.append(char((v >> 8) & 0xff));
    out.append(char(v & 0xff));
}
} // namespace

RtmpProtocol::RtmpProtocol(Role role, const RtmpLimits &limits, Writer writer, quint32 epochMs)
    : m_limits(limits), m_writer(std::move(writer)), m_handshake(role, epochMs), m_decoder(limits)
{}

void RtmpProtocol::write(const QByteArray &bytes)
{
    if (!bytes.isEmpty() && m_writer)
        m_writer(bytes);
}

void RtmpProtocol::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
}

void RtmpProtocol::start()
{
    write(m_handshake.start());
}

void RtmpProtocol::feed(QByteArrayView bytes)
{
    if (hasError() || bytes.isEmpty())
        return;
    if (!m_handshake.isDone()) {
        QByteArray reply;
        const qsizetype used = m_handshake.feed(bytes, reply);
        write(reply);
        if (m_handshake.state() == RtmpHandshake::State::Failed) {
            fail(QStringLiteral("handshake failed: ") + m_handshake.errorText());
            return;
        }
        bytes = bytes.sliced(used);
        if (bytes.isEmpty())
            return;
    }
    m_received += quint64(bytes.size());
    m_decoder.append(bytes);
}

void RtmpProtocol::maybeAcknowledge()
{
    if (m_peerWindow == 0 || m_received - m_lastAck < m_peerWindow)
        return;
    m_lastAck = m_received;
    QByteArray payload;
    putBe32(payload, quint32(m_received & 0xffffffffu));
    sendControl(RtmpMessage::Acknowledgement, payload);
}

std::optional<RtmpMessage> RtmpProtocol::next()
{
    while (!hasError()) {
        maybeAcknowledge();
        std::optional<RtmpMessage> m = m_decoder.next();
        if (!m) {
            if (m_decoder.hasError())
                fail(m_decoder.errorText());
            return std::nullopt;
        }
        if (!handleControl(*m))
            return m;
    }
    return std::nullopt;
}

bool RtmpProtocol::handleControl(const RtmpMessage &m)
{
    const QByteArray &p = m.payload;
    switch (m.type) {
    case RtmpMessage::SetChunkSize:
    case RtmpMessage::Abort:
    case RtmpMessage::Acknowledgement:
        return true; // the dechunker applied the first two; acks need no answer
    case RtmpMessage::WindowAckSize:
        if (p.size() < 4) {
            fail(QStringLiteral("short Window Acknowledgement Size message"));
            return true;
        }
        m_peerWindow = be32(p, 0);
        return true;
    case RtmpMessage::SetPeerBandwidth: {
        if (p.size() < 4) {
            fail(QStringLiteral("short Set Peer Bandwidth message"));
            return true;
        }
        const quint32 size = be32(p, 0);
        if (size != m_ownWindowSent)
            sendWindowAckSize(size);
        return true;
    }
    case RtmpMessage::UserControl: {
        if (p.size() < 2) {
            fail(QStringLiteral("short User Control message"));
            return true;
        }
        const quint16 event = quint16((uchar(p[0]) << 8) | uchar(p[1]));
        if (event == usercontrol::PingRequest) {
            if (p.size() < 6) {
                fail(QStringLiteral("short ping request"));
                return true;
            }
            sendUserControl(usercontrol::PingResponse, be32(p, 2));
            return true;
        }
        return event == usercontrol::PingResponse;
    }
    default:
        return false;
    }
}

bool RtmpProtocol::send(const RtmpMessage &message)
{
    if (message.payload.size() > 0xFFFFFF)
        return false;
    QByteArray out;
    m_encoder.encode(message, out);
    write(out);
    return true;
}

void RtmpProtocol::sendControl(quint8 type, const QByteArray &payload)
{
    RtmpMessage m;
    m.chunkStreamId = chunkstream::Control;
    m.type = type;
    m.payload = payload;
    send(m);
}

void RtmpProtocol::setOutgoingChunkSize(quint32 size)
{
    size = std::clamp<quint32>(size, 1, 0x7FFFFFFF);
    QByteArray payload;
    putBe32(payload, size);
    sendControl(RtmpMessage::SetChunkSize, payload);
    m_encoder.setChunkSize(size);
}

void RtmpProtocol::sendWindowAckSize(quint32 size)
{
    QByteArray payload;
    putBe32(payload, size);
    sendControl(RtmpMessage::WindowAckSize, payload);
    m_ownWindowSent = size;
}

void RtmpProtocol::sendPeerBandwidth(quint32 size, quint8 limitType)
{
    QByteArray payload;
    putBe32(payload, size);
    payload.append(char(limitType));
    sendControl(RtmpMessage::SetPeerBandwidth, payload);
}

void RtmpProtocol::sendUserControl(quint16 event, quint32 value)
{
    QByteArray payload;
    payload.append(char(event >> 8));
    payload.append(char(event & 0xff));
    putBe32(payload, value);
    sendControl(RtmpMessage::UserControl, payload);
}

} // namespace vz::rtmp
