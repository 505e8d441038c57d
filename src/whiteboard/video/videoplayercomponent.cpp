/*
 * Plays one shared video through a replaceable stream and keeps the overlay in step with it.
 * Showing a video resets the state, makes the stream, starts a play or seek and listens to the
 * overlay's events. Plays and seeks meet in seekCurrentTime, which checks again on a timer until
 * the download has passed the wanted position. Status reports from the stream drive the end check,
 * the retries and the final failure. Removing the video cancels the timers, drops the stream and
 * takes the listeners off.
 */
#include "videoplayercomponent.h"

#include "gateway/entities/videodto.h"
#include "gateway/events/notifyvideopausedevent.h"
#include "gateway/events/notifyvideoplayedevent.h"
#include "gateway/events/notifyvideotrackedevent.h"
#include "platform/media/httpprogressivestream.h"
#include "platform/time/timer.h"
#include "room/context/roomcontext.h"
#include "videoaddress.h"
#include "videoplayercontrols.h"
#include "videoresizeevents.h"

#include <QVideoSink>

#include <cmath>

namespace vz {

namespace {
media::ProgressiveStream::Factory &defaultFactory()
{
    static media::ProgressiveStream::Factory factory = media::HttpProgressiveStream::factory();
    return factory;
}

// A position of NaN or infinity would never lie below the downloaded part, so seekCurrentTime
// would keep waiting for it.
double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0;
}
} // namespace

VideoPlayerComponent::VideoPlayerComponent(QQuickItem *parent)
    : SizedVideoItem(parent), m_factory(defaultFactory())
{
    setVisible(false);
}

VideoPlayerComponent::~VideoPlayerComponent()
{
    cancelWait();
    Timer::cancel(m_refusedTask);
    discardStream();
    // The overlay is held by a QPointer, which turns null if it is destroyed before the player;
    // its listeners are then gone with it.
    for (ListenerId id : std::as_const(m_controlListeners))
        if (m_controls)
            m_controls->removeEventListener(id);
}

void VideoPlayerComponent::setDefaultStreamFactory(media::ProgressiveStream::Factory factory)
{
    defaultFactory() = std::move(factory);
}

void VideoPlayerComponent::setStreamFactory(media::ProgressiveStream::Factory factory)
{
    m_factory = std::move(factory);
}

void VideoPlayerComponent::setPlayerControls(VideoPlayerControls *controls)
{
    m_controls = controls;
}

void VideoPlayerComponent::showVideo(const VideoDTO &video)
{
    showRecord(video.url, video.currentTime, video.playing, video.mutted);
}

void VideoPlayerComponent::showVideo(const QVariantMap &video)
{
    // A missing key gives an invalid QVariant, so it counts as an empty address, position 0, not
    // playing or not muted.
    const QVariant time = video.value(QStringLiteral("currentTime"));
    showRecord(video.value(QStringLiteral("url")).toString(), time.isValid() ? time.toDouble() : 0,
               video.value(QStringLiteral("playing")).toBool(),
               video.value(QStringLiteral("mutted")).toBool());
}

void VideoPlayerComponent::showRecord(const QString &url, double currentTime, bool playing,
                                      bool muted)
{
    // All of this is reset before the stream is made: a leftover m_failed would block seeks and
    // swallow the next error, and a leftover duration would let a seek run before the new metadata
    // arrives.
    m_loadingRetries = RoomContext::DocumentVideoLoadingRetries();
    m_currentVideoTime = finiteOrZero(currentTime);
    m_totalVideoTime = 0;
    m_videoEnded = false;
    m_failed = false;
    m_listeningToRendering = true;

    m_lastLoadedVideoURL = playableVideoAddress(url);
    createStream();

    // A paused video at position 0 needs nothing here, as createStream leaves the stream paused.
    // With the duration still 0, a play or seek made now normally starts as a wait.
    if (m_currentVideoTime > 0 || playing) {
        if (playing)
            playVideo(m_currentVideoTime);
        else
            trackVideo(m_currentVideoTime);
    }
    forceMuteVideo(muted);

    // The overlay only announces what the user did; these listeners carry it out on the stream,
    // through the same methods that outside callers use.
    if (m_controls) {
        m_controlListeners << m_controls->on<NotifyVideoPlayedEvent>(
            NotifyVideoPlayedEvent::EVENT_NOTIFYVIDEOPLAYED, this,
            [this](NotifyVideoPlayedEvent &e) { playVideo(e.TrackValue()); });
        m_controlListeners << m_controls->on<NotifyVideoPausedEvent>(
            NotifyVideoPausedEvent::EVENT_NOTIFYVIDEOPAUSED, this,
            [this](NotifyVideoPausedEvent &e) { pauseVideo(e.TrackValue()); });
        m_controlListeners << m_controls->on<NotifyVideoTrackedEvent>(
            NotifyVideoTrackedEvent::EVENT_NOTIFYVIDEOTRACKED, this,
            [this](NotifyVideoTrackedEvent &e) { trackVideo(e.TrackValue()); });
    }

    setNativeSize(reportedPictureSize());
    setScale(1);
    setPicture(partItem(QStringLiteral("video")));
    startWidthWatch();
    setVisible(true);
    setFitToScreen(VideoWidth() <= 0 || VideoHeight() <= 0);
}

