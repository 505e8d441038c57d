/*
 * Demuxes a file that is still arriving and repacks each packet as an FLV tag body. libavformat
 * pulls bytes through readPacket() and seekStream(), which share m_position as the read offset
 * into the buffer. open() picks at most one video and one audio stream and queues their codec
 * headers; next() hands those out before any packet, and seek() queues them again. open() must
 * succeed before next() or seek() can do anything, and all calls that read may block until data
 * arrives.
 */
#include "progressivedemuxer.h"

#include "growingbuffer.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

#include <cmath>

namespace vz::media {

namespace {
constexpr int kIoBufferSize = 32 * 1024;

// FLV video codec ids and frame types.
constexpr unsigned char kFlvH263 = 2, kFlvScreen = 3, kFlvAvc = 7;
constexpr unsigned char kKeyFrame = 1, kInterFrame = 2;
// FLV sound formats.
constexpr unsigned char kFlvMp3 = 2, kFlvAac = 10;
// AAC tags always say 44 kHz, 16-bit stereo; the decoder reads the real layout from its header.
constexpr char kAacTagByte = char((kFlvAac << 4) | 0x0F);

// The first two bytes of an AAC tag: the sound byte, then 0 for the sequence header or 1 for
// raw data.
QByteArray aacTagStart(char packetType)
{
    return QByteArray(1, kAacTagByte) + QByteArray(1, packetType);
}

// A missing or negative timestamp becomes 0. For example, 1800 in a 1/90000 time base gives 20 ms.
quint32 toMs(int64_t ts, AVRational base)
{
    if (ts == AV_NOPTS_VALUE || ts < 0)
        return 0;
    return quint32(av_rescale_q(ts, base, AVRational{1, 1000}));
}
} // namespace

ProgressiveDemuxer::ProgressiveDemuxer(GrowingBuffer &buffer) : m_buffer(buffer) {}

// The format context goes first because it still refers to m_io, and closing it does not free a
// custom I/O context.
ProgressiveDemuxer::~ProgressiveDemuxer()
{
    if (m_format)
        avformat_close_input(&m_format);
    if (m_io) {
        // Freed through the context, not through the pointer allocated in open(), because
        // libavformat may have replaced the buffer meanwhile.
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

// Called by libavformat from inside open(), next() and seek(). A short read is fine; zero bytes
// must be reported as AVERROR_EOF, since a plain 0 is not a valid end marker for this callback.
int ProgressiveDemuxer::readPacket(void *opaque, unsigned char *buf, int size)
{
    auto *self = static_cast<ProgressiveDemuxer *>(opaque);
    const qint64 n = self->m_buffer.readAt(self->m_position, reinterpret_cast<char *>(buf), size);
    if (n < 0)
        return AVERROR(EIO);
    if (n == 0)
        return AVERROR_EOF;
    self->m_position += n;
    return int(n);
}

int64_t ProgressiveDemuxer::seekStream(void *opaque, int64_t offset, int whence)
{
    auto *self = static_cast<ProgressiveDemuxer *>(opaque);
    // The force bit is only a hint combined with the mode, so it is removed before the
    // comparisons.
    whence &= ~AVSEEK_FORCE;
    // A size query: the position must stay where it is.
    if (whence == AVSEEK_SIZE)
        return self->m_buffer.waitForSize();
    // Stays negative for an unknown mode, so that is rejected together with targets before the
    // start of the file.
    qint64 target = -1;
    if (whence == SEEK_SET)
        target = offset;
    else if (whence == SEEK_CUR)
        target = self->m_position + offset;
    else if (whence == SEEK_END) {
        const qint64 size = self->m_buffer.waitForSize();
        if (size < 0)
            return -1;
        // Offsets from the end are normally negative: size 1000 and offset -128 give 872.
        target = size + offset;
    }
    if (target < 0)
        return -1;
    // Beyond the downloaded part is fine: the next read waits for it.
    self->m_position = target;
    return target;
}

// Once m_io and m_format are stored, the early returns leave them to the destructor. Until the I/O
// context exists, its buffer has to be freed by hand.
bool ProgressiveDemuxer::open()
{
    auto *ioBuffer = static_cast<unsigned char *>(av_malloc(kIoBufferSize));
    if (!ioBuffer)
        return false;
    m_io = avio_alloc_context(ioBuffer, kIoBufferSize, 0, this, &ProgressiveDemuxer::readPacket,
                              nullptr, &ProgressiveDemuxer::seekStream);
    if (!m_io) {
        av_free(ioBuffer);
        return false;
    }
    m_format = avformat_alloc_context();
    if (!m_format)
        return false;
    // Must be set before avformat_open_input(), which is given no file name and reads through this
    // context instead.
    m_format->pb = m_io;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Only the kinds of file the room's library holds.
    m_format->format_whitelist = av_strdup("flv,mov,mp4,m4a,3gp,3g2,mj2,mp3");
    if (avformat_open_input(&m_format, nullptr, nullptr, nullptr) < 0) {
        m_format = nullptr; // freed by libavformat on failure
        return false;
    }
    // Reads ahead to fill in codec parameters; libavformat keeps those packets and returns them
    // from later reads, so nothing is lost to next().
    if (avformat_find_stream_info(m_format, nullptr) < 0)
        return false;

    // The first playable stream of each kind wins; later ones are discarded below.
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        const AVCodecParameters *par = m_format->streams[i]->codecpar;
        // H.264 is taken only with an avcC configuration record, whose first byte is 1. FLV
        // carries that record as its sequence header, and the length-prefixed packets that go with
        // it. AAC likewise needs its extradata for a header.
        if (m_video < 0 && par->codec_type == AVMEDIA_TYPE_VIDEO &&
            (par->codec_id == AV_CODEC_ID_FLV1 || par->codec_id == AV_CODEC_ID_FLASHSV ||
             (par->codec_id == AV_CODEC_ID_H264 && par->extradata_size > 0 &&
              par->extradata[0] == 1))) {
            m_video = int(i);
            m_videoCodec = par->codec_id;
        } else if (m_audio < 0 && par->codec_type == AVMEDIA_TYPE_AUDIO &&
                   (par->codec_id == AV_CODEC_ID_MP3 ||
                    (par->codec_id == AV_CODEC_ID_AAC && par->extradata_size > 0))) {
            m_audio = int(i);
            m_audioCodec = par->codec_id;
            const int rate = par->sample_rate;
            const unsigned char rateBits = rate >= 44100   ? 3
                                           : rate >= 22050 ? 2
                                           : rate >= 11025 ? 1
                                                           : 0;
            const unsigned char stereo = par->ch_layout.nb_channels > 1 ? 1 : 0;
            // Low four bits of the MP3 sound byte: rate, 16-bit flag, stereo flag. 44100 Hz stereo
            // gives 12 + 2 + 1 = 15, and 22050 Hz mono gives 8 + 2 = 10. AAC tags use their fixed
            // byte instead.
            m_audioFlags = (rateBits << 2) | (1 << 1) | stereo;
        }
    }
    // Discarded streams are skipped inside libavformat, so next() does not have to read their
    // packets.
    for (unsigned i = 0; i < m_format->nb_streams; ++i)
        if (int(i) != m_video && int(i) != m_audio)
            m_format->streams[i]->discard = AVDISCARD_ALL;
    if (m_video < 0 && m_audio < 0)
        return false;
    // libavformat counts the duration in microseconds: 12500000 becomes 12.5 seconds.
    if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
        m_duration = double(m_format->duration) / AV_TIME_BASE;
    queueHeaders();
    return true;
}

// Only H.264 and AAC need a header; for the other codecs nothing is queued.
void ProgressiveDemuxer::queueHeaders()
{
    if (m_video >= 0 && m_videoCodec == AV_CODEC_ID_H264) {
        const AVCodecParameters *par = m_format->streams[m_video]->codecpar;
        // 0x17 is a key frame with AVC, followed by packet type 0 for the sequence header and a
        // zero 24-bit composition time. The length is given explicitly because the literal
        // contains zero bytes.
        m_pendingVideoHeader =
            QByteArray("\x17\x00\x00\x00\x00", 5) +
            QByteArray(reinterpret_cast<const char *>(par->extradata), par->extradata_size);
    }
    if (m_audio >= 0 && m_audioCodec == AV_CODEC_ID_AAC) {
        const AVCodecParameters *par = m_format->streams[m_audio]->codecpar;
        m_pendingAudioHeader =
            aacTagStart(0) +
            QByteArray(reinterpret_cast<const char *>(par->extradata), par->extradata_size);
    }
}

std::optional<ProgressiveDemuxer::Tag> ProgressiveDemuxer::next()
{
    // The exchange empties the pending header, so each queued one is returned once, video before
    // audio.
    if (!m_pendingVideoHeader.isEmpty())
        return Tag{true, m_headerMs, std::exchange(m_pendingVideoHeader, {})};
    if (!m_pendingAudioHeader.isEmpty())
        return Tag{false, m_headerMs, std::exchange(m_pendingAudioHeader, {})};
    if (!m_format)
        return std::nullopt;
    AVPacket *packet = av_packet_alloc();
    if (!packet)
        return std::nullopt;
    std::optional<Tag> tag;
    // Empty packets and packets of unselected streams are passed over until one yields a tag or
    // reading fails.
    while (!tag && av_read_frame(m_format, packet) >= 0) {
        if (packet->size > 0) {
            const AVStream *stream = m_format->streams[packet->stream_index];
            // FLV tags are stamped with decode time; for H.264 the distance to presentation time
            // travels in the tag body.
            const int64_t ts = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
            // A positive stream start is subtracted so that the timeline begins at 0: start 1000
            // and decode time 1040 in milliseconds give 40.
            const quint32 ms =
                toMs(ts - (stream->start_time != AV_NOPTS_VALUE && stream->start_time > 0
                               ? stream->start_time
                               : 0),
                     stream->time_base);
            if (packet->stream_index == m_video)
                tag = videoTag(*packet, ms);
            else if (packet->stream_index == m_audio)
                tag = audioTag(*packet, ms);
        }
        // Releases the packet's data before the next read; the tag is unaffected because it holds
        // its own copy.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return tag;
}

std::optional<ProgressiveDemuxer::Tag> ProgressiveDemuxer::videoTag(const AVPacket &packet,
                                                                    quint32 ms) const
{
    const bool key = packet.flags & AV_PKT_FLAG_KEY;
    const auto data = QByteArray(reinterpret_cast<const char *>(packet.data), packet.size);
    const unsigned char frame = key ? kKeyFrame : kInterFrame;
    if (m_videoCodec == AV_CODEC_ID_H264) {
        const AVStream *stream = m_format->streams[m_video];
        int cts = 0;
        // Reordered frames are shown later than they are decoded: presentation 120 ms and decode
        // 40 ms give 80. It stays 0 when either time is missing.
        if (packet.pts != AV_NOPTS_VALUE && packet.dts != AV_NOPTS_VALUE)
            cts =
                int(av_rescale_q(packet.pts - packet.dts, stream->time_base, AVRational{1, 1000}));
        QByteArray body;
        body.reserve(packet.size + 5);
        body.append(char((frame << 4) | kFlvAvc));
        // Packet type 1 marks coded picture data, as opposed to the sequence header's 0.
        body.append(char(1));
        // The composition time is written as 24 bits, high byte first: 80 becomes 00 00 50 in hex.
        body.append(char((cts >> 16) & 0xFF));
        body.append(char((cts >> 8) & 0xFF));
        body.append(char(cts & 0xFF));
        body.append(data);
        return Tag{true, ms, body};
    }
    const unsigned char codec = m_videoCodec == AV_CODEC_ID_FLV1 ? kFlvH263 : kFlvScreen;
    // Frame type in the high four bits, codec in the low: a Sorenson key frame starts with 0x12, a
    // screen video inter frame with 0x23.
    return Tag{true, ms, QByteArray(1, char((frame << 4) | codec)) + data};
}

std::optional<ProgressiveDemuxer::Tag> ProgressiveDemuxer::audioTag(const AVPacket &packet,
                                                                    quint32 ms) const
{
    const auto data = QByteArray(reinterpret_cast<const char *>(packet.data), packet.size);
    if (m_audioCodec == AV_CODEC_ID_AAC)
        return Tag{false, ms, aacTagStart(1) + data};
    // Format 2 in the high bits joins the flags from open(): 44100 Hz stereo gives 0x2F.
    return Tag{false, ms, QByteArray(1, char((kFlvMp3 << 4) | m_audioFlags)) + data};
}

bool ProgressiveDemuxer::seek(double seconds)
{
    // NaN and infinity are refused because converting them to an integer is undefined.
    if (!m_format || !std::isfinite(seconds))
        return false;
    // Stream index -1 makes libavformat read the target in AV_TIME_BASE units, so 7.5 seconds
    // becomes 7500000.
    const int64_t target = int64_t(std::max(0.0, seconds) * AV_TIME_BASE);
    if (av_seek_frame(m_format, -1, target, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    // The headers carry the time asked for, 7500 for 7.5 seconds, while the packets after them
    // start at the key frame found, which may be earlier. A failed seek returns before this and
    // queues nothing.
    m_headerMs = quint32(std::max(0.0, seconds) * 1000);
    queueHeaders();
    return true;
}

} // namespace vz::media
