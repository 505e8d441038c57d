/*
 * Decodes the video tag bodies of a stream with libavcodec and copies the pictures into Qt frames.
 * decode() reads the tag header, makes sure a decoder for that codec is open, sends the payload
 * and drains what comes out through toVideoFrame(). AVC differs in that its decoder is opened by a
 * sequence header tag, and pictures before that are dropped. Private keeps the packet, frame and
 * scaler across tags and codec changes, while the codec context is replaced.
 */
#include "videodecoder.h"

#include "avcodecutil.h"
#include "ffmpeglog.h"

#include <QLoggingCategory>
#include <QVideoFrameFormat>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

Q_LOGGING_CATEGORY(lcVideoDecoder, "vz.media.videodecoder")

namespace vz::media {

namespace {

AVCodecID avCodecFor(VideoCodecId id)
{
    switch (id) {
    case VideoCodecId::SorensonH263:
        return AV_CODEC_ID_FLV1;
    case VideoCodecId::ScreenVideo:
        return AV_CODEC_ID_FLASHSV;
    case VideoCodecId::Vp6:
        return AV_CODEC_ID_VP6F;
    case VideoCodecId::Vp6Alpha:
        return AV_CODEC_ID_VP6A;
    case VideoCodecId::ScreenVideo2:
        return AV_CODEC_ID_FLASHSV2;
    case VideoCodecId::Avc:
        return AV_CODEC_ID_H264;
    }
    return AV_CODEC_ID_NONE;
}

} // namespace

struct VideoDecoder::Private {
    AVCodecContext *ctx = nullptr;
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    SwsContext *sws = nullptr;
    // Set exactly while ctx is open: close() clears both and open() sets this last. decode()
    // relies on it before using ctx.
    std::optional<VideoCodecId> codec;
    QByteArray avcConfig;

    ~Private()
    {
        close();
        av_packet_free(&packet);
        av_frame_free(&frame);
        sws_freeContext(sws);
    }

    // Harmless when nothing is open, since avcodec_free_context() accepts a null context and
    // leaves the pointer null.
    void close()
    {
        avcodec_free_context(&ctx);
        codec.reset();
    }

    bool open(VideoCodecId id, const QByteArray &extradata)
    {
        close();
        ctx = openDecoder(avCodecFor(id), extradata, [](AVCodecContext *c) {
            // Bounds the area before the decoder allocates a picture. It does not bound each side:
            // a picture twice kMaxPictureSide wide and a quarter of it high passes here and is
            // turned away in toVideoFrame().
            c->max_pixels = int64_t(kMaxPictureSide) * kMaxPictureSide;
            // Frame threading would hold pictures back by some frames, which a live stream would
            // show as delay.
            c->thread_count = 1;
        });
        if (!ctx)
            return false;
        codec = id;
        return true;
    }

    std::optional<QVideoFrame> toVideoFrame(quint32 ts)
    {
        const int w = frame->width;
        const int h = frame->height;
        // Qt's planar frames divide by zero when mapped one row high, so a picture needs two rows
        // (and two columns) to be shown.
        if (w < kMinPictureSide || h < kMinPictureSide || w > kMaxPictureSide ||
            h > kMaxPictureSide)
            return std::nullopt;
        QVideoFrame out(QVideoFrameFormat(QSize(w, h), QVideoFrameFormat::Format_YUV420P));
        if (!out.map(QVideoFrame::WriteOnly))
            return std::nullopt;
        uint8_t *dst[4] = {out.bits(0), out.bits(1), out.bits(2), nullptr};
        int dstStride[4] = {out.bytesPerLine(0), out.bytesPerLine(1), out.bytesPerLine(2), 0};
        // Reuses the context while size and pixel format stay the same and replaces it when they
        // change mid-stream. The old pointer may be freed by the call, so the result must be
        // stored back even when it is null.
        sws = sws_getCachedContext(sws, w, h, AVPixelFormat(frame->format), w, h,
                                   AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) {
            out.unmap();
            return std::nullopt;
        }
        sws_scale(sws, frame->data, frame->linesize, 0, h, dst, dstStride);
        out.unmap();
        // Milliseconds to microseconds: 40 becomes 40000. Widened first, as 32 bits would overflow
        // beyond 4294967 ms, about 71 minutes.
        out.setStartTime(qint64(ts) * 1000);
        return out;
    }
};

VideoDecoder::VideoDecoder() : d(std::make_unique<Private>())
{
    routeFfmpegLog();
}

VideoDecoder::~VideoDecoder() = default;

std::optional<VideoCodecId> VideoDecoder::codec() const
{
    return d->codec;
}

std::optional<QVideoFrame> VideoDecoder::decode(const QByteArray &body, quint32 timestampMs)
{
    const std::optional<VideoTagHeader> h = readVideoTagHeader(body);
    if (!h || h->frameType == VideoFrameType::Command)
        return std::nullopt;
    const QByteArray payload = body.mid(h->payloadOffset);
    if (h->codecId == VideoCodecId::Avc) {
        if (h->avcPacketType == 0) {
            if (payload.isEmpty() || payload.size() > kMaxSequenceHeaderBytes)
                return std::nullopt;
            // A repeated identical header keeps the decoder and its reference pictures, which a
            // reopening would lose until the next keyframe. The codec test makes the same bytes
            // open it again after another codec took over or the last attempt failed.
            if (payload != d->avcConfig || d->codec != VideoCodecId::Avc) {
                d->avcConfig = payload;
                if (!d->open(VideoCodecId::Avc, payload))
                    qCDebug(lcVideoDecoder) << "AVC sequence header refused";
            }
            return std::nullopt;
        }
        // In FLV, AVC packet type 1 carries picture data; an end-of-sequence packet (2) has
        // nothing to show.
        if (h->avcPacketType != 1 || d->codec != VideoCodecId::Avc)
            return std::nullopt;
    } else if (d->codec != h->codecId) {
        // The VP6 decoders of libavcodec take the adjustment byte from the extradata, so it has to
        // be there when the decoder opens.
        const QByteArray extra =
            (h->codecId == VideoCodecId::Vp6 || h->codecId == VideoCodecId::Vp6Alpha)
                ? QByteArray(1, char(h->vp6Adjustment))
                : QByteArray();
        if (!d->open(h->codecId, extra))
            return std::nullopt;
    }
    // For a tag at 1000 ms with a composition time of 80 the two times passed are 1000 and 1080.
    if (!sendPayload(d->ctx, d->packet, payload, timestampMs,
                     qint64(timestampMs) + h->compositionTime, h->isKeyframe()))
        return std::nullopt;
    std::optional<QVideoFrame> result;
    // Draining until the call fails leaves the decoder ready to accept the next packet.
    while (avcodec_receive_frame(d->ctx, d->frame) == 0) {
        // With several pictures out at once only the newest is shown.
        const int64_t pts = d->frame->best_effort_timestamp;
        // A missing timestamp is negative in libavutil; that, or one beyond 32 bits, falls back to
        // the time of the tag.
        result = d->toVideoFrame(pts >= 0 && pts <= UINT32_MAX ? quint32(pts) : timestampMs);
        av_frame_unref(d->frame);
    }
    return result;
}

} // namespace vz::media
