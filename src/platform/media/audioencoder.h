#pragma once

#include "encodedtag.h"

#include <memory>
#include <vector>

namespace vz::media {

// Turns microphone samples into audio tag bodies of one codec. Used on the media worker only.
class AudioEncoder {
public:
    virtual ~AudioEncoder() = default;
    // The sample rate the encoder takes (mono, signed 16-bit).
    virtual int sampleRate() const = 0;
    // Takes samples that follow the previous ones without a gap and starting at
    // `timestampMs`; returns the tags completed so far, stamped by their first sample.
    virtual std::vector<EncodedTag> encode(const QByteArray &samples, quint32 timestampMs) = 0;
};

// Nellymoser (sound format 6) at 11025 Hz mono through libavcodec; nullptr when it cannot be
// opened.
std::unique_ptr<AudioEncoder> makeNellymoserEncoder();

} // namespace vz::media
