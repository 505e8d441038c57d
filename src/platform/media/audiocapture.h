#pragma once

#include "capturedevice.h"
#include "samplepath.h"

#include <QAudioDevice>
#include <QByteArray>

#include <memory>

class QAudioSource;
class QIODevice;

namespace vz {
class Timer;
}

namespace vz::media {

// A microphone's sound at the send rate (11025 Hz mono, int16) after our own gain, with its
// activity level (0 to 100) and the raw-sample notification.
class AudioCapture : public CaptureDevice {
    Q_OBJECT
public:
    static constexpr int kRate = 11025;
    using CaptureDevice::CaptureDevice;

    // Linear, 0 to 100, 50 leaves the sound as captured.
    void setGain(qreal gain) { m_gain = gain; }
    qreal gain() const { return m_gain; }
    int level() const { return m_level; }

Q_SIGNALS:
    // Samples that follow the previous ones without a gap; the first was captured at
    // `timestampMs`.
    void samplesCaptured(const QByteArray &samples, qint64 timestampMs);
    void levelChanged(int level);

protected:
    // Applies the gain, measures and hands the samples on (GUI thread).
    void publish(QByteArray samples, qint64 timestampMs);
    void resetLevel();

private:
    qreal m_gain = 50;
    int m_level = 0;
};

// A device microphone through QAudioSource; conversion on the media worker.
class QtAudioCapture final : public AudioCapture {
    Q_OBJECT
public:
    explicit QtAudioCapture(const QAudioDevice &device, QObject *parent = nullptr);
    ~QtAudioCapture() override;

protected:
    void openDevice() override;
    void closeDevice() override;

private:
    QAudioDevice m_device;
    std::unique_ptr<QAudioSource> m_source;
    std::shared_ptr<SamplePath> m_path;
    QIODevice *m_io = nullptr;
};

// A microphone of our own: a sine of the given frequency, or silence (frequency 0), at
// amplitude `amplitude` of full scale, produced in 20 ms blocks on the app's clock.
class TestAudioCapture final : public AudioCapture {
    Q_OBJECT
public:
    explicit TestAudioCapture(double frequency = 440, double amplitude = 0.5,
                              QObject *parent = nullptr);
    ~TestAudioCapture() override;
    void setTone(double frequency, double amplitude);

protected:
    void openDevice() override;
    void closeDevice() override;

private:
    void tick();
    Timer *m_timer;
    double m_frequency;
    double m_amplitude;
    qint64 m_startMs = 0;
    qint64 m_samples = 0;
};

} // namespace vz::media
