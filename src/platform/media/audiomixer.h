#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QString>

#include <deque>
#include <map>
#include <memory>

class QAudioSink;
class QIODevice;

namespace vz {
class Timer;
}

namespace vz::media {

// The one sound output: every playing stream's samples wait in a jitter buffer of their own
// (about 150 ms fill before a stream sounds, again after it ran dry), are mixed with their
// volume, and go to one QAudioSink. Without an output device the mixer still consumes on the
// app's clock, so that stream clocks advance (and tests run in virtual time). The play
// position of each stream's sound is the clock its pictures are shown by.
class AudioMixer : public QObject {
    Q_OBJECT
public:
    static constexpr int kRate = 44100;
    static constexpr int kJitterMs = 150;
    // Most sound a stream may hold; older samples go first.
    static constexpr int kMaxBufferedMs = 1000;
    // How often the clock-driven consumer runs.
    static constexpr int kTickMs = 20;

    static AudioMixer &instance();

    // A stream whose sound belongs to the published name `name`; returns its id.
    int addStream(const QString &name);
    void removeStream(int id);
    // Samples (int16 mono, kRate) beginning at `timestampMs` of the stream's timeline.
    void push(int id, const QByteArray &samples, quint32 timestampMs);
    void setVolume(int id, qreal volume);
    // Drops what the stream holds (its sound was switched off).
    void clear(int id);

    // The timestamp of the sound now heard for `name`; -1 while none sounds.
    qint64 position(const QString &name) const;
    // Mixes `frames` samples (what the output device pulls); the stream clocks move on.
    QByteArray mix(int frames);
    int bufferedMs(int id) const;
    bool isSounding(int id) const;

    // Uses the system's default output device (off in tests: the clock consumer runs then).
    void setDeviceOutput(bool enabled);

private:
    AudioMixer();
    ~AudioMixer() override;
    void updateOutput();
    void consumeByClock();

    struct Stream {
        QString name;
        std::deque<int16_t> samples;
        double headTimestampMs = 0;
        qreal volume = 1;
        bool sounding = false;
    };
    std::map<int, Stream> m_streams;
    int m_nextId = 1;
    bool m_deviceOutput = false;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_pull = nullptr;
    Timer *m_clock;
    qint64 m_clockAt = 0;
};

} // namespace vz::media
