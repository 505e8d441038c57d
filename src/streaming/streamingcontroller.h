#pragma once

#include "room/controllers/basecontroller.h"

#include "audiosubscribrerswindow.h"
#include "platform/events/eventdispatcher.h"
#include "platform/ui/effect.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>

class QQuickItem;

namespace vz {

namespace rtmp {
class NetStream;
}
namespace media {
class MediaPublisher;
}

class AudioSubscribrersWindow;
class Camera;
class Effect;
class Event;
class Microphone;
struct StreamInfo;
class Timer;
class StreammingWindow;
class VideoBroadcastWindow;

// The room's controller for audio and video: the own broadcast, every played stream and the
// tiles of the video window. Made first of the room controllers.
//
// The own broadcast is one publish stream on the room connection fed by a media publisher;
// every remote stream is played by its published name, a video as two play streams (one kept
// for the picture, one for the sound), a sound-only stream as one, a shared desktop as one
// handed to the whiteboard controller. Play streams are kept in CurrentPlayingStreams under
// the name plus "-Video", "-Audio" or "-Desktop"; an entry whose stream was closed is emptied.
class StreamingController : public BaseController {
    Q_OBJECT
public:
    explicit StreamingController(RoomComponent *room);
    ~StreamingController() override;

    // The own stream description's bandwidths: 12200 bytes per second times 8 divided by 1000,
    // and the microphone rate times 2.
    static constexpr double cameraBandwidthKbps() { return 12200.0 * 8 / 1000; }
    static constexpr double micBandwidthKbps() { return 11 * 2; }

    static inline const QString VIDEONAMESUFIX = QStringLiteral("-Video");
    static inline const QString AUDIONAMESUFIX = QStringLiteral("-Audio");
    static inline const QString DESKTOPSHARINGNAMESUFIX = QStringLiteral("-Desktop");
    static inline const QString AUDIOSTREAMPUBLISHEDNAME = QStringLiteral("currentUserAudioStream");
    static inline const QString SKINS_URI = QStringLiteral("Vantrelzym.Streaming.Skins");
    // The audio-only list's background opacity while it is folded into the main menu.
    static constexpr qreal FoldedListAlpha = 0.9;

    // At every room layout: the tile sizes, the video window's state ("horizontal" on a phone,
    // "vertical" on a tablet), its "minimize"/"maximize" listeners, and tiles brought to it.
    void initialize(bool isPhone);
    // The four tile sizes into RoomContext (VideosMax/MinWidth/Height), from the room's size,
    // the menu's title row, the padding, the spacing and VideosAspectRatio.
    void calculateVideoSizes();

    // The current tile video area: the maximum while the video window is exactly as wide as
    // the screen and is the centre window or the device is a phone, else the minimum.
    qreal VideoWidth() const;
    qreal VideoHeight() const;

    // The grid, in display order: the own tile, the remote video tiles in arrival order, then
    // the audio-only list while it is in the grid.
    QList<QQuickItem *> visibleStreamingWindows() const;
    // The own tile enters the grid first.
    void insertOwnStreamingWindowToUI(QQuickItem *tile);
    // A remote tile enters after the last video tile; the audio-only list enters last. A video
    // tile about to join five others folds the list into the main menu first.
    void insertStreamingWindowToUI(QQuickItem *tile);
    // The tile of that name leaves the grid: its animations stop, it is hidden and its events
    // are no longer heard. A video tile is discarded; the audio-only list is kept.
    void deleteStreamingWindowFromUI(const QString &name);
    // Hears `type` on a grid tile until the tile leaves the grid.
    void listenOnTile(QQuickItem *tile, const QString &type, std::function<void(Event &)> handler);

    // A tile made from the skins module (bare without a QML engine), not yet in the grid.
    VideoBroadcastWindow *makeVideoBroadcastWindow();
    // The video display a tile or a shared desktop shows: a VideoView from the skins module (bare
    // without a QML engine), smoothing on; setVideoViewFactory() replaces the maker (tests).
    // Players and cameras are given to it only when it is a VideoView.
    using VideoViewFactory = std::function<QQuickItem *(const QString &name)>;
    void setVideoViewFactory(VideoViewFactory factory);
    QQuickItem *makeVideoView(const QString &name) const;

    // The audio-only list: adds a row, making the list (in the grid below six video tiles,
    // folded from six on) when there is none; CurrentPlayingAudiosCount grows by one.
    void addNewAudioSubscriber(const QString &name, const QString &shownName,
                               bool publisher = false);
    // Removes a row after the caller has lowered CurrentPlayingAudiosCount; discards the list
    // when the count reaches 0.
    void removeAudioSubscriber(const QString &name, bool publisher = false);
    // Folds the list into the main menu.
    void minimizeAudioSubscribersWindow();
    // Brings a folded list with rows back into the grid (last) while fewer than six video
    // tiles are shown.
    void restoreAudioSubscribersWindow();
    // "showAudioSubscribersWindow" of the main menu: shows the folded list floating above the
    // menu at the right edge, or hides it.
    void handlesShowAudioSubscriberWindow(Event &event);
    // A press on the main menu at `scenePos` while the list floats: hides it, unless the press
    // is on the menu's audio-subscribers entry (that entry toggles through its event).
    void handleMainMenuPress(QPointF scenePos);
    AudioSubscribrersWindow *audioSubscribersWindow() const { return m_audioSubscribersWindow; }
    bool audioSubscribersWindowMinimized() const { return m_audioSubscribersWindowMinimized; }
    bool audioSubscribersWindowFloating() const;

