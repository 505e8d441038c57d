#pragma once

#include "encodedtag.h"

#include <QVideoFrame>

#include <memory>
#include <optional>

namespace vz::media {

// The picture settings of an outgoing camera.
struct VideoEncoderSettings {
    int width = 192;
    int height = 144;
    int fps = 25;
    // The rate the encoder aims at, bytes per second (kept below the camera's cap).
    int bytesPerSecond = 12200 * 9 / 10;
    // A keyframe at least this often.
    int keyframeIntervalMs = 2000;
};

// Turns camera pictures into video tag bodies of one codec. Used on the media worker only.
class VideoEncoder {
public:
    virtual ~VideoEncoder() = default;
    // Encodes a planar YUV 4:2:0 picture of the configured size taken at `timestampMs`; the
    // next picture becomes a keyframe when `keyframe` is set. Nothing when the encoder holds
    // the picture back or fails.
    virtual std::optional<EncodedTag> encode(const QVideoFrame &picture, quint32 timestampMs,
                                             bool keyframe) = 0;
    virtual const VideoEncoderSettings &settings() const = 0;
};

// Sorenson H.263 (FLV1, codec id 2) through libavcodec; nullptr when it cannot be opened.
std::unique_ptr<VideoEncoder> makeFlv1Encoder(const VideoEncoderSettings &settings);

} // namespace vz::media