void VideoPlayerComponent::createStream()
{
    // The tests run from left to right: the factory is called only for a usable address, and a
    // null stream from it counts as a refusal too.
    if (m_lastLoadedVideoURL.isEmpty() || !m_factory || !(m_stream = m_factory())) {
        // Never requested: not an http or https address, or no way to play it. Reported after
        // the caller's showVideo has returned, as a download failure would be.
        m_loadingRetries = 0;
        Timer::cancel(m_refusedTask);
        m_refusedTask = Timer::callLater(0, this, [this] {
            m_refusedTask = 0;
            failLoading();
        });
        return;
    }
    // The signals are connected and the overlay gets the stream before play(), so that an early
    // report is not missed and the mute state is already applied. The raw pointer stays usable
    // even if a report during play() discards the stream, because discardStream deletes it later.
    media::ProgressiveStream *s = m_stream.get();
    connect(s, &media::ProgressiveStream::metaDataReceived, this, [this](double duration) {
        m_totalVideoTime = finiteOrZero(duration);
        if (m_controls)
            m_controls->setTotalVideoTime(m_totalVideoTime);
    });
    connect(s, &media::ProgressiveStream::statusReported, this, &VideoPlayerComponent::onNetStatus);
    connect(s, &media::ProgressiveStream::pictureSizeChanged, this,
            &VideoPlayerComponent::videoRendered);
    if (m_controls)
        m_controls->setStream(s);
    s->play(m_lastLoadedVideoURL);
    // The download goes on while playback is held; seekCurrentTime resumes it once enough data is
    // there.
    s->pause();
    s->setVideoSink(pictureSink());
}

void VideoPlayerComponent::discardStream()
{
    if (!m_stream)
        return;
    // Disconnecting comes first, so that a status raised by close() cannot reach onNetStatus and
    // start another attempt.
    m_stream->disconnect(this);
    m_stream->close();
    // A report may be on its way out of the stream right now: let it finish first.
    m_stream.release()->deleteLater();
}

void VideoPlayerComponent::onNetStatus(media::ProgressiveStream::Status status)
{
    using S = media::ProgressiveStream::Status;
    if (status != S::NotFound && status != S::Failed) {
        checkVideoEnded();
        return;
    }
    // The count is of further attempts: with 2 retries the address is tried three times before the
    // error is raised.
    if (m_loadingRetries <= 0) {
        failLoading();
        return;
    }
    // The next attempt at once, with the same address.
    discardStream();
    // Lowered before the new stream is made, since that stream may fail at once and come back
    // here. A waiting play or seek survives the change, because each check reads the current
    // m_stream.
    --m_loadingRetries;
    createStream();
}

void VideoPlayerComponent::failLoading()
{
    if (m_failed)
        return;
    // Lets the error go out once per shown video, and makes seekCurrentTime return early from now
    // on.
    m_failed = true;
    // The stream is only disconnected, not deleted, since this can run inside one of its own
    // signals.
    if (m_stream)
        m_stream->disconnect(this);
    cancelWait();
    dispatchEvent(NotifyVideoLoadingErrorEvent(m_whiteboardId));
}

void VideoPlayerComponent::checkVideoEnded()
{
    if (!m_stream)
        return;
    // With a duration of 60 and the margin of 0.5, 59.5 is not yet the end but 59.6 is. The test
    // for t above 0 keeps a clip shorter than the margin from ending before it has started.
    const double t = m_stream->time();
    // Also a video played from 0 and never sought ends.
    if (t > 0 && m_totalVideoTime > 0 && !m_videoEnded &&
        t > m_totalVideoTime - VideoPlayerControls::END_MARGIN) {
        // Set before pausing, because the pause and seek may report a status and lead back here.
        m_videoEnded = true;
        pauseVideo(m_totalVideoTime, true);
    }
}

void VideoPlayerComponent::playVideo(double time)
{
    time = finiteOrZero(time);
    if (m_controls && VideoPlayerControls::canControl())
        m_controls->setTimeoutToHideControls();
    // A play from any position but the exact end arms the end check again.
    m_videoEnded = m_totalVideoTime > 0 && time == m_totalVideoTime;
    m_currentVideoTime = time;
    seekCurrentTime(Continuation::Resume);
}

