#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace vz::rtmp::flv {

// The header of an FLV tag body as audio (type 8) and video (type 9) messages
// carry it: enough to route, drop or decode a tag, nothing of the codec data.

namespace video {
inline constexpr quint8 KeyFrame = 1;
inline constexpr quint8 InterFrame = 2;
inline constexpr quint8 DisposableInterFrame = 3;
inline constexpr quint8 GeneratedKeyFrame = 4;
inline constexpr quint8 InfoFrame = 5;

inline constexpr quint8 Jpeg = 1;
inline constexpr quint8 SorensonH263 = 2; // FLV1
inline constexpr quint8 ScreenVideo = 3;
inline constexpr quint8 Vp6 = 4;
inline constexpr quint8 Vp6Alpha = 5;
inline constexpr quint8 ScreenVideo2 = 6;
inline constexpr quint8 Avc = 7;
} // namespace video

namespace audio {
inline constexpr quint8 Nellymoser = 6;
inline constexpr quint8 Aac = 10;
inline constexpr quint8 Speex = 11;
} // namespace audio

struct VideoTagHeader {
    quint8 frameType = 0; // 1..5, see video::
    quint8 codecId = 0;   // 1..7, see video::
    // AVC only: 0 sequence header, 1 NAL units, 2 end of sequence.
    quint8 avcPacketType = 0;
    qint32 compositionTimeMs = 0;
    int headerSize = 1; // bytes before the codec data

    bool isKeyFrame() const { return frameType == video::KeyFrame; }
};

struct AudioTagHeader {
    quint8 soundFormat = 0; // 0..15
    quint8 soundRate = 0;   // 0: 5.5 kHz, 1: 11 kHz, 2: 22 kHz, 3: 44 kHz
    bool sixteenBit = false;
    bool stereo = false;
    // AAC only: 0 sequence header, 1 raw frames.
    quint8 aacPacketType = 0;
    int headerSize = 1;
};

// Nullopt for a body too short for its header or with values no tag has.
inline std::optional<VideoTagHeader> readVideoTagHeader(const QByteArray &body)
{
    if (body.isEmpty())
        return std::nullopt;
    const auto *p = reinterpret_cast<const uchar *>(body.constData());
    VideoTagHeader h;
    h.frameType = p[0] >> 4;
    h.codecId = p[0] & 0x0F;
    if (h.frameType < video::KeyFrame || h.frameType > video::InfoFrame ||
        h.codecId < video::Jpeg || h.codecId > video::Avc)
        return std::nullopt;
    if (h.codecId == video::Avc && h.frameType != video::InfoFrame) {
        if (body.size() < 5)
            return std::nullopt;
        h.avcPacketType = p[1];
        if (h.avcPacketType > 2)
            return std::nullopt;
        qint32 ct = (qint32(p[2]) << 16) | (qint32(p[3]) << 8) | qint32(p[4]);
        if (ct & 0x800000)
            ct -= 0x1000000; // signed 24 bits
        h.compositionTimeMs = ct;
        h.headerSize = 5;
    }
    return h;
}

inline std::optional<AudioTagHeader> readAudioTagHeader(const QByteArray &body)
{
    if (body.isEmpty())
        return std::nullopt;
    const auto *p = reinterpret_cast<const uchar *>(body.constData());
    AudioTagHeader h;
    h.soundFormat = p[0] >> 4;
    h.soundRate = (p[0] >> 2) & 3;
    h.sixteenBit = (p[0] & 2) != 0;
    h.stereo = (p[0] & 1) != 0;
    if (h.soundFormat == audio::Aac) {
        if (body.size() < 2)
            return std::nullopt;
        h.aacPacketType = p[1];
        if (h.aacPacketType > 1)
            return std::nullopt;
        h.headerSize = 2;
    }
    return h;
}

} // namespace vz::rtmp::flv