    // "minimize": tiles shrink while they fade out; the state turns "vertical" at each tile's
    // fade-out end, its menu closes and it fades in. "maximize": tiles fade out; at each end
    // the state turns "horizontal", the tile's menu closes, it fades in and every tile grows.
    void videoWindowMinimizeHandler(Event &event);
    void videoWindowMaximizeHandler(Event &event);

    void startBroadcasting();
    void stopBroadcasting();
    void removeAllStreams();
    void muteVideoBroadcast(bool muted);
    void muteAudioBroadcast(bool muted);
    void toggleBroadcastingCamera();

    // The user may broadcast audio and video and the device has a camera.
    bool CanBroadcastVideo() const;

    // The gateway's stream notices (the handlers of the six subscriptions).
    void handleNewStream(const StreamInfo &stream);
    void handleStreamRemoved(const StreamInfo &stream);
    // "stopVideo" / "stopAudio": the sender's mute marks the tile named name + "-Video".
    void handleSenderMute(const QString &type, const QString &streamName, bool stopped);

    // The own video tile while the user broadcasts with video, else none.
    QPointer<QQuickItem> CurrentBroadcastWindow;
    // The own camera preview inside the own tile.
    QQuickItem *currentBroadcastVideoView() const { return m_currentBroadcastVideoView; }
    // The own broadcast's media source while broadcasting.
    media::MediaPublisher *broadcastPublisher() const;
    bool micFeedbackRunning() const;

    // How long a remote tile shows its loading indicator.
    static constexpr int LoadingTimeoutMs = 4000;
    static constexpr int MicFeedbackIntervalMs = 50;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TileEffects {
        QPointer<Effect> fade;
        QPointer<Effect> resize;
    };

    StreammingWindow *videoWindow() const;
    bool hasTiles() const;
    int videoTilesInGrid() const;
    bool audioListInGrid() const;
    void insertAt(qsizetype index, QQuickItem *tile);
    void foldBeforeVideoTile(QQuickItem *tile);
    void layoutGrid();
    void updateStreamsLayout();
    bool tilesAtMaximum() const;
    void stopTileEffects(QQuickItem *tile);
    void playTileEffect(QQuickItem *tile, QPointer<Effect> TileEffects::*slot, Effect *effect);
    void fadeTile(QQuickItem *tile, qreal to, std::function<void(QQuickItem *)> atEnd);
    void resizeTile(QQuickItem *tile, QSizeF to);
    void closeTileMenu(QQuickItem *tile);
    void showFloatingList();
    void hideFloatingList();
    bool ownBroadcastIsAudioOnly() const;
    template <class T> T *makeView(const QString &type);

    static bool holdsStream(const QString &key);
    static std::shared_ptr<rtmp::NetStream> playingStream(const QString &key);
    static void storeStream(const QString &key, std::shared_ptr<rtmp::NetStream> stream);
    // A play stream of `name` on the room connection that outputs only the kinds given, from
    // its first message on; at the play start it stops receiving the kind it does not carry.
    std::shared_ptr<rtmp::NetStream> openPlayStream(const QString &name, const QString &key,
                                                    bool picture, bool sound, QQuickItem *view);
    void closeStream(const QString &key, const QString &name);
    void subscribeVideoStream(const StreamInfo &stream);
    void subscribeAudioStream(const StreamInfo &stream);
    void subscribeDesktopSharing(const StreamInfo &stream);
    void removeVideoStream(const QString &name);
    void removeAudioStream(const QString &name);
    void removeDesktopSharing(const StreamInfo &stream);
    void updateParticipant(const StreamInfo &stream, bool addIfMissing);
    void showNoStreamings(bool shown);
    void muteRemote(const QString &key, bool video, bool muted);
    // Puts `camera` (none detaches) on the publisher and holds it while it is there.
    void attachBroadcastCamera(Camera *camera);
    void attachBroadcastMicrophone(Microphone *microphone);
    void stopMicFeedback();

    QPointer<StreammingWindow> m_listenedVideoWindow;
    QList<QPointer<QQuickItem>> m_visibleStreamingWindows;
    QHash<QQuickItem *, QList<ListenerId>> m_tileListeners;
    QHash<QQuickItem *, TileEffects> m_tileEffects;
    QPointer<AudioSubscribrersWindow> m_audioSubscribersWindow;
    bool m_audioSubscribersWindowMinimized = false;
    QPointer<QObject> m_listenedMenu;
    QPointer<QObject> m_pressFilterHost;
    VideoViewFactory m_videoViewFactory;
    QPointer<QQuickItem> m_currentBroadcastVideoView;
    QPointer<Timer> m_micFeedbackTimer;
    QPointer<Camera> m_broadcastCamera;
    QPointer<Microphone> m_broadcastMicrophone;
    QString m_broadcastName;
};

} // namespace vz
