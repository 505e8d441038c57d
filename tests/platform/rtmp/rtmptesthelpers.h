#pragma once

#include "platform/amf/amfvalue.h"
#include "platform/rtmp/rtmpmessage.h"

#include <QByteArray>
#include <QString>

#include <ostream>
#include <vector>

namespace vz::rtmp::test {

// Hex with optional spaces, as byte tables are written.
inline QByteArray hex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

inline QByteArray be32(quint32 v)
{
    QByteArray b;
    b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    return b;
}

inline QByteArray be24(quint32 v)
{
    QByteArray b;
    b.append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    return b;
}

inline QByteArray pattern(int size, int seed = 0)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + seed) & 0xff);
    return b;
}

// A type 0 chunk header for chunk stream 2..63.
inline QByteArray type0(quint32 csid, quint32 timestamp, quint32 length, quint8 type,
                        quint32 streamId)
{
    QByteArray b;
    b.append(char(csid));
    b.append(be24(timestamp >= 0xFFFFFF ? 0xFFFFFF : timestamp));
    b.append(be24(length));
    b.append(char(type));
    b.append(char(streamId))
        .append(char(streamId >> 8))
        .append(char(streamId >> 16))
        .append(char(streamId >> 24));
    if (timestamp >= 0xFFFFFF)
        b.append(be32(timestamp));
    return b;
}

inline RtmpMessage message(quint32 csid, quint8 type, quint32 streamId, quint32 timestamp,
                           const QByteArray &payload)
{
    RtmpMessage m;
    m.chunkStreamId = csid;
    m.type = type;
    m.streamId = streamId;
    m.timestamp = timestamp;
    m.payload = payload;
    return m;
}

inline bool sameMessage(const RtmpMessage &a, const RtmpMessage &b)
{
    return a.chunkStreamId == b.chunkStreamId && a.type == b.type && a.streamId == b.streamId &&
           a.timestamp == b.timestamp && a.payload == b.payload;
}

} // namespace vz::rtmp::test

namespace vz::amf {
inline void PrintTo(const Value &v, std::ostream *os)
{
    *os << v.debugString(6).toStdString();
}
} // namespace vz::amf
