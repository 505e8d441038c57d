#pragma once

#include "flvtag.h"

#include <QVideoFrame>

#include <memory>
#include <optional>

namespace vz::media {

// Decodes the pictures of one stream's video tag bodies (FLV1, screen video 1 and 2, VP6,
// VP6 with alpha, AVC after its sequence header) into planar YUV 4:2:0 frames whose start
// time is the tag's timestamp in microseconds. A codec change opens a new decoder; an AVC
// picture before its sequence header, a broken body and a picture above kMaxPictureSide give
// nothing. Used on the media worker thread only.
class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder &) = delete;
    VideoDecoder &operator=(const VideoDecoder &) = delete;

    std::optional<QVideoFrame> decode(const QByteArray &body, quint32 timestampMs);

    // The codec of the open decoder, if any.
    std::optional<VideoCodecId> codec() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vz::media
