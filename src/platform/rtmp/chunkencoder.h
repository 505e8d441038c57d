#pragma once

#include "platform/rtmp/rtmpmessage.h"

#include <QByteArray>

#include <unordered_map>

namespace vz::rtmp {

// Splits messages into chunks for one direction, choosing the smallest header
// each chunk stream's history allows. A type 3 header starts a new message only
// after a type 1 or 2 header with the same delta, so no peer has to guess what
// delta a type 0 header implies. Extended timestamps are repeated on every
// continuation chunk.
class ChunkEncoder {
public:
    static constexpr quint32 kDefaultChunkSize = 128;

    quint32 chunkSize() const { return m_chunkSize; }
    // Takes effect for the next message; the caller sends Set Chunk Size first.
    void setChunkSize(quint32 size) { m_chunkSize = size < 1 ? 1 : size; }

    void encode(const RtmpMessage &message, QByteArray &out);
    QByteArray encode(const RtmpMessage &message);

private:
    struct Last {
        quint32 timestamp = 0;
        quint32 delta = 0;
        quint32 length = 0;
        quint32 streamId = 0;
        quint8 type = 0;
        bool deltaSent = false; // the last header was type 1 or 2 (or a type 3 after one)
    };

    static void writeBasicHeader(QByteArray &out, int fmt, quint32 csid);

    quint32 m_chunkSize = kDefaultChunkSize;
    std::unordered_map<quint32, Last> m_last;
};

} // namespace vz::rtmp
