/*
 * Decodes audio tag bodies to mono 16-bit samples through libavcodec and libswresample. decode()
 * reads the tag header, opens or reuses a decoder that fits it, sends the payload and converts
 * each received frame into one output array. Decoder and resampler state lives on between calls,
 * so the tags of a stream must come in order.
 */
#include "audiodecoder.h"

#include "avcodecutil.h"
#include "ffmpeglog.h"

#include <QLoggingCategory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

Q_LOGGING_CATEGORY(lcAudioDecoder, "vz.media.audiodecoder")

namespace vz::media {

namespace {

// Largest number of samples one tag may decode to (a few seconds at the output rate).
constexpr int kMaxSamplesPerTag = 48000 * 4;

// PCM in platform byte order is read as little-endian. The Nellymoser variants share a decoder and
// differ in the rate and channels that open() takes from the header.
AVCodecID avCodecFor(const AudioTagHeader &h)
{
    switch (h.format) {
    case SoundFormat::PcmPlatform:
    case SoundFormat::PcmLittleEndian:
        return h.sixteenBit ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_PCM_U8;
    case SoundFormat::Adpcm:
        return AV_CODEC_ID_ADPCM_SWF;
    case SoundFormat::Mp3:
    case SoundFormat::Mp38k:
        return AV_CODEC_ID_MP3;
    case SoundFormat::Nellymoser16k:
    case SoundFormat::Nellymoser8k:
    case SoundFormat::Nellymoser:
        return AV_CODEC_ID_NELLYMOSER;
    case SoundFormat::G711ALaw:
        return AV_CODEC_ID_PCM_ALAW;
    case SoundFormat::G711MuLaw:
        return AV_CODEC_ID_PCM_MULAW;
    case SoundFormat::Aac:
        return AV_CODEC_ID_AAC;
    case SoundFormat::Speex:
        return AV_CODEC_ID_SPEEX;
    }
    return AV_CODEC_ID_NONE;
}

// What makes a decoder reusable: a tag that differs in any of these opens a new one.
struct Key {
    int format = -1;
    int rate = 0;
    int channels = 0;
    bool sixteenBit = false;
    bool operator==(const Key &) const = default;
};

} // namespace

// Owns the libav objects. The packet and frame are allocated once and reused for each tag, while
// the decoder and resampler come and go with the format.
struct AudioDecoder::Private {
    AVCodecContext *ctx = nullptr;
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    SwrContext *swr = nullptr;
    Key key;
    // The last accepted-for-opening AAC configuration. close() leaves it alone, so decode() also
    // checks the context and format before treating an equal header as already in use.
    QByteArray aacConfig;
    // The input layout swr was set up for.
    int swrRate = 0, swrChannels = 0, swrFormat = -1;

    ~Private()
    {
        close();
        av_packet_free(&packet);
        av_frame_free(&frame);
    }

    void close()
    {
        avcodec_free_context(&ctx);
        swr_free(&swr);
        swrRate = swrChannels = 0;
        swrFormat = -1;
        key = Key{};
    }

    // Closes first, so a failed open leaves no context and the default key, and a later tag tries
    // again.
    bool open(const AudioTagHeader &h, const QByteArray &extradata)
    {
        close();
        ctx = openDecoder(avCodecFor(h), extradata, [&h](AVCodecContext *c) {
            c->sample_rate = h.sampleRate();
            av_channel_layout_default(&c->ch_layout, h.channels());
            if (h.format == SoundFormat::Adpcm)
                c->bits_per_coded_sample = 4;
        });
        if (!ctx)
            return false;
        key = {int(h.format), h.sampleRate(), h.channels(), h.sixteenBit};
        return true;
    }

    // Builds the resampler from the decoded frame, since its layout can differ from the tag
    // header. The output rate is not compared because it is fixed for the life of an AudioDecoder.
    bool prepareSwr(int outRate)
    {
        const int rate = frame->sample_rate > 0 ? frame->sample_rate : ctx->sample_rate;
        const int channels = frame->ch_layout.nb_channels;
        if (swr && rate == swrRate && channels == swrChannels && frame->format == swrFormat)
            return true;
        // Freed before the checks: a refused layout leaves swr null, which makes the next frame
        // set it up again whatever the remembered values are.
        swr_free(&swr);
        if (rate <= 0 || channels <= 0 || channels > 8)
            return false;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        if (swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_S16, outRate, &frame->ch_layout,
                                AVSampleFormat(frame->format), rate, 0, nullptr) < 0 ||
            swr_init(swr) < 0) {
            swr_free(&swr);
            return false;
        }
        swrRate = rate;
        swrChannels = channels;
        swrFormat = frame->format;
        return true;
    }

    void convert(int outRate, QByteArray &out)
    {
        if (!prepareSwr(outRate))
            return;
        // An upper bound that includes samples the resampler still holds. A frame that could take
        // the tag past the limit is skipped whole; samples already in `out` stay.
        const int64_t room = swr_get_out_samples(swr, frame->nb_samples);
        if (room <= 0 || out.size() / 2 + room > kMaxSamplesPerTag)
            return;
        const qsizetype at = out.size();
        out.resize(at + qsizetype(room) * 2);
        // Taken after the resize, which may move the data.
        auto *dst = reinterpret_cast<uint8_t *>(out.data() + at);
        const int got =
            swr_convert(swr, &dst, int(room), const_cast<const uint8_t **>(frame->extended_data),
                        frame->nb_samples);
        // Cuts the array back to what was really written; an error adds nothing.
        out.resize(at + qsizetype(got > 0 ? got : 0) * 2);
    }
};

AudioDecoder::AudioDecoder(int outputRate)
    : d(std::make_unique<Private>()), m_outputRate(outputRate)
{
    routeFfmpegLog();
}

AudioDecoder::~AudioDecoder() = default;

QByteArray AudioDecoder::decode(const QByteArray &body)
{
    QByteArray out;
    const std::optional<AudioTagHeader> h = readAudioTagHeader(body);
    if (!h)
        return out;
    const QByteArray payload = body.mid(h->payloadOffset);
    const Key key{int(h->format), h->sampleRate(), h->channels(), h->sixteenBit};
    if (h->format == SoundFormat::Aac) {
        if (h->aacPacketType == 0) {
            if (payload.isEmpty() || payload.size() > kMaxSequenceHeaderBytes)
                return out;
            // A repeated sequence header keeps the running decoder and its state. A new
            // configuration, a missing context or a return from another format opens a new one.
            if (payload != d->aacConfig || !d->ctx || d->key.format != key.format) {
                d->aacConfig = payload;
                if (!d->open(*h, payload))
                    qCDebug(lcAudioDecoder) << "AAC sequence header refused";
            }
            return out;
        }
        // AAC data cannot be decoded without its configuration, so it is dropped until a header
        // has opened the decoder. Only the format is compared here: changed rate or channel bits
        // in the tag do not reopen it.
        if (!d->ctx || d->key.format != key.format)
            return out;
    } else if (!d->ctx || !(d->key == key)) {
        if (!d->open(*h, {}))
            return out;
    }
    if (!sendPayload(d->ctx, d->packet, payload))
        return out;
    // One payload can yield several frames or none; the loop ends when the decoder wants more
    // input or reports an error.
    while (avcodec_receive_frame(d->ctx, d->frame) == 0) {
        d->convert(m_outputRate, out);
        av_frame_unref(d->frame);
    }
    return out;
}

} // namespace vz::media
