/*
 * Turns microphone input or a generated sine into blocks of samples and announces them by signal.
 * Both sources end in publish(), which applies the gain, updates the level and emits the block.
 * Device data takes a detour: it is read here, converted on the media worker and handed back
 * before publishing, so the worker touches neither gain nor level.
 */
#include "audiocapture.h"

#include "mediaworker.h"
#include "platform/time/timer.h"

#include <QAudioSource>
#include <QIODevice>

#include <cmath>
#include <numbers>

namespace vz::media {

void AudioCapture::publish(QByteArray samples, qint64 timestampMs)
{
    // The level is measured after the gain, so a meter shows what is sent.
    SamplePath::applyGain(samples, m_gain);
    const int level = SamplePath::level(samples);
    if (level != m_level) {
        m_level = level;
        Q_EMIT levelChanged(level);
    }
    Q_EMIT samplesCaptured(samples, timestampMs);
}

void AudioCapture::resetLevel()
{
    if (m_level == 0)
        return;
    m_level = 0;
    Q_EMIT levelChanged(0);
}

QtAudioCapture::QtAudioCapture(const QAudioDevice &device, QObject *parent)
    : AudioCapture(parent), m_device(device)
{}

// The base destructor cannot reach this override, so the device is closed here.
QtAudioCapture::~QtAudioCapture()
{
    closeDevice();
}

void QtAudioCapture::openDevice()
{
    const QAudioFormat format = m_device.preferredFormat();
    m_source = std::make_unique<QAudioSource>(m_device, format);
    m_path = std::make_shared<SamplePath>(kRate);
    m_io = m_source->start();
    if (!m_io)
        return;
    connect(m_io, &QIODevice::readyRead, this, [this, format] {
        const QByteArray data = m_io->readAll();
        if (data.isEmpty())
            return;
        // Taken at reading, so time spent waiting for the worker does not shift the timestamp.
        const qint64 now = Timer::now();
        QPointer<QtAudioCapture> self(this);
        // The job holds its own reference, so closeDevice() may drop m_path while a conversion
        // runs.
        std::shared_ptr<SamplePath> path = m_path;
        MediaWorker::instance().post([self, path, data, format, now] {
            QByteArray samples = path->convert(data, format);
            if (samples.isEmpty())
                return;
            MediaWorker::instance().deliver(nullptr, [self, samples, now] {
                if (self && self->isOpen())
                    self->publish(samples, now);
            });
        });
    });
}

void QtAudioCapture::closeDevice()
{
    if (m_source)
        m_source->stop();
    // The source owns this QIODevice, so it is forgotten, not deleted.
    m_io = nullptr;
    m_source.reset();
    m_path.reset();
    resetLevel();
}

TestAudioCapture::TestAudioCapture(double frequency, double amplitude, QObject *parent)
    : AudioCapture(parent), m_timer(new Timer(this)), m_frequency(frequency), m_amplitude(amplitude)
{
    m_timer->setRepeating(true);
    connect(m_timer, &Timer::timeout, this, &TestAudioCapture::tick);
}

TestAudioCapture::~TestAudioCapture() = default;

void TestAudioCapture::setTone(double frequency, double amplitude)
{
    m_frequency = frequency;
    m_amplitude = amplitude;
}

void TestAudioCapture::openDevice()
{
    m_startMs = Timer::now();
    m_samples = 0;
    m_timer->start(20);
}

void TestAudioCapture::closeDevice()
{
    m_timer->stop();
    resetLevel();
}

void TestAudioCapture::tick()
{
    // As many samples as the clock says have passed since the device opened.
    const qint64 due = (Timer::now() - m_startMs) * kRate / 1000;
    // Counting from the start keeps rounding from adding up: 20 ms gives 220 samples, 40 ms gives
    // 441, so the second block has 221.
    const qint64 count = due - m_samples;
    if (count <= 0)
        return;
    QByteArray block(qsizetype(count) * 2, Qt::Uninitialized);
    auto *s = reinterpret_cast<int16_t *>(block.data());
    for (qint64 i = 0; i < count; ++i) {
        const double t = double(m_samples + i) / kRate;
        s[i] = int16_t(
            std::lround(32767 * m_amplitude * std::sin(2 * std::numbers::pi * m_frequency * t)));
    }
    const qint64 at = m_startMs + m_samples * 1000 / kRate;
    m_samples = due;
    publish(block, at);
}

} // namespace vz::media
