/*
 * Holds what the overlay shows and turns the user's actions into events. It never plays, pauses or
 * seeks the stream itself, only sets its volume; the player does the rest and answers through
 * startPlaying, stopPlaying and adjustTracker. Two timers poll the stream, one for the downloaded
 * share and one for the position, and both do nothing while there is no stream. The private
 * setters store a value and signal it to the bound QML.
 */
#include "videoplayercontrols.h"

#include "gateway/events/notifyvideomutedevent.h"
#include "gateway/events/notifyvideopausedevent.h"
#include "gateway/events/notifyvideoplayedevent.h"
#include "gateway/events/notifyvideotrackedevent.h"
#include "platform/media/progressivestream.h"
#include "platform/time/timer.h"
#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"
#include "room/context/roomcontext.h"
#include "shell/commons/commonuistyles.h"
#include "videoaddress.h"

#include <cmath>

namespace vz {

VideoPlayerControls::VideoPlayerControls(QQuickItem *parent)
    : UiItem(parent), m_bufferUpdater(new Timer(BUFFER_UPDATE_MS, true, this)),
      m_trackerUpdater(new Timer(TRACKER_MS, true, this))
{
    setOpacity(0);
    setVisible(false);
    copyDeviceFacts();
    // Neither timer runs yet: the first setStream starts the buffer one, startPlaying the tracker.
    connect(m_bufferUpdater, &Timer::timeout, this, &VideoPlayerControls::updateBuffer);
    connect(m_trackerUpdater, &Timer::timeout, this, &VideoPlayerControls::updateTracker);
    if (UserDTO *user = RoomContext::currentUserObject()) {
        // The canControl property is computed from the user on each read, so QML learns of a
        // change in rights only through this signal.
        connect(user, &UserDTO::IsTeacherChanged, this, &VideoPlayerControls::rightsChanged);
        connect(user, &UserDTO::IsAllowedToWriteInWhiteboardChanged, this,
                &VideoPlayerControls::rightsChanged);
    }
}

VideoPlayerControls::~VideoPlayerControls()
{
    Timer::cancel(m_timeoutId);
}

bool VideoPlayerControls::canControl()
{
    const UserDTO *user = RoomContext::currentUserObject();
    return user && (user->IsTeacher() || user->IsAllowedToWriteInWhiteboard());
}

bool VideoPlayerControls::canAnnounceMute()
{
    const UserDTO *user = RoomContext::currentUserObject();
    return user && (user->IsTeacher() || user->IsAllowedToWriteInWhiteboard() || user->IsAdmin());
}

void VideoPlayerControls::setStream(media::ProgressiveStream *stream)
{
    m_stream = stream;
    // Only the first call starts the poll. A stream that replaces another after a failed attempt
    // is read by the poll already running.
    if (!m_streamAssigned) {
        m_streamAssigned = true;
        m_bufferUpdater->start();
    }
    // A new stream knows nothing of the mute, so the current volume is handed to it at once.
    adjustVolume();
}

void VideoPlayerControls::setTotalVideoTime(double seconds)
{
    m_totalVideoTime = seconds;
    Q_EMIT totalVideoTimeChanged();
}

double VideoPlayerControls::sliderMaximum() const
{
    // The duration is NaN before the metadata, which would be no valid end for a slider.
    return std::isfinite(m_totalVideoTime) && m_totalVideoTime > 0 ? m_totalVideoTime : 0;
}

QString VideoPlayerControls::timeText() const
{
    return formatTimeHHMMSS(m_currentTime);
}

QString VideoPlayerControls::totalTimeText() const
{
    return formatTimeHHMMSS(m_totalVideoTime);
}

QString VideoPlayerControls::formatTime(double seconds) const
{
    return formatTimeHHMMSS(seconds);
}

bool VideoPlayerControls::isBuffering() const
{
    return m_bufferUpdater->isActive();
}

bool VideoPlayerControls::isTracking() const
{
    return m_trackerUpdater->isActive();
}

void VideoPlayerControls::copyDeviceFacts()
{
    if (DeviceProperties *device = RoomContext::CurrentDeviceProperties()) {
        m_isPhone = device->IsPhone();
        m_screenWidth = device->ScreenWidth();
        Q_EMIT layoutFactsChanged();
    }
}

void VideoPlayerControls::show()
{
    copyDeviceFacts();
    // Set before the old fade is stopped, because the end handler of a fade-out reads m_showPlayer
    // and must not hide the overlay now.
    setShown(true);
    stopFade();
    setVisible(true);
    m_fade = Effect::fade(this, 1, CommonUIStyles::ReallyFastAnimationDuration);
    m_fade->playOnce();
}

void VideoPlayerControls::hide()
{
    setShown(false);
    stopFade();
    m_fade = Effect::fade(this, 0, CommonUIStyles::ReallyFastAnimationDuration);
    m_fade->addEventListener(EffectEvent::EVENT_EFFECTEND, this, [this](Event &) {
        // show() may have been called during the fade, so the state is tested again at its end.
        if (!m_showPlayer)
            setVisible(false);
    });
    m_fade->playOnce();
}

void VideoPlayerControls::quickHide()
{
    // A running fade would go on changing the opacity that is set below.
    stopFade();
    setShown(false);
    setOpacity(0);
    setVisible(false);
}

void VideoPlayerControls::toggleShowPlayer()
{
    if (m_showPlayer)
        hide();
    else
        show();
}

void VideoPlayerControls::togglePlayVideo()
{
    if (!canControl())
        return;
    // The state flips before the event goes out, so listeners already see the new one.
    setPlaying(!m_isVideoPlaying);
    if (m_isVideoPlaying) {
        // With a duration of 60, a play from 59.5 or later starts again at 0. The tracker is
        // stopped first so that a tick cannot bring back the old position before the stream has
        // moved.
        if (std::isfinite(m_totalVideoTime) && m_currentTime >= m_totalVideoTime - END_MARGIN) {
            m_trackerUpdater->stop();
            setCurrentTime(0);
        }
        dispatchEvent(NotifyVideoPlayedEvent(m_currentTime, RoomContext::CurrentWhiteboardId()));
    } else {
        dispatchEvent(NotifyVideoPausedEvent(m_currentTime, RoomContext::CurrentWhiteboardId()));
    }
}

void VideoPlayerControls::toggleMute()
{
    m_isVideoMuted = !m_isVideoMuted;
    Q_EMIT isVideoMutedChanged();
    adjustVolume();
    if (canAnnounceMute())
        dispatchEvent(NotifyVideoMutedEvent(m_isVideoMuted, RoomContext::CurrentWhiteboardId()));
}

void VideoPlayerControls::forceMuteVideo(bool muted)
{
    // Unlike toggleMute this sends no event, so a mute imposed from outside is not announced
    // again.
    if (m_isVideoMuted != muted) {
        m_isVideoMuted = muted;
        Q_EMIT isVideoMutedChanged();
    }
    adjustVolume();
}

void VideoPlayerControls::adjustVolume()
{
    // This runs for every new stream and every mute call, so m_appliedMuted records whether the
    // switch was already made. Without it, a second call while muted would save 0 as the previous
    // volume, and unmuting would stay silent. From volume 1, muting saves 1 and selects 0, a
    // repeat changes nothing, and unmuting selects 1 again.
    if (m_isVideoMuted != m_appliedMuted) {
        if (m_isVideoMuted) {
            m_previousSelectedVolume = m_selectedVolume;
            m_selectedVolume = 0;
        } else {
            m_selectedVolume = m_previousSelectedVolume;
        }
        m_appliedMuted = m_isVideoMuted;
    }
    if (m_stream)
        m_stream->setVolume(m_selectedVolume);
}

void VideoPlayerControls::handleSliderPressed()
{
    // While this is set, updateTracker moves the time text but leaves the thumb under the user's
    // finger.
    m_sliderIsPressed = true;
}

void VideoPlayerControls::handleSliderRelease(double value)
{
    if (!canControl()) {
        // The slider is disabled for everyone else; put the thumb back where the video is.
        m_sliderIsPressed = false;
        setSliderValue(m_currentTime);
        return;
    }
    // Until the player has moved the stream, a tick would pull the thumb back to the old position.
    // If the video was playing, startPlaying starts the tracker again after the seek.
    m_trackerUpdater->stop();
    setSliderValue(value);
    setCurrentTime(value);
    dispatchEvent(NotifyVideoTrackedEvent(value, RoomContext::CurrentWhiteboardId()));
    m_sliderIsPressed = false;
}

void VideoPlayerControls::clickedOnPLayer()
{
    cancelPendingHide();
}

void VideoPlayerControls::startPlaying()
{
    setPlaying(true);
    m_trackerUpdater->start();
}

void VideoPlayerControls::stopPlaying(bool ended)
{
    setPlaying(false);
    // The end is noticed up to END_MARGIN early, so the full duration is shown instead of the
    // stream's last time.
    if (ended && std::isfinite(m_totalVideoTime))
        setCurrentTime(m_totalVideoTime);
    m_trackerUpdater->stop();
}

void VideoPlayerControls::adjustTracker(double time)
{
    setSliderValue(time);
    setCurrentTime(time);
}

void VideoPlayerControls::updateTracker()
{
    if (!m_stream)
        return;
    const double t = m_stream->time();
    // Close to the end the display jumps to the full duration: with 60 seconds, 59.6 is shown as
    // 60. While the duration is NaN the stream's time is shown unchanged.
    const double shown = (std::isfinite(m_totalVideoTime) && t >= m_totalVideoTime - END_MARGIN)
                             ? m_totalVideoTime
                             : t;
    if (!m_sliderIsPressed)
        setSliderValue(shown);
    setCurrentTime(shown);
}

void VideoPlayerControls::updateBuffer()
{
    if (!m_stream)
        return;
    const qint64 loaded = m_stream->bytesLoaded();
    const qint64 total = m_stream->bytesTotal();
    // Nothing is shown until the server has told the size.
    if (total <= 0)
        return;
    if (loaded < total) {
        // The casts matter, as integer division would give 0 until the end; 50 of 200 bytes gives
        // 0.25.
        setBufferProgress(double(loaded) / double(total));
        return;
    }
    setBufferProgress(1);
    // The download is complete, so polling further would change nothing.
    m_bufferUpdater->stop();
}

void VideoPlayerControls::stopBufferingVideo()
{
    m_bufferUpdater->stop();
}

void VideoPlayerControls::setTimeoutToHideControls()
{
    // A pending hide keeps its first deadline; another play does not push it back.
    if (m_timeoutId != 0)
        return;
    m_timeoutId = Timer::callLater(TIMEOUT, this, [this] {
        // Cleared before hiding, so that the next play can arm a new hide.
        m_timeoutId = 0;
        hide();
    });
}

void VideoPlayerControls::cancelPendingHide()
{
    Timer::cancel(m_timeoutId);
    m_timeoutId = 0;
}

void VideoPlayerControls::stopAll()
{
    m_bufferUpdater->stop();
    m_trackerUpdater->stop();
    cancelPendingHide();
    stopFade();
}

void VideoPlayerControls::stopFade()
{
    if (m_fade)
        m_fade->stop();
}

void VideoPlayerControls::setCurrentTime(double t)
{
    if (m_currentTime == t)
        return;
    m_currentTime = t;
    Q_EMIT currentTimeChanged();
}

void VideoPlayerControls::setSliderValue(double v)
{
    // Signals even when the value is unchanged, unlike the neighbouring setters. The user may have
    // dragged the thumb while m_sliderValue stayed the same, and handleSliderRelease needs the
    // signal to put it back.
    m_sliderValue = v;
    Q_EMIT sliderValueChanged();
}

void VideoPlayerControls::setBufferProgress(double p)
{
    if (m_bufferProgress == p)
        return;
    m_bufferProgress = p;
    Q_EMIT bufferProgressChanged();
}

void VideoPlayerControls::setPlaying(bool playing)
{
    // togglePlayVideo has often set the state before the player calls startPlaying; this test
    // keeps the second call from signalling again.
    if (m_isVideoPlaying == playing)
        return;
    m_isVideoPlaying = playing;
    Q_EMIT isVideoPlayingChanged();
}

void VideoPlayerControls::setShown(bool shown)
{
    if (m_showPlayer == shown)
        return;
    m_showPlayer = shown;
    Q_EMIT showPlayerChanged();
}

} // namespace vz