void VideoPlayerComponent::pauseVideo(double time, bool ended)
{
    time = finiteOrZero(time);
    // A play or seek still waiting for the download must not resume after this pause.
    cancelWait();
    if (m_stream) {
        m_stream->pause();
        m_stream->seek(time);
    }
    if (m_controls) {
        m_controls->adjustTracker(time);
        m_controls->stopPlaying(ended);
    }
}

void VideoPlayerComponent::trackVideo(double time)
{
    m_currentVideoTime = finiteOrZero(time);
    // The overlay's playing state decides whether playback goes on after the seek. The stream is
    // paused first so that the old position does not play on during a wait.
    if (m_controls && m_controls->isVideoPlaying()) {
        if (m_stream)
            m_stream->pause();
        seekCurrentTime(Continuation::Resume);
    } else {
        seekCurrentTime(Continuation::ShowPosition);
    }
}

void VideoPlayerComponent::seekCurrentTime(Continuation continuation)
{
    // One wait per player: the latest play or seek replaces an earlier one.
    cancelWait();
    if (m_failed || !m_stream)
        return;
    // Estimates the playable seconds from the share of bytes loaded, as if they were spread evenly
    // over the duration. With 120 seconds and 3 of 12 MB loaded this gives 30: a seek to 20 runs
    // now, one to 40 waits. An unknown duration or size gives 0, so even position 0 waits.
    const qint64 total = m_stream->bytesTotal();
    const double available =
        (m_totalVideoTime > 0 && total > 0)
            ? m_totalVideoTime * double(m_stream->bytesLoaded()) / double(total)
            : 0;
    if (!(available > m_currentVideoTime)) {
        m_waitTask = Timer::callLater(BUFFER_CHECK_MS, this, [this, continuation] {
            // Cleared first, because this task has already fired and isWaitingForBuffer reads the
            // id.
            m_waitTask = 0;
            seekCurrentTime(continuation);
        });
        return;
    }
    // The stream is moved before it resumes, and the overlay is told last, so its tracker starts
    // from the new position.
    m_stream->seek(m_currentVideoTime);
    if (continuation == Continuation::Resume)
        m_stream->resume();
    if (m_controls) {
        m_controls->adjustTracker(m_currentVideoTime);
        if (continuation == Continuation::Resume)
            m_controls->startPlaying();
    }
}

void VideoPlayerComponent::cancelWait()
{
    Timer::cancel(m_waitTask);
    m_waitTask = 0;
}

void VideoPlayerComponent::forceMuteVideo(bool muted)
{
    if (m_controls)
        m_controls->forceMuteVideo(muted);
}

void VideoPlayerComponent::stopBufferingVideo()
{
    if (m_controls)
        m_controls->stopBufferingVideo();
}

void VideoPlayerComponent::toggleShowPlayer()
{
    if (m_controls)
        m_controls->toggleShowPlayer();
}

void VideoPlayerComponent::removeVideo()
{
    cancelWait();
    Timer::cancel(m_refusedTask);
    m_refusedTask = 0;
    // Leaving the board ends the sound and the download at once and drops the buffer.
    discardStream();
    if (m_controls) {
        m_controls->stopAll();
        // The stream is already discarded, so the overlay must let go of it as well.
        m_controls->setStream(nullptr);
        for (ListenerId id : std::as_const(m_controlListeners))
            m_controls->removeEventListener(id);
    }
    // Emptied so that the destructor does not remove the same listeners again.
    m_controlListeners.clear();
    m_listeningToRendering = false;
    if (QQuickItem *picture = partItem(QStringLiteral("video")))
        picture->setVisible(false);
    setPicture(nullptr);
    endWidthWatch();
    setVisible(false);
}

void VideoPlayerComponent::videoRendered()
{
    if (!m_listeningToRendering)
        return;
    const QSizeF size = reportedPictureSize();
    // A report without a width leaves the flag set, so the next one is still used; the first real
    // size is taken and later ones are ignored.
    if (size.width() <= 0)
        return;
    m_listeningToRendering = false;
    setNativeSize(size);
    adjustVideoSize();
}

QSizeF VideoPlayerComponent::reportedPictureSize() const
{
    return m_stream ? QSizeF(m_stream->pictureSize()) : QSizeF(0, 0);
}

QVideoSink *VideoPlayerComponent::pictureSink() const
{
    // The sink is found by property name, as on Qt Multimedia's VideoOutput; a missing part or
    // property gives null.
    if (QObject *video = part(QStringLiteral("video")))
        return video->property("videoSink").value<QVideoSink *>();
    return nullptr;
}

} // namespace vz
