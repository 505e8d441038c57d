#include "chunkencoder.h"

#include <algorithm>

namespace vz::rtmp {

namespace {
void putBe24(QByteArray &out, quint32 v)
{
    out.append(char((v >> 16) & 0xff));
    out.append(char((v >> 8) & 0xff));
    out.append(char(v & 0xff));
}
void putBe32(QByteArray &out, quint32 v)
{
    out.append(char((v >> 24) & 0xff));
    putBe24(out, v & 0xffffff);
}
void putLe32(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
    out.append(char((v >> 16) & 0xff));
    out.append(char((v >> 24) & 0xff));
}
} // namespace

void ChunkEncoder::writeBasicHeader(QByteArray &out, int fmt, quint32 csid)
{
    const char f = char(fmt << 6);
    if (csid >= 2 && csid <= 63) {
        out.append(char(f | char(csid)));
    } else if (csid >= 64 && csid <= 319) {
        out.append(f);
        out.append(char(csid - 64));
    } else {
        const quint32 v = csid - 64;
        out.append(char(f | 1));
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    }
}

void ChunkEncoder::encode(const RtmpMessage &message, QByteArray &out)
{
    const quint32 csid = std::clamp<quint32>(message.chunkStreamId, 2, 65599);
    const quint32 length = quint32(std::min<qsizetype>(message.payload.size(), 0xFFFFFF));
    auto found = m_last.find(csid);

    int fmt = 0;
    quint32 field = message.timestamp;
    if (found != m_last.end() && found->second.streamId == message.streamId &&
        message.timestamp >= found->second.timestamp) {
        const Last &last = found->second;
        field = message.timestamp - last.timestamp;
        if (last.length != length || last.type != message.type)
            fmt = 1;
        else if (!last.deltaSent || last.delta != field)
            fmt = 2;
        else
            fmt = 3;
    }
    const bool extended = field >= 0xFFFFFF;

    writeBasicHeader(out, fmt, csid);
    if (fmt < 3)
        putBe24(out, extended ? 0xFFFFFF : field);
    if (fmt < 2) {
        putBe24(out, length);
        out.append(char(message.type));
    }
    if (fmt == 0)
        putLe32(out, message.streamId);
    if (extended)
        putBe32(out, field);

    const char *data = message.payload.constData();
    quint32 sent = std::min(length, m_chunkSize);
    out.append(data, sent);
    while (sent < length) {
        writeBasicHeader(out, 3, csid);
        if (extended)
            putBe32(out, field);
        const quint32 piece = std::min(length - sent, m_chunkSize);
        out.append(data + sent, piece);
        sent += piece;
    }

    Last &last = m_last[csid];
    last.timestamp = message.timestamp;
    last.length = length;
    last.type = message.type;
    last.streamId = message.streamId;
    last.delta = field;
    last.deltaSent = fmt != 0;
}

QByteArray ChunkEncoder::encode(const RtmpMessage &message)
{
    QByteArray out;
    encode(message, out);
    return out;
}

} // namespace vz::rtmp
