#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace vz::media {

// Limits on what a tag body may carry; larger inputs are dropped.
inline constexpr int kMaxVideoTagBytes = 4 * 1024 * 1024;
inline constexpr int kMaxAudioTagBytes = 256 * 1024;
inline constexpr int kMaxSequenceHeaderBytes = 64 * 1024;
// Largest picture side a decoder hands on; bigger pictures are dropped.
inline constexpr int kMaxPictureSide = 4096;
// The smallest picture side shown; a smaller one is dropped.
inline constexpr int kMinPictureSide = 2;

// The codec ids of an FLV video tag (low nibble of its first byte).
enum class VideoCodecId : uint8_t {
    SorensonH263 = 2,
    ScreenVideo = 3,
    Vp6 = 4,
    Vp6Alpha = 5,
    ScreenVideo2 = 6,
    Avc = 7,
};

// The frame types of an FLV video tag (high nibble of its first byte).
enum class VideoFrameType : uint8_t {
    Key = 1,
    Inter = 2,
    DisposableInter = 3,
    GeneratedKey = 4,
    Command = 5,
};

// The sound formats of an FLV audio tag (high nibble of its first byte).
enum class SoundFormat : uint8_t {
    PcmPlatform = 0,
    Adpcm = 1,
    Mp3 = 2,
    PcmLittleEndian = 3,
    Nellymoser16k = 4,
    Nellymoser8k = 5,
    Nellymoser = 6,
    G711ALaw = 7,
    G711MuLaw = 8,
    Aac = 10,
    Speex = 11,
    Mp38k = 14,
};

struct VideoTagHeader {
    VideoFrameType frameType = VideoFrameType::Inter;
    VideoCodecId codecId = VideoCodecId::SorensonH263;
    // AVC only: 0 sequence header, 1 picture data, 2 end of sequence.
    int avcPacketType = -1;
    // AVC only: presentation offset in ms.
    int32_t compositionTime = 0;
    // VP6 only: the picture size adjustment byte.
    uint8_t vp6Adjustment = 0;
    // Where the codec data begins in the body.
    int payloadOffset = 1;

    bool isKeyframe() const
    {
        return frameType == VideoFrameType::Key || frameType == VideoFrameType::GeneratedKey;
    }
    bool isSequenceHeader() const { return codecId == VideoCodecId::Avc && avcPacketType == 0; }
};

struct AudioTagHeader {
    SoundFormat format = SoundFormat::Nellymoser;
    // The rate bits: 0 5.5 kHz, 1 11 kHz, 2 22 kHz, 3 44 kHz.
    int rateIndex = 0;
    bool sixteenBit = false;
    bool stereo = false;
    // AAC only: 0 sequence header (AudioSpecificConfig), 1 raw data.
    int aacPacketType = -1;
    int payloadOffset = 1;

    // The sample rate the format implies (AAC: until its sequence header says otherwise).
    int sampleRate() const;
    int channels() const;
    bool isSequenceHeader() const { return format == SoundFormat::Aac && aacPacketType == 0; }
};

// Reads the header of a video tag body; nothing for an unknown codec or frame type, a body
// too short for its header, or one above the limit.
std::optional<VideoTagHeader> readVideoTagHeader(const QByteArray &body);
std::optional<AudioTagHeader> readAudioTagHeader(const QByteArray &body);

// The first byte of a video tag body and of an audio tag body.
uint8_t videoTagByte(VideoFrameType type, VideoCodecId codec);
uint8_t audioTagByte(SoundFormat format, int rateIndex, bool sixteenBit, bool stereo);

} // namespace vz::media
