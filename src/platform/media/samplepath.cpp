/*
 * Resamples captured PCM, chunk by chunk, to signed 16-bit mono with libswresample and then works
 * on those samples. convert() keeps one resampler across calls because a rate change leaves
 * samples buffered in it, and rebuilds it when the input format differs. applyGain() and level()
 * hold no state and expect int16 bytes like those convert() returns, so a level that should
 * reflect the gain has to be taken after it.
 */
#include "samplepath.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vz::media {

namespace {

AVSampleFormat avFormatOf(QAudioFormat::SampleFormat f)
{
    switch (f) {
    case QAudioFormat::UInt8:
        return AV_SAMPLE_FMT_U8;
    case QAudioFormat::Int16:
        return AV_SAMPLE_FMT_S16;
    case QAudioFormat::Int32:
        return AV_SAMPLE_FMT_S32;
    case QAudioFormat::Float:
        return AV_SAMPLE_FMT_FLT;
    default:
        return AV_SAMPLE_FMT_NONE;
    }
}

} // namespace

struct SamplePath::Private {
    SwrContext *swr = nullptr;
    QAudioFormat format;
    ~Private() { swr_free(&swr); }
};

SamplePath::SamplePath(int outputRate) : d(std::make_unique<Private>()), m_outputRate(outputRate) {}

SamplePath::~SamplePath() = default;

QByteArray SamplePath::convert(const QByteArray &data, const QAudioFormat &format)
{
    const AVSampleFormat in = avFormatOf(format.sampleFormat());
    const int channels = format.channelCount();
    // Passing this check also means bytesPerFrame() is above zero for the division further down.
    if (in == AV_SAMPLE_FMT_NONE || channels <= 0 || channels > 8 || format.sampleRate() <= 0)
        return {};
    if (!d->swr || d->format != format) {
        swr_free(&d->swr);
        AVChannelLayout inLayout;
        av_channel_layout_default(&inLayout, channels);
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        if (swr_alloc_set_opts2(&d->swr, &mono, AV_SAMPLE_FMT_S16, m_outputRate, &inLayout, in,
                                format.sampleRate(), 0, nullptr) < 0 ||
            swr_init(d->swr) < 0) {
            // Leaves the pointer null, so the next call tries to set up the resampler again.
            swr_free(&d->swr);
            return {};
        }
        d->format = format;
    }
    // Rounds down: the bytes of an incomplete last frame are dropped, not carried to the next
    // call.
    const int frames = int(data.size() / format.bytesPerFrame());
    // An upper bound that includes samples still buffered; 480 frames from 48000 to 11025 Hz come
    // to about 110.
    const int room = swr_get_out_samples(d->swr, frames);
    if (room <= 0)
        return {};
    QByteArray out(qsizetype(room) * 2, Qt::Uninitialized);
    auto *dst = reinterpret_cast<uint8_t *>(out.data());
    const auto *src = reinterpret_cast<const uint8_t *>(data.constData());
    const int got = swr_convert(d->swr, &dst, room, &src, frames);
    out.resize(qsizetype(std::max(got, 0)) * 2);
    return out;
}

void SamplePath::applyGain(QByteArray &samples, qreal gain)
{
    // A gain of 75 gives 1.5, so a sample of 30000 becomes 45000 and is clipped to 32767. NaN or
    // infinity counts as 50, which changes nothing.
    const double factor = std::clamp<double>(std::isfinite(gain) ? gain : 50, 0, 100) / 50.0;
    if (factor == 1.0)
        return;
    auto *s = reinterpret_cast<int16_t *>(samples.data());
    for (qsizetype i = 0, n = samples.size() / 2; i < n; ++i)
        s[i] = int16_t(std::clamp<long>(std::lround(s[i] * factor), -32768, 32767));
}

int SamplePath::level(const QByteArray &samples)
{
    const auto *s = reinterpret_cast<const int16_t *>(samples.constData());
    int peak = 0;
    for (qsizetype i = 0, n = samples.size() / 2; i < n; ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    // The peak of -32768 is 32768 as an int, hence the limit that keeps the result at 100.
    return int(std::lround(std::min(peak, 32767) * 100.0 / 32767.0));
}

} // namespace vz::media
