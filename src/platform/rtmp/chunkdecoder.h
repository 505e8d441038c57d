#pragma once

#include "platform/rtmp/rtmplimits.h"
#include "platform/rtmp/rtmpmessage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <unordered_map>

namespace vz::rtmp {

// Turns the chunk stream of one direction into complete messages.
//
// Bytes are appended as they arrive; next() hands out one complete message at
// a time, so the caller can act on each (and stop) before the next is parsed.
// Set Chunk Size and Abort take effect here, at the exact point of the stream
// where they end; they are handed out as well. Chunk payloads are copied into
// the partial message as they arrive, so only an incomplete chunk header is
// ever held back.
//
// Any violation (a length, chunk size or chunk stream count beyond the limits,
// a continuation header on an unknown chunk stream, a new header inside an
// unfinished message) is sticky: next() returns nullopt from then on and
// errorText() tells why.
class ChunkDecoder {
public:
    explicit ChunkDecoder(const RtmpLimits &limits = {});

    void append(QByteArrayView bytes);
    std::optional<RtmpMessage> next();

    bool hasError() const { return !m_error.isEmpty(); }
    const QString &errorText() const { return m_error; }
    quint32 chunkSize() const { return m_chunkSize; }
    int chunkStreamCount() const { return int(m_streams.size()); }
    // Payload bytes of unfinished messages.
    qsizetype pendingBytes() const { return m_pendingBytes; }
    // The longest message taken from now on (headers already read keep theirs).
    void setMaxMessageLength(quint32 length) { m_limits.maxMessageLength = length; }

private:
    struct ChunkStream {
        quint32 timestamp = 0;
        quint32 delta = 0;
        quint32 length = 0;
        quint32 streamId = 0;
        quint8 type = 0;
        bool extended = false;  // the last header carried an extended timestamp
        bool inMessage = false; // `partial` belongs to a message still arriving
        QByteArray partial;
    };

    // Parses one chunk header if it is complete; false when more bytes are needed.
    bool readHeader();
    std::optional<RtmpMessage> finishMessage(quint32 csid, ChunkStream &st);
    void fail(const QString &why);

    RtmpLimits m_limits;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    quint32 m_chunkSize = 128;
    std::unordered_map<quint32, ChunkStream> m_streams;
    qsizetype m_pendingBytes = 0;
    // The chunk whose header has been read and whose payload is still arriving.
    bool m_inChunk = false;
    quint32 m_chunkCsid = 0;
    quint32 m_chunkRemaining = 0;
    QString m_error;
};

} // namespace vz::rtmp
