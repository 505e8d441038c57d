/*
 * Encodes camera pictures as FLV1 tag bodies with libavcodec and keeps their bytes under a cap
 * over a sliding time window. makeFlv1Encoder() hands out an encoder only once open() has
 * succeeded, so encode() can use the context and frame unchecked. encode() first asks withinCap(),
 * then copies, encodes and records the tag's size in m_window for later checks. Skipping comes
 * before encoding because later inter pictures refer to the encoded ones, so an encoded picture
 * left out would spoil them.
 */
#include "videoencoder.h"

#include "ffmpeglog.h"

#include "flvtag.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cstring>
#include <deque>

namespace vz::media {

namespace {

class Flv1Encoder final : public VideoEncoder {
public:
    explicit Flv1Encoder(const VideoEncoderSettings &s) : m_settings(s) { routeFfmpegLog(); }
    ~Flv1Encoder() override
    {
        avcodec_free_context(&m_ctx);
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
    }

    bool open()
    {
        const AVCodec *c = avcodec_find_encoder(AV_CODEC_ID_FLV1);
        // The packet and frame are allocated by the member initialisers, so a failure there shows
        // up here.
        if (!c || !m_packet || !m_frame)
            return false;
        m_ctx = avcodec_alloc_context3(c);
        if (!m_ctx)
            return false;
        m_ctx->width = m_settings.width;
        m_ctx->height = m_settings.height;
        m_ctx->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one picture, which matches the counter that encode() uses as pts.
        m_ctx->time_base = AVRational{1, m_settings.fps};
        m_ctx->framerate = AVRational{m_settings.fps, 1};
        const int64_t bits = int64_t(m_settings.bytesPerSecond) * 8;
        m_ctx->bit_rate = bits;
        // A maximum equal to the aim makes the rate control give up.
        const int64_t cap = int64_t(m_settings.capBytesPerSecond) * 8;
        // With the default settings the aim is 10980 * 8 = 87840 bits per second and the cap
        // 97600, so the cap is used. The added 8 bits matter when the cap is not above the aim.
        m_ctx->rc_max_rate = std::max(cap, bits + 8);
        m_ctx->rc_min_rate = 0;
        // The default tolerance (4 Mbit) lets the rate drift far from the aim.
        m_ctx->bit_rate_tolerance = int(bits / 4);
        m_ctx->rc_buffer_size = int(m_ctx->rc_max_rate);
        // By default 2000 * 25 / 1000 = 50 pictures. An interval shorter than one picture would
        // give 0, hence the minimum of 1. The encoder counts the pictures it gets, so skipped ones
        // stretch the interval in time.
        m_ctx->gop_size = std::max(1, m_settings.keyframeIntervalMs * m_settings.fps / 1000);
        // B-frames would make the encoder hold pictures back, while encode() expects a packet
        // right after each frame it sends.
        m_ctx->max_b_frames = 0;
        m_ctx->thread_count = 1;
        if (avcodec_open2(m_ctx, c, nullptr) < 0)
            return false;
        m_frame->format = AV_PIX_FMT_YUV420P;
        m_frame->width = m_settings.width;
        m_frame->height = m_settings.height;
        return av_frame_get_buffer(m_frame, 0) >= 0;
    }

