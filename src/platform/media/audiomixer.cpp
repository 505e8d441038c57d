/*
 * Mixes the queued sound of all sounding streams into one mono output. push() fills a stream's
 * queue, and mix() drains it and moves that stream's clock, called either by the sink pulling
 * through MixerDevice or by a timer when there is no device. updateOutput() picks between the two
 * as streams come and go.
 */
#include "audiomixer.h"

#include "platform/time/timer.h"

#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vz::media {

namespace {

// The device side of the sink in pull mode: every read is a mix.
class MixerDevice final : public QIODevice {
public:
    explicit MixerDevice(AudioMixer *mixer) : m_mixer(mixer) { open(QIODevice::ReadOnly); }
    qint64 readData(char *data, qint64 maxSize) override
    {
        // mix() returns the full number of frames asked for, padded with silence, so the sink gets
        // data even when no stream sounds.
        const QByteArray block = m_mixer->mix(int(maxSize / 2));
        std::memcpy(data, block.constData(), size_t(block.size()));
        return block.size();
    }
    qint64 writeData(const char *, qint64) override { return -1; }
    // Reports data at all times, since a mix can be made on demand.
    qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }

private:
    AudioMixer *m_mixer;
};

} // namespace

// Never deleted, so no destructor runs during static teardown at exit.
AudioMixer &AudioMixer::instance()
{
    static AudioMixer *mixer = new AudioMixer;
    return *mixer;
}

AudioMixer::AudioMixer() : m_clock(new Timer(this))
{
    m_clock->setRepeating(true);
    connect(m_clock, &Timer::timeout, this, &AudioMixer::consumeByClock);
}

AudioMixer::~AudioMixer() = default;

int AudioMixer::addStream(const QString &name)
{
    const int id = m_nextId++;
    m_streams[id].name = name;
    updateOutput();
    return id;
}

void AudioMixer::removeStream(int id)
{
    m_streams.erase(id);
    updateOutput();
}

void AudioMixer::push(int id, const QByteArray &samples, quint32 timestampMs)
{
    auto it = m_streams.find(id);
    if (it == m_streams.end() || samples.isEmpty())
        return;
    Stream &s = it->second;
    const auto *p = reinterpret_cast<const int16_t *>(samples.constData());
    // Only a push into an empty queue sets the clock; otherwise it runs on by sample count and the
    // given timestamp is ignored.
    if (s.samples.empty())
        s.headTimestampMs = timestampMs;
    s.samples.insert(s.samples.end(), p, p + samples.size() / 2);
    // The cap is 44100 samples. If 48510 are queued, the oldest 4410 go and the head moves on by
    // 100 ms.
    const size_t cap = size_t(kRate) * kMaxBufferedMs / 1000;
    if (s.samples.size() > cap) {
        const size_t drop = s.samples.size() - cap;
        s.samples.erase(s.samples.begin(), s.samples.begin() + qsizetype(drop));
        s.headTimestampMs += double(drop) * 1000 / kRate;
    }
    // Sound starts once 6615 samples (150 ms) are waiting.
    if (!s.sounding && s.samples.size() >= size_t(kRate) * kJitterMs / 1000)
        s.sounding = true;
}

// A volume that is not finite counts as full volume.
void AudioMixer::setVolume(int id, qreal volume)
{
    auto it = m_streams.find(id);
    if (it != m_streams.end())
        it->second.volume = std::isfinite(volume) ? std::clamp<qreal>(volume, 0, 1) : 1;
}

// The stale head timestamp does no harm: position() skips the silent stream, and the next push
// sets it again.
void AudioMixer::clear(int id)
{
    auto it = m_streams.find(id);
    if (it == m_streams.end())
        return;
    it->second.samples.clear();
    it->second.sounding = false;
}

// If several sounding streams share the name, the one with the lowest id answers.
qint64 AudioMixer::position(const QString &name) const
{
    for (const auto &[id, s] : m_streams) {
        if (s.name == name && s.sounding)
            return qint64(s.headTimestampMs);
    }
    return -1;
}

int AudioMixer::bufferedMs(int id) const
{
    auto it = m_streams.find(id);
    return it == m_streams.end() ? 0 : int(it->second.samples.size() * 1000 / kRate);
}

bool AudioMixer::isSounding(int id) const
{
    auto it = m_streams.find(id);
    return it != m_streams.end() && it->second.sounding;
}

QByteArray AudioMixer::mix(int frames)
{
    frames = std::max(frames, 0);
    // Sums are kept in int and clamped at the end, so 30000 + 10000 becomes 32767 and does not
    // wrap.
    std::vector<int> acc(size_t(frames), 0);
    for (auto &[id, s] : m_streams) {
        if (!s.sounding)
            continue;
        const size_t n = std::min(s.samples.size(), size_t(frames));
        for (size_t i = 0; i < n; ++i)
            acc[i] += int(std::lround(s.samples[i] * s.volume));
        s.samples.erase(s.samples.begin(), s.samples.begin() + qsizetype(n));
        // Advances by the samples really taken, not by `frames`, so a starved stream's clock
        // stands still.
        s.headTimestampMs += double(n) * 1000 / kRate;
        // Ran dry: fill the jitter buffer again before it sounds.
        if (s.samples.empty())
            s.sounding = false;
    }
    QByteArray out(qsizetype(frames) * 2, Qt::Uninitialized);
    auto *o = reinterpret_cast<int16_t *>(out.data());
    for (int i = 0; i < frames; ++i)
        o[i] = int16_t(std::clamp(acc[size_t(i)], -32768, 32767));
    return out;
}

void AudioMixer::setDeviceOutput(bool enabled)
{
    m_deviceOutput = enabled;
    m_sink.reset();
    m_pull = nullptr;
    updateOutput();
}

void AudioMixer::updateOutput()
{
    if (m_streams.empty()) {
        m_clock->stop();
        // The sink is stopped and destroyed before the device it reads from.
        if (m_sink)
            m_sink->stop();
        m_sink.reset();
        delete m_pull;
        m_pull = nullptr;
        return;
    }
    // A running output is kept when further streams join.
    if (m_sink || m_clock->isActive())
        return;
    const QAudioDevice device =
        m_deviceOutput ? QMediaDevices::defaultAudioOutput() : QAudioDevice();
    if (!device.isNull()) {
        QAudioFormat format;
        format.setSampleRate(kRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        m_sink = std::make_unique<QAudioSink>(device, format);
        // 5292 bytes, which is 60 ms of sound.
        m_sink->setBufferSize(kRate * 2 * 60 / 1000);
        m_pull = new MixerDevice(this);
        m_pull->setParent(this);
        m_sink->start(m_pull);
        return;
    }
    m_clockAt = Timer::now();
    m_clock->start(kTickMs);
}

void AudioMixer::consumeByClock()
{
    const qint64 now = Timer::now();
    // A 20 ms step consumes 882 frames and moves the clock mark by 20 ms; the mixed samples are
    // discarded.
    const qint64 frames = (now - m_clockAt) * kRate / 1000;
    m_clockAt += frames * 1000 / kRate;
    mix(int(frames));
}

} // namespace vz::media
