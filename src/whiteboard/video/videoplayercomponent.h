#pragma once

#include "platform/media/progressivestream.h"
#include "platform/time/scheduler.h"
#include "sizedvideoitem.h"

#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QVideoSink;

namespace vz {

struct VideoDTO;
class VideoPlayerControls;

// A shared video on a board: downloads the file progressively, plays it, seeks only inside the
// downloaded part, notices the end and sizes the picture fitted to the board or at its own size.
//
// Use by the board manager: make it and its overlay (VideoPlayerControls), set WhiteboardId and
// setPlayerControls, put both into the board's content container, then showVideo. To take the
// video away: stopBufferingVideo, pauseVideo(0), removeVideo. The server's notices map to
// playVideo, pauseVideo, trackVideo and forceMuteVideo. It raises "notifyVideoBeganResize",
// "notifyVideoEndedResize", "notifyVideoResized" and, after the last failed attempt, the bubbling
// "notifyVideoLoadingError" with its board id.
class VideoPlayerComponent : public SizedVideoItem {
    Q_OBJECT
    QML_ELEMENT

public:
    // Between two download checks of a play or seek that waits for data.
    static constexpr qint64 BUFFER_CHECK_MS = 50;

    explicit VideoPlayerComponent(QQuickItem *parent = nullptr);
    ~VideoPlayerComponent() override;

    // Where new streams come from; the default makes the HTTP download stream. Tests give a
    // scripted one. Applies to players made afterwards.
    static void setDefaultStreamFactory(media::ProgressiveStream::Factory factory);
    // This player's own source of streams.
    void setStreamFactory(media::ProgressiveStream::Factory factory);

    void WhiteboardId(const QString &id) { m_whiteboardId = id; }
    const QString &whiteboardId() const { return m_whiteboardId; }
    void setPlayerControls(VideoPlayerControls *controls);
    VideoPlayerControls *playerControls() const { return m_controls; }

    void showVideo(const VideoDTO &video);
    // A plain record with the keys "url", "currentTime", "playing" and "mutted".
    Q_INVOKABLE void showVideo(const QVariantMap &video);
    Q_INVOKABLE void removeVideo();
    Q_INVOKABLE void playVideo(double time);
    Q_INVOKABLE void pauseVideo(double time, bool ended = false);
    Q_INVOKABLE void trackVideo(double time);
    Q_INVOKABLE void forceMuteVideo(bool muted);
    Q_INVOKABLE void stopBufferingVideo();
    Q_INVOKABLE void toggleShowPlayer();

    // The last position asked for (seconds).
    double position() const { return m_currentVideoTime; }
    // 0 until the metadata gives it.
    double duration() const { return m_totalVideoTime; }
    bool isEnded() const { return m_videoEnded; }
    int loadingRetries() const { return m_loadingRetries; }
    const QUrl &lastLoadedVideoURL() const { return m_lastLoadedVideoURL; }
    media::ProgressiveStream *stream() const { return m_stream.get(); }
    // A play or seek waits for the download.
    bool isWaitingForBuffer() const { return m_waitTask != 0; }

protected:
    QSizeF reportedPictureSize() const override;

private:
    enum class Continuation { Resume, ShowPosition };
    void showRecord(const QString &url, double currentTime, bool playing, bool muted);
    void createStream();
    void discardStream();
    void onNetStatus(media::ProgressiveStream::Status status);
    void checkVideoEnded();
    void seekCurrentTime(Continuation continuation);
    void cancelWait();
    void videoRendered();
    void failLoading();
    QVideoSink *pictureSink() const;

    QString m_whiteboardId;
    QPointer<VideoPlayerControls> m_controls;
    media::ProgressiveStream::Factory m_factory;
    std::unique_ptr<media::ProgressiveStream> m_stream;
    double m_currentVideoTime = 0;
    double m_totalVideoTime = 0;
    bool m_videoEnded = false;
    int m_loadingRetries = 0;
    QUrl m_lastLoadedVideoURL;
    bool m_listeningToRendering = false;
    bool m_failed = false;
    TaskId m_waitTask = 0;
    TaskId m_refusedTask = 0;
    QList<ListenerId> m_controlListeners;
};

} // namespace vz
