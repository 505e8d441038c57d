#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QVideoFrame>

#include <deque>
#include <memory>

#include <QVideoSink>

namespace vz {
class Timer;
}

namespace vz::media {

// Plays one received stream: its audio and video tag bodies are decoded on the media worker;
// the sound goes through its jitter buffer into the mixer, the pictures go to the video sink
// when the sound of the same published name reaches their timestamp (or, without sound, the
// stream's own clock ~150 ms behind its first picture). A picture that is late by then is
// dropped, not queued. Lives on the GUI thread.
class MediaPlayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool outputSound READ outputSound WRITE setOutputSound NOTIFY outputSoundChanged)
    Q_PROPERTY(
        bool outputPicture READ outputPicture WRITE setOutputPicture NOTIFY outputPictureChanged)
    Q_PROPERTY(qreal volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY pictureSizeChanged)
public:
    // Pictures that may wait for their time; the oldest go first.
    static constexpr int kMaxQueuedPictures = 50;
    // A timestamp this far from the clock restarts it (the sender's timeline jumped).
    static constexpr int kResyncMs = 5000;
    static constexpr int kPresentTickMs = 10;

    // `publishedName` ties this stream's pictures to the sound of the same name.
    explicit MediaPlayer(const QString &publishedName = {}, QObject *parent = nullptr);
    ~MediaPlayer() override;

    void pushAudio(quint32 timestampMs, const QByteArray &body);
    void pushVideo(quint32 timestampMs, const QByteArray &body);

    bool outputSound() const { return m_outputSound; }
    void setOutputSound(bool on);
    bool outputPicture() const { return m_outputPicture; }
    void setOutputPicture(bool on);
    // 0 to 1.
    qreal volume() const { return m_volume; }
    void setVolume(qreal volume);

    // Where the pictures go (a VideoView connects its own); may be null.
    void setVideoSink(QVideoSink *sink);
    QVideoSink *videoSink() const { return m_sink; }
    const QVideoFrame &currentPicture() const { return m_current; }
    QSize pictureSize() const { return m_current.size(); }

    int picturesShown() const { return m_shown; }
    int picturesDropped() const { return m_dropped; }

Q_SIGNALS:
    void outputSoundChanged();
    void outputPictureChanged();
    void volumeChanged();
    void pictureSizeChanged();
    void pictureShown(const QVideoFrame &picture);

private:
    struct Decoders;
    void onPicture(const QVideoFrame &picture);
    void onSamples(const QByteArray &samples, quint32 timestampMs);
    void present();
    qint64 clock();

    QString m_name;
    std::shared_ptr<Decoders> m_decoders;
    int m_mixerStream = 0;
    bool m_outputSound = true;
    bool m_outputPicture = true;
    qreal m_volume = 1;
    bool m_waitForKeyframe = true;
    QPointer<QVideoSink> m_sink;
    std::deque<QVideoFrame> m_pictures;
    QVideoFrame m_current;
    Timer *m_presentTimer;
    // The own clock: picture timestamp `m_anchorTs` is due at app time `m_anchorAt`.
    qint64 m_anchorTs = -1;
    qint64 m_anchorAt = 0;
    int m_shown = 0;
    int m_dropped = 0;
};

} // namespace vz::media
