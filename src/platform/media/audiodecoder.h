#pragma once

#include "flvtag.h"

#include <QByteArray>

#include <memory>

namespace vz::media {

// Decodes the sound of one stream's audio tag bodies (PCM, ADPCM, MP3, Nellymoser, G.711,
// AAC after its sequence header, Speex at 16 kHz) into signed 16-bit mono samples at the
// output rate. A format change opens a new decoder; a broken body gives no samples. Used on
// the media worker thread only.
class AudioDecoder {
public:
    explicit AudioDecoder(int outputRate);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder &) = delete;
    AudioDecoder &operator=(const AudioDecoder &) = delete;

    // The samples of one tag body (host-order int16, mono, outputRate()).
    QByteArray decode(const QByteArray &body);

    int outputRate() const { return m_outputRate; }

private:
    struct Private;
    std::unique_ptr<Private> d;
    int m_outputRate;
};

} // namespace vz::media