    std::optional<EncodedTag> encode(const QVideoFrame &picture, quint32 timestampMs,
                                     bool keyframe) override
    {
        // Takes up a keyframe request left by a skipped picture; it stays pending until a packet
        // has come out.
        keyframe = keyframe || m_keyPending;
        if (!withinCap(timestampMs, keyframe)) {
            m_keyPending = keyframe;
            return std::nullopt;
        }
        QVideoFrame in = picture;
        if (in.size() != QSize(m_settings.width, m_settings.height) ||
            in.pixelFormat() != QVideoFrameFormat::Format_YUV420P || !in.map(QVideoFrame::ReadOnly))
            return std::nullopt;
        // The encoder may still hold a reference to the buffer of the previous picture, which must
        // not be overwritten.
        if (av_frame_make_writable(m_frame) < 0) {
            in.unmap();
            return std::nullopt;
        }
        for (int p = 0; p < 3; ++p) {
            // Chroma planes have half the size, rounded up: 96 by 72 for 192x144, and 97 columns
            // for a width of 193. Rows are copied one by one because the two strides may differ.
            const int rows = p == 0 ? m_settings.height : (m_settings.height + 1) / 2;
            const int cols = p == 0 ? m_settings.width : (m_settings.width + 1) / 2;
            for (int y = 0; y < rows; ++y)
                std::memcpy(m_frame->data[p] + y * m_frame->linesize[p],
                            in.bits(p) + y * in.bytesPerLine(p), size_t(cols));
        }
        in.unmap();
        // Counts encoded pictures, so a skipped one leaves no gap for the rate control; the real
        // time travels in the tag.
        m_frame->pts = m_count++;
        m_frame->pict_type = keyframe ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        if (avcodec_send_frame(m_ctx, m_frame) < 0)
            return std::nullopt;
        if (avcodec_receive_packet(m_ctx, m_packet) < 0)
            return std::nullopt;
        m_keyPending = false;
        EncodedTag tag;
        tag.timestamp = timestampMs;
        // Taken from the packet, not the request, since the encoder also places keyframes of its
        // own by gop_size.
        tag.keyframe = m_packet->flags & AV_PKT_FLAG_KEY;
        tag.body.reserve(m_packet->size + 1);
        tag.body.append(
            char(videoTagByte(tag.keyframe ? VideoFrameType::Key : VideoFrameType::Inter,
                              VideoCodecId::SorensonH263)));
        tag.body.append(reinterpret_cast<const char *>(m_packet->data), m_packet->size);
        av_packet_unref(m_packet);
        const int bytes = int(tag.body.size());
        m_window.push_back({timestampMs, bytes});
        (tag.keyframe ? m_lastKeySize : m_lastInterSize) = bytes;
        return tag;
    }

    // Whether a picture at `ts` of about the size of the last one of its kind keeps the bytes
    // of the window that ends with it under the cap.
    bool withinCap(quint32 ts, bool keyframe)
    {
        // With a window of 2000 ms, a tag sent at 0 no longer counts for a picture at 2000. The
        // 64-bit difference turns negative if a timestamp steps back, where an unsigned one would
        // wrap and empty the window.
        while (!m_window.empty() && qint64(ts) - m_window.front().first >= m_settings.capWindowMs)
            m_window.pop_front();
        qint64 used = 0;
        for (const auto &entry : m_window)
            used += entry.second;
        // Both sizes start at 0, so the first picture is judged by the budget alone. A keyframe is
        // not estimated below the last inter picture.
        const int estimate = keyframe ? std::max(m_lastKeySize, m_lastInterSize) : m_lastInterSize;
        // 5 % kept free: a picture may come out larger than the one before it.
        const qint64 budget =
            qint64(m_settings.capBytesPerSecond) * m_settings.capWindowMs * 95 / 100 / 1000;
        return used + estimate <= budget;
    }

    const VideoEncoderSettings &settings() const override { return m_settings; }

private:
    VideoEncoderSettings m_settings;
    AVCodecContext *m_ctx = nullptr;
    AVFrame *m_frame = av_frame_alloc();
    AVPacket *m_packet = av_packet_alloc();
    int64_t m_count = 0;
    bool m_keyPending = false;
    int m_lastKeySize = 0;
    int m_lastInterSize = 0;
    // Timestamp and body size of each tag produced, oldest first; skipped pictures leave no entry.
    std::deque<std::pair<quint32, int>> m_window;
};

} // namespace

std::unique_ptr<VideoEncoder> makeFlv1Encoder(const VideoEncoderSettings &settings)
{
    auto encoder = std::make_unique<Flv1Encoder>(settings);
    // A failed open() may leave a context behind, which the destructor frees on this return.
    if (!encoder->open())
        return nullptr;
    return encoder;
}

} // namespace vz::media
