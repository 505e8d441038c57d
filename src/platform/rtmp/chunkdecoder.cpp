#include "chunkdecoder.h"

#include <algorithm>

namespace vz::rtmp {

namespace {
quint32 be24(const uchar *p)
{
    return (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | quint32(p[2]);
}
quint32 be32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}
quint32 le32(const uchar *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
constexpr int kMessageHeaderSize[4] = {11, 7, 3, 0};
} // namespace

ChunkDecoder::ChunkDecoder(const RtmpLimits &limits) : m_limits(limits) {}

void ChunkDecoder::append(QByteArrayView bytes)
{
    if (hasError())
        return;
    if (m_pos >= m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    } else if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    m_buffer.append(bytes.data(), bytes.size());
}

void ChunkDecoder::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    m_buffer.clear();
    m_pos = 0;
}

bool ChunkDecoder::readHeader()
{
    const auto *data = reinterpret_cast<const uchar *>(m_buffer.constData());
    const qsizetype avail = m_buffer.size() - m_pos;
    if (avail < 1)
        return false;
    const uchar *p = data + m_pos;
    const int fmt = p[0] >> 6;
    quint32 csid = p[0] & 0x3f;
    qsizetype used = 1;
    if (csid == 0) {
        if (avail < 2)
            return false;
        csid = 64 + p[1];
        used = 2;
    } else if (csid == 1) {
        if (avail < 3)
            return false;
        csid = 64 + p[1] + (quint32(p[2]) << 8);
        used = 3;
    }
    if (avail < used + kMessageHeaderSize[fmt])
        return false;

    auto found = m_streams.find(csid);
    if (found == m_streams.end()) {
        if (fmt != 0) {
            fail(QStringLiteral("chunk stream %1 starts without a full header").arg(csid));
            return false;
        }
        if (int(m_streams.size()) >= m_limits.maxChunkStreams) {
            fail(QStringLiteral("more than %1 chunk streams").arg(m_limits.maxChunkStreams));
            return false;
        }
    }
    ChunkStream st = found != m_streams.end() ? found->second : ChunkStream();
    const bool continuing = st.inMessage;
    if (fmt != 3 && continuing) {
        fail(QStringLiteral("new message header on chunk stream %1 inside a message").arg(csid));
        return false;
    }

    const uchar *h = p + used;
    quint32 field = 0;
    bool extended = st.extended;
    if (fmt < 3) {
        field = be24(h);
        extended = field == 0xFFFFFF;
    }
    used += kMessageHeaderSize[fmt];
    if (extended) {
        if (avail < used + 4)
            return false;
        field = be32(p + used);
        used += 4;
    }

    switch (fmt) {
    case 0:
        st.timestamp = field;
        st.delta = field;
        st.length = be24(h + 3);
        st.type = h[6];
        st.streamId = le32(h + 7);
        break;
    case 1:
        st.delta = field;
        st.timestamp += field;
        st.length = be24(h + 3);
        st.type = h[6];
        break;
    case 2:
        st.delta = field;
        st.timestamp += field;
        break;
    default:
        if (!continuing)
            st.timestamp += st.delta;
        break;
    }
    if (fmt < 3)
        st.extended = extended;

    if (!continuing) {
        if (st.length > m_limits.maxMessageLength) {
            fail(QStringLiteral("message length %1 over the limit of %2")
                     .arg(st.length)
                     .arg(m_limits.maxMessageLength));
            return false;
        }
        st.partial.clear();
    }
    const quint32 piece = std::min<quint32>(m_chunkSize, st.length - quint32(st.partial.size()));
    if (m_pendingBytes + qsizetype(piece) > m_limits.maxPendingBytes) {
        fail(QStringLiteral("more than %1 bytes of unfinished messages")
                 .arg(m_limits.maxPendingBytes));
        return false;
    }

    st.inMessage = true;
    m_pos += used;
    m_streams[csid] = std::move(st);
    m_inChunk = true;
    m_chunkCsid = csid;
    m_chunkRemaining = piece;
    return true;
}

std::optional<RtmpMessage> ChunkDecoder::finishMessage(quint32 csid, ChunkStream &st)
{
    RtmpMessage m;
    m.chunkStreamId = csid;
    m.timestamp = st.timestamp;
    m.type = st.type;
    m.streamId = st.streamId;
    m.payload = std::move(st.partial);
    st.partial = QByteArray();
    st.inMessage = false;
    m_pendingBytes -= m.payload.size();

    const auto *p = reinterpret_cast<const uchar *>(m.payload.constData());
    if (m.type == RtmpMessage::SetChunkSize) {
        if (m.payload.size() < 4) {
            fail(QStringLiteral("short Set Chunk Size message"));
            return std::nullopt;
        }
        const quint32 size = be32(p);
        if (size < 1 || size > m_limits.maxChunkSize) {
            fail(QStringLiteral("chunk size %1 out of range").arg(size));
            return std::nullopt;
        }
        m_chunkSize = size;
    } else if (m.type == RtmpMessage::Abort) {
        if (m.payload.size() < 4) {
            fail(QStringLiteral("short Abort message"));
            return std::nullopt;
        }
        auto aborted = m_streams.find(be32(p));
        if (aborted != m_streams.end() && aborted->second.inMessage) {
            m_pendingBytes -= aborted->second.partial.size();
            aborted->second.partial = QByteArray();
            aborted->second.inMessage = false;
        }
    }
    return m;
}

std::optional<RtmpMessage> ChunkDecoder::next()
{
    while (!hasError()) {
        if (!m_inChunk && !readHeader())
            return std::nullopt;
        ChunkStream &st = m_streams[m_chunkCsid];
        const qsizetype avail = m_buffer.size() - m_pos;
        const qsizetype take = std::min<qsizetype>(avail, m_chunkRemaining);
        if (take > 0) {
            st.partial.append(m_buffer.constData() + m_pos, take);
            m_pos += take;
            m_pendingBytes += take;
            m_chunkRemaining -= quint32(take);
        }
        if (m_chunkRemaining > 0)
            return std::nullopt;
        m_inChunk = false;
        if (quint32(st.partial.size()) == st.length)
            return finishMessage(m_chunkCsid, st);
    }
    return std::nullopt;
}

} // namespace vz::rtmp
