#pragma once

#include <QAudioFormat>
#include <QByteArray>

#include <memory>

namespace vz::media {

// The microphone's own sample path: captured sound converted to the send rate (mono,
// signed 16-bit), then the gain, then the activity level.
class SamplePath {
public:
    explicit SamplePath(int outputRate = 11025);
    ~SamplePath();
    SamplePath(const SamplePath &) = delete;
    SamplePath &operator=(const SamplePath &) = delete;

    // Converts captured bytes in `format` to outputRate() mono int16; empty for a format it
    // cannot read.
    QByteArray convert(const QByteArray &data, const QAudioFormat &format);
    int outputRate() const { return m_outputRate; }

    // Scales int16 samples linearly by gain / 50 (0 to 100, 50 leaves them), clipping at
    // full scale.
    static void applyGain(QByteArray &samples, qreal gain);
    // The activity level of int16 samples: their peak as 0 (silence) to 100 (full scale).
    static int level(const QByteArray &samples);

private:
    struct Private;
    std::unique_ptr<Private> d;
    int m_outputRate;
};

} // namespace vz::media
