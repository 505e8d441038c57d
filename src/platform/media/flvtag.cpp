#include "flvtag.h"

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

std::optional<VideoTagHeader> readVideoTagHeader(const QByteArray &body)
{
    if (body.isEmpty() || body.size() > kMaxVideoTagBytes)
        return std::nullopt;
    const auto *b = reinterpret_cast<const uint8_t *>(body.constData());
    const int type = b[0] >> 4;
    const int codec = b[0] & 0x0f;
    if (!knownFrameType(type) || !knownVideoCodec(codec))
        return std::nullopt;
    VideoTagHeader h;
    h.frameType = VideoFrameType(type);
    h.codecId = VideoCodecId(codec);
    if (h.frameType == VideoFrameType::Command)
        return h; // carries no picture; callers skip it
    switch (h.codecId) {
    case VideoCodecId::Avc:
        if (body.size() < 5)
            return std::nullopt;
        h.avcPacketType = b[1];
        if (h.avcPacketType > 2)
            return std::nullopt;
        // A signed 24-bit offset.
        h.compositionTime = int32_t((uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 8) | b[4]);
        if (h.compositionTime & 0x800000)
            h.compositionTime -= 0x1000000;
        h.payloadOffset = 5;
        break;
    case VideoCodecId::Vp6:
    case VideoCodecId::Vp6Alpha:
        if (body.size() < 2)
            return std::nullopt;
        h.vp6Adjustment = b[1];
        h.payloadOffset = 2;
        break;
    default:
        break;
    }
    return h;
}

std::optional<AudioTagHeader> readAudioTagHeader(const QByteArray &body)
{
    if (body.isEmpty() || body.size() > kMaxAudioTagBytes)
        return std::nullopt;
    const auto *b = reinterpret_cast<const uint8_t *>(body.constData());
    const int format = b[0] >> 4;
    if (!knownSoundFormat(format))
        return std::nullopt;
    AudioTagHeader h;
    h.format = SoundFormat(format);
    h.rateIndex = (b[0] >> 2) & 3;
    h.sixteenBit = (b[0] >> 1) & 1;
    h.stereo = b[0] & 1;
    if (h.format == SoundFormat::Aac) {
        if (body.size() < 2)
            return std::nullopt;
        h.aacPacketType = b[1];
        if (h.aacPacketType > 1)
            return std::nullopt;
        h.payloadOffset = 2;
    }
    return h;
}

uint8_t videoTagByte(VideoFrameType type, VideoCodecId codec)
{
    return uint8_t((uint8_t(type) << 4) | uint8_t(codec));
}

uint8_t audioTagByte(SoundFormat format, int rateIndex, bool sixteenBit, bool stereo)
{
    return uint8_t((uint8_t(format) << 4) | ((rateIndex & 3) << 2) | (sixteenBit ? 2 : 0) |
                   (stereo ? 1 : 0));
}

} // namespace vz::media
