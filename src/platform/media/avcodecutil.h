#pragma once

#include <QByteArray>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace vz::media {

// Opens a decoder for `id` with a padded copy of `extradata` (a codec configuration), after
// `configure` has set the context up; nullptr when the codec is missing or refuses.
template <class Configure>
AVCodecContext *openDecoder(AVCodecID id, const QByteArray &extradata, Configure configure);

// Sends one payload to the decoder in a padded packet (decoders may read past the end);
// false when the decoder refuses it.
bool sendPayload(AVCodecContext *ctx, AVPacket *packet, const QByteArray &payload,
                 int64_t dts = AV_NOPTS_VALUE, int64_t pts = AV_NOPTS_VALUE, bool key = false);

// Implementation of the template, with its non-template part.
bool copyExtradata(AVCodecContext *ctx, const QByteArray &extradata);

template <class Configure>
AVCodecContext *openDecoder(AVCodecID id, const QByteArray &extradata, Configure configure)
{
    const AVCodec *codec = avcodec_find_decoder(id);
    if (!codec)
        return nullptr;
    AVCodecContext *ctx = avcodec_alloc_context3(codec);
    if (!ctx)
        return nullptr;
    configure(ctx);
    if (!copyExtradata(ctx, extradata) || avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

} // namespace vz::media
