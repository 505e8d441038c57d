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

class QQuickItem;

namespace vz {

class AudioSubscribrersWindow;
class Effect;
class Event;
class StreammingWindow;
class VideoBroadcastWindow;

// The room's controller for audio and video: the own broadcast, every played stream and the
// tiles of the video window. Made first of the room controllers.
//
// Built so far: initialize() with the tile sizes and the video window's state, the tile grid
// (visibleStreamingWindows in the video window's two groups), the audio-only list with its
// folding into the main menu, the minimise and maximise reactions, and the broadcast operations
// as far as they keep the shared room state; publishing and playing come with live media.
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
    // The video display a tile shows. Until live video views exist a test pattern stands in;
    // setVideoViewFactory() replaces the maker.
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

    // The own video tile while the user broadcasts with video, else none.
    QPointer<QQuickItem> CurrentBroadcastWindow;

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

    QPointer<StreammingWindow> m_listenedVideoWindow;
    QList<QPointer<QQuickItem>> m_visibleStreamingWindows;
    QHash<QQuickItem *, QList<ListenerId>> m_tileListeners;
    QHash<QQuickItem *, TileEffects> m_tileEffects;
    QPointer<AudioSubscribrersWindow> m_audioSubscribersWindow;
    bool m_audioSubscribersWindowMinimized = false;
    QPointer<QObject> m_listenedMenu;
    QPointer<QObject> m_pressFilterHost;
    VideoViewFactory m_videoViewFactory;
};

} // namespace vz
