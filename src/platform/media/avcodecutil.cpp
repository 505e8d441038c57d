/*
 * Copies codec configuration and payloads into the padded buffers that libavcodec requires.
 */
#include "avcodecutil.h"

#include <cstring>

namespace vz::media {

bool copyExtradata(AVCodecContext *ctx, const QByteArray &extradata)
{
    if (extradata.isEmpty())
        return true;
    // Allocated with libav's allocator because avcodec_free_context() frees it; the padding is
    // zeroed.
    ctx->extradata =
        static_cast<uint8_t *>(av_mallocz(size_t(extradata.size()) + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!ctx->extradata)
        return false;
    std::memcpy(ctx->extradata, extradata.constData(), size_t(extradata.size()));
    ctx->extradata_size = int(extradata.size());
    return true;
}

bool sendPayload(AVCodecContext *ctx, AVPacket *packet, const QByteArray &payload, int64_t dts,
                 int64_t pts, bool key)
{
    // An empty packet would tell the decoder that the stream has ended.
    if (payload.isEmpty() || av_new_packet(packet, int(payload.size())) < 0)
        return false;
    std::memcpy(packet->data, payload.constData(), size_t(payload.size()));
    packet->dts = dts;
    packet->pts = pts;
    if (key)
        packet->flags |= AV_PKT_FLAG_KEY;
    const int sent = avcodec_send_packet(ctx, packet);
    // Leaves the caller's packet blank for reuse, whether or not it was accepted.
    av_packet_unref(packet);
    return sent >= 0;
}

} // namespace vz::media
