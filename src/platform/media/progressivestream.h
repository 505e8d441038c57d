#pragma once

#include <QObject>
#include <QSize>
#include <QUrl>

#include <functional>
#include <memory>

class QVideoSink;

namespace vz::media {

// A media file played while it downloads over HTTP: the shared video player's stream. The
// download fills a buffer from the start of the file; the stream plays from it, seeks only
// inside the part already downloaded and tells how much of the file has arrived.
//
// Every call and every signal is on the GUI thread. Status reports come one at a time; an
// attempt reports at most one failure (NotFound or Failed), after which it reports nothing.
class ProgressiveStream : public QObject {
    Q_OBJECT
public:
    enum class Status {
        NotFound, // the server answered 404 or 410
        Failed,   // any other HTTP or network error, or a file that cannot be played
        Started,  // the file opened; playback may begin
        Paused,
        Resumed,
        Seeked,
        Buffering, // playback waits for bytes
        Progress,  // periodic report while playing
        Stopped,   // playback reached the end of the data
    };
    Q_ENUM(Status)

    using Factory = std::function<std::unique_ptr<ProgressiveStream>()>;

    explicit ProgressiveStream(QObject *parent = nullptr) : QObject(parent) {}
    ~ProgressiveStream() override = default;

    // Starts the download of `url` and opens the file as soon as enough has arrived. Playback
    // starts unless pause() follows.
    virtual void play(const QUrl &url) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // To `seconds`, which the caller keeps inside the downloaded part.
    virtual void seek(double seconds) = 0;
    // Ends playback and the download and drops the buffer. Nothing is reported afterwards.
    virtual void close() = 0;

    // Seconds into the file of what is played now.
    virtual double time() const = 0;
    virtual qint64 bytesLoaded() const = 0;
    // 0 until the size of the file is known.
    virtual qint64 bytesTotal() const = 0;
    // 0 to 1.
    virtual void setVolume(double volume) = 0;
    // Where the pictures go; nullptr shows none.
    virtual void setVideoSink(QVideoSink *sink) = 0;
    // The picture's own size; empty before the first picture.
    virtual QSize pictureSize() const = 0;

Q_SIGNALS:
    void statusReported(vz::media::ProgressiveStream::Status status);
    // The file's metadata: its duration in seconds.
    void metaDataReceived(double duration);
    void pictureSizeChanged();
};

} // namespace vz::media
