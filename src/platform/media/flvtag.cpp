/*
 * Turns the first bytes of FLV tag bodies into typed headers, and typed values back into first
 * bytes. Reading goes through the stream layer's parser; its plain numbers are checked here before
 * they are cast to enums. A header that comes back therefore has a listed codec, frame type or
 * sound format, and its payloadOffset tells a decoder where to start.
 */
#include "flvtag.h"

#include "platform/rtmp/flvtag.h"

namespace vz::media {

namespace {

bool knownVideoCodec(int id)
{
    return id >= 2 && id <= 7;
}
bool knownFrameType(int type)
{
    return type >= 1 && type <= 5;
}
bool knownSoundFormat(int f)
{
    return (f >= 0 && f <= 8) || f == 10 || f == 11 || f == 14;
}

} // namespace

int AudioTagHeader::sampleRate() const
{
    // These formats fix their own rate whatever the rate bits say: two bits have no value for
    // 16000 or 8000 Hz.
    switch (format) {
    case SoundFormat::Nellymoser16k:
    case SoundFormat::Speex:
        return 16000;
    case SoundFormat::Nellymoser8k:
    case SoundFormat::G711ALaw:
    case SoundFormat::G711MuLaw:
    case SoundFormat::Mp38k:
        return 8000;
    case SoundFormat::Aac:
        return 44100;
    default:
        break;
    }
    static constexpr int rates[] = {5512, 11025, 22050, 44100};
    return rates[rateIndex & 3];
}

int AudioTagHeader::channels() const
{
    switch (format) {
    case SoundFormat::Nellymoser16k:
    case SoundFormat::Nellymoser8k:
    case SoundFormat::Speex:
    case SoundFormat::G711ALaw:
    case SoundFormat::G711MuLaw:
        return 1;
    default:
        return stereo ? 2 : 1;
    }
}

// The bits are read by the stream layer's reader; the decoders add the limits, the codecs
// they know and VP6's adjustment byte.
std::optional<VideoTagHeader> readVideoTagHeader(const QByteArray &body)
{
    // The size is tested before anything is parsed, so an oversized body costs no further work.
    if (body.size() > kMaxVideoTagBytes)
        return std::nullopt;
    const std::optional<rtmp::flv::VideoTagHeader> base = rtmp::flv::readVideoTagHeader(body);
    if (!base || !knownFrameType(base->frameType) || !knownVideoCodec(base->codecId))
        return std::nullopt;
    VideoTagHeader h;
    h.frameType = VideoFrameType(base->frameType);
    h.codecId = VideoCodecId(base->codecId);
    if (h.frameType == VideoFrameType::Command)
        return h; // carries no picture; callers skip it
    h.payloadOffset = base->headerSize;
    if (h.codecId == VideoCodecId::Avc) {
        h.avcPacketType = base->avcPacketType;
        h.compositionTime = base->compositionTimeMs;
    } else if (h.codecId == VideoCodecId::Vp6 || h.codecId == VideoCodecId::Vp6Alpha) {
        // VP6 has one more byte before its data: byte 0 is the tag byte, byte 1 the adjustment,
        // and the data starts at 2.
        if (body.size() < 2)
            return std::nullopt;
        h.vp6Adjustment = uint8_t(body[1]);
        h.payloadOffset = 2;
    }
    return h;
}

std::optional<AudioTagHeader> readAudioTagHeader(const QByteArray &body)
{
    if (body.size() > kMaxAudioTagBytes)
        return std::nullopt;
    const std::optional<rtmp::flv::AudioTagHeader> base = rtmp::flv::readAudioTagHeader(body);
    if (!base || !knownSoundFormat(base->soundFormat))
        return std::nullopt;
    AudioTagHeader h;
    h.format = SoundFormat(base->soundFormat);
    h.rateIndex = base->soundRate;
    h.sixteenBit = base->sixteenBit;
    h.stereo = base->stereo;
    h.payloadOffset = base->headerSize;
    if (h.format == SoundFormat::Aac)
        h.aacPacketType = base->aacPacketType;
    return h;
}

uint8_t videoTagByte(VideoFrameType type, VideoCodecId codec)
{
    return uint8_t((uint8_t(type) << 4) | uint8_t(codec));
}

uint8_t audioTagByte(SoundFormat format, int rateIndex, bool sixteenBit, bool stereo)
{
    // Format 6, rate index 1, 16 bits, mono gives 0x60 | 0x04 | 0x02 = 0x66.
    return uint8_t((uint8_t(format) << 4) | ((rateIndex & 3) << 2) | (sixteenBit ? 2 : 0) |
                   (stereo ? 1 : 0));
}

} // namespace vz::media
