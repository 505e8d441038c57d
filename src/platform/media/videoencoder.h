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
    // The camera's cap, bytes per second, held over every window of capWindowMs: a picture
    // that would break it is skipped before it is encoded.
    int capBytesPerSecond = 12200;
    int capWindowMs = 2000;
    // The rate the encoder aims at, bytes per second (below the cap, as the rate control
    // overshoots by some per cent over two seconds).
    int bytesPerSecond = 12200 * 9 / 10;
    // A keyframe at least this often.
    int keyframeIntervalMs = 2000;
};

// Turns camera pictures into video tag bodies of one codec. Used on the media worker only.
class VideoEncoder {
public:
    virtual ~VideoEncoder() = default;
    // Encodes a planar YUV 4:2:0 picture of the configured size taken at `timestampMs` (as a
    // keyframe when `keyframe` is set). Nothing when the picture is skipped to hold the cap
    // (a keyframe asked for then comes with the next picture that is encoded) or on failure.
    virtual std::optional<EncodedTag> encode(const QVideoFrame &picture, quint32 timestampMs,
                                             bool keyframe) = 0;
    virtual const VideoEncoderSettings &settings() const = 0;
};

// Sorenson H.263 (FLV1, codec id 2) through libavcodec; nullptr when it cannot be opened.
std::unique_ptr<VideoEncoder> makeFlv1Encoder(const VideoEncoderSettings &settings);

} // namespace vz::media
