/*
 * Encodes mono 16-bit samples to Nellymoser tag bodies through libavcodec. Samples of arbitrary
 * block length are turned into floats and queued, and encode() sends the queue on in whole frames,
 * keeping the rest for the next call. Timestamps come from the first call's time plus a running
 * sample count, so the input must have no gaps.
 */
#include "audioencoder.h"

#include "ffmpeglog.h"

#include "flvtag.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cstring>

namespace vz::media {

namespace {

constexpr int kNellymoserRate = 11025;

class NellymoserEncoder final : public AudioEncoder {
public:
    NellymoserEncoder() { routeFfmpegLog(); }
    // The libav free functions accept null pointers, so this also cleans up after a failed open().
    ~NellymoserEncoder() override
    {
        avcodec_free_context(&m_ctx);
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
    }

    // Must succeed before encode() is called; makeNellymoserEncoder() hands out no encoder
    // otherwise.
    bool open()
    {
        const AVCodec *c = avcodec_find_encoder(AV_CODEC_ID_NELLYMOSER);
        if (!c || !m_frame || !m_packet)
            return false;
        m_ctx = avcodec_alloc_context3(c);
        if (!m_ctx)
            return false;
        m_ctx->sample_rate = kNellymoserRate;
        m_ctx->sample_fmt = AV_SAMPLE_FMT_FLT;
        av_channel_layout_default(&m_ctx->ch_layout, 1);
        // One tick is one sample, so pts values are plain sample counts.
        m_ctx->time_base = AVRational{1, kNellymoserRate};
        if (avcodec_open2(m_ctx, c, nullptr) < 0)
            return false;
        m_frameSize = m_ctx->frame_size > 0 ? m_ctx->frame_size : 256;
        return true;
    }

    int sampleRate() const override { return kNellymoserRate; }

    std::vector<EncodedTag> encode(const QByteArray &samples, quint32 timestampMs) override
    {
        std::vector<EncodedTag> tags;
        // Only the first call's timestamp is used; later ones are ignored in favour of the sample
        // count.
        if (!m_started) {
            m_started = true;
            m_baseMs = timestampMs;
        }
        const auto *s = reinterpret_cast<const int16_t *>(samples.constData());
        const qsizetype n = samples.size() / 2;
        // Scales to the range from -1 to just under 1: -32768 becomes -1.0 and 16384 becomes 0.5.
        for (qsizetype i = 0; i < n; ++i)
            m_pending.push_back(float(s[i]) / 32768.f);
        size_t used = 0;
        // With frames of 256, 600 queued samples give two frames and leave 88.
        while (m_pending.size() - used >= size_t(m_frameSize)) {
            // Unref also resets the fields, so format, rate, layout and length are set anew before
            // the buffer is requested.
            av_frame_unref(m_frame);
            m_frame->nb_samples = m_frameSize;
            m_frame->format = AV_SAMPLE_FMT_FLT;
            m_frame->sample_rate = kNellymoserRate;
            av_channel_layout_default(&m_frame->ch_layout, 1);
            if (av_frame_get_buffer(m_frame, 0) < 0)
                break;
            std::memcpy(m_frame->data[0], m_pending.data() + used, sizeof(float) * m_frameSize);
            m_frame->pts = m_samplesOut;
            m_samplesOut += m_frameSize;
            // Counted before sending, so a frame the encoder refuses is not offered again.
            used += size_t(m_frameSize);
            if (avcodec_send_frame(m_ctx, m_frame) < 0)
                break;
            while (avcodec_receive_packet(m_ctx, m_packet) == 0) {
                EncodedTag tag;
                // A negative pts from encoder delay is held at the base time. A pts of 512 adds
                // 512 * 1000 / 11025 = 46 ms.
                tag.timestamp = m_baseMs + quint32(std::max<int64_t>(0, m_packet->pts) * 1000 /
                                                   kNellymoserRate);
                tag.keyframe = true;
                tag.body.append(char(audioTagByte(SoundFormat::Nellymoser, 1, true, false)));
                tag.body.append(reinterpret_cast<const char *>(m_packet->data), m_packet->size);
                av_packet_unref(m_packet);
                tags.push_back(std::move(tag));
            }
        }
        // Keep the unfinished frame for the next call.
        m_pending.erase(m_pending.begin(), m_pending.begin() + qsizetype(used));
        return tags;
    }

private:
    AVCodecContext *m_ctx = nullptr;
    AVFrame *m_frame = av_frame_alloc();
    AVPacket *m_packet = av_packet_alloc();
    int m_frameSize = 256;
    std::vector<float> m_pending;
    bool m_started = false;
    quint32 m_baseMs = 0;
    int64_t m_samplesOut = 0;
};

} // namespace

std::unique_ptr<AudioEncoder> makeNellymoserEncoder()
{
    auto encoder = std::make_unique<NellymoserEncoder>();
    if (!encoder->open())
        return nullptr;
    return encoder;
}

} // namespace vz::media
