#pragma once

#include "progressivestream.h"

#include <QPointer>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace vz {
class Timer;
}

namespace vz::media {

class GrowingBuffer;
class MediaPlayer;

// The progressive stream over HTTP: a QNetworkAccessManager download on the GUI thread into a
// GrowingBuffer (a temporary file), read by libavformat on the stream's reader thread, which
// waits there for bytes and hands the packets, paced at playing speed, to a MediaPlayer that
// decodes them on the media worker and shows and sounds them. A 404 or 410 reports NotFound;
// any other HTTP or network error, and a file that cannot be played, reports Failed; once.
class HttpProgressiveStream : public ProgressiveStream {
    Q_OBJECT
public:
    // How far ahead of the playing position packets are handed over.
    static constexpr int kLeadMs = 300;
    static constexpr qint64 kProgressMs = 250;

    explicit HttpProgressiveStream(QNetworkAccessManager *network = nullptr,
                                   QObject *parent = nullptr);
    ~HttpProgressiveStream() override;

    // The factory for the shared video player.
    static Factory factory();

    void play(const QUrl &url) override;
    void pause() override;
    void resume() override;
    void seek(double seconds) override;
    void close() override;
    double time() const override;
    qint64 bytesLoaded() const override;
    qint64 bytesTotal() const override;
    void setVolume(double volume) override;
    void setVideoSink(QVideoSink *sink) override;
    QSize pictureSize() const override;

    // Where the temporary file lies (empty before play); for tests.
    QString bufferFileName() const;

private:
    struct Reader;
    void onReadyRead();
    void onFinished();
    void fail(Status status);
    void report(Status status);
    void onOpened(double duration);
    void onTag(bool video, quint32 timestampMs, const QByteArray &body, quint64 generation);
    void onEndOfData(quint64 generation);
    void makePlayer();
    void tick();

    QNetworkAccessManager *m_network = nullptr;
    std::unique_ptr<QNetworkAccessManager> m_ownNetwork;
    QPointer<QNetworkReply> m_reply;
    std::shared_ptr<GrowingBuffer> m_buffer;
    std::shared_ptr<Reader> m_reader;
    std::unique_ptr<MediaPlayer> m_player;
    QPointer<QVideoSink> m_sink;
    Timer *m_progress = nullptr;
    double m_volume = 1;
    bool m_opened = false;
    bool m_done = false; // failed or closed: nothing more is reported
    bool m_playing = true;
    bool m_atEnd = false;
    double m_duration = 0;
    double m_timeBase = 0;   // stream time when the clock last started or stopped
    qint64 m_clockStart = 0; // Timer::now() then
    quint64 m_generation = 0;
};

} // namespace vz::media
