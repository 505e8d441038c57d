#pragma once

#include "platform/time/scheduler.h"
#include "platform/ui/uiitem.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <limits>

namespace vz {

class Effect;
class Timer;
namespace media {
class ProgressiveStream;
}

// The overlay above a shared video: the play/pause control, the seek slider with its download
// bar, the mute control and the time text. It shows and hides itself on request and some time
// after a play. Play, pause and seek are open to a teacher or a writer; mute works locally for
// everyone and is announced for a teacher, a writer or an admin. The user's actions leave as the
// gateway's video events, carrying the room's current board id.
class VideoPlayerControls : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double totalVideoTime READ totalVideoTime NOTIFY totalVideoTimeChanged)
    Q_PROPERTY(double currentTime READ currentTime NOTIFY currentTimeChanged)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY sliderValueChanged)
    Q_PROPERTY(double sliderMaximum READ sliderMaximum NOTIFY totalVideoTimeChanged)
    Q_PROPERTY(double bufferProgress READ bufferProgress NOTIFY bufferProgressChanged)
    Q_PROPERTY(bool isVideoPlaying READ isVideoPlaying NOTIFY isVideoPlayingChanged)
    Q_PROPERTY(bool isVideoMuted READ isVideoMuted NOTIFY isVideoMutedChanged)
    Q_PROPERTY(bool showPlayer READ showPlayer NOTIFY showPlayerChanged)
    Q_PROPERTY(bool canControl READ canControl NOTIFY rightsChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY currentTimeChanged)
    Q_PROPERTY(QString totalTimeText READ totalTimeText NOTIFY totalVideoTimeChanged)
    Q_PROPERTY(bool isPhone READ isPhone NOTIFY layoutFactsChanged)
    Q_PROPERTY(double screenWidth READ screenWidth NOTIFY layoutFactsChanged)

public:
    static constexpr qint64 TIMEOUT = 4000;
    static constexpr qint64 BUFFER_UPDATE_MS = 50;
    static constexpr qint64 TRACKER_MS = 500;
    // A play at or within this of the end starts again from 0; the tracker stops there too.
    static constexpr double END_MARGIN = 0.5;

    explicit VideoPlayerControls(QQuickItem *parent = nullptr);
    ~VideoPlayerControls() override;

    // The player's stream; the first one starts the download bar.
    void setStream(media::ProgressiveStream *stream);
    media::ProgressiveStream *stream() const { return m_stream; }
    void setTotalVideoTime(double seconds);
    // NaN until the metadata gives it.
    double totalVideoTime() const { return m_totalVideoTime; }
    double currentTime() const { return m_currentTime; }
    double sliderValue() const { return m_sliderValue; }
    double sliderMaximum() const;
    double bufferProgress() const { return m_bufferProgress; }
    bool isVideoPlaying() const { return m_isVideoPlaying; }
    bool isVideoMuted() const { return m_isVideoMuted; }
    double selectedVolume() const { return m_selectedVolume; }
    bool showPlayer() const { return m_showPlayer; }
    bool sliderIsPressed() const { return m_sliderIsPressed; }
    bool isPhone() const { return m_isPhone; }
    double screenWidth() const { return m_screenWidth; }
    QString timeText() const;
    QString totalTimeText() const;
    // HH:MM:SS, for the slider's value tip.
    Q_INVOKABLE QString formatTime(double seconds) const;
    // A teacher or a writer: play, pause and seek.
    static bool canControl();
    // A teacher, a writer or an admin: the mute is announced.
    static bool canAnnounceMute();
    bool hideIsPending() const { return m_timeoutId != 0; }
    bool isBuffering() const;
    bool isTracking() const;

    Q_INVOKABLE void show();
    Q_INVOKABLE void hide();
    Q_INVOKABLE void quickHide();
    Q_INVOKABLE void toggleShowPlayer();

    // The play/pause control.
    Q_INVOKABLE void togglePlayVideo();
    // The mute control.
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void handleSliderPressed();
    Q_INVOKABLE void handleSliderRelease(double value);
    // Any tap on the overlay: cancels a pending hide.
    Q_INVOKABLE void clickedOnPLayer();

    void startPlaying();
    void stopPlaying(bool ended = false);
    void adjustTracker(double time);
    void forceMuteVideo(bool muted);
    void stopBufferingVideo();
    // Arms a hide after TIMEOUT unless one is pending.
    void setTimeoutToHideControls();
    // Stops everything that runs by itself: the download bar, the tracker, a pending hide and a
    // fade. For the player's removal.
    void stopAll();

Q_SIGNALS:
    void totalVideoTimeChanged();
    void currentTimeChanged();
    void sliderValueChanged();
    void bufferProgressChanged();
    void isVideoPlayingChanged();
    void isVideoMutedChanged();
    void showPlayerChanged();
    void rightsChanged();
    void layoutFactsChanged();

private:
    void updateBuffer();
    void updateTracker();
    void adjustVolume();
    void setCurrentTime(double t);
    void setSliderValue(double v);
    void setBufferProgress(double p);
    void setPlaying(bool playing);
    void setShown(bool shown);
    void cancelPendingHide();
    void stopFade();
    void copyDeviceFacts();

    QPointer<media::ProgressiveStream> m_stream;
    bool m_streamAssigned = false;
    double m_totalVideoTime = std::numeric_limits<double>::quiet_NaN();
    double m_currentTime = 0;
    double m_sliderValue = 0;
    double m_bufferProgress = 0;
    bool m_isVideoPlaying = false;
    bool m_isVideoMuted = false;
    bool m_appliedMuted = false;
    double m_selectedVolume = 1;
    double m_previousSelectedVolume = 1;
    bool m_showPlayer = false;
    bool m_isPhone = false;
    double m_screenWidth = 0;
    bool m_sliderIsPressed = false;
    TaskId m_timeoutId = 0;
    Timer *m_bufferUpdater = nullptr;
    Timer *m_trackerUpdater = nullptr;
    QPointer<Effect> m_fade;
};

} // namespace vz
