#include "streamingcontroller.h"

#include "audiosubscribrerswindow.h"
#include "gateway/gateways/streaminggateway.h"
#include "platform/events/event.h"
#include "platform/ui/effect.h"
#include "platform/ui/viewfactory.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "room/ui/mainmenuwindow.h"
#include "shell/commons/commonuistyles.h"
#include "shell/properties/deviceproperties.h"
#include "streammingwindow.h"
#include "testpatternvideoview.h"
#include "videobroadcastwindow.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTouchEvent>

#include <algorithm>

Q_LOGGING_CATEGORY(lcStreaming, "vz.streaming.controller")

namespace vz {

StreamingController::StreamingController(RoomComponent *room) : BaseController(room)
{
    // TODO: hear the streaming gateway's stream-list, new-stream, stream-removed,
    // stream-list-removed, stop-audio and stop-video notices (their handlers are the
    // streaming feature's).
    StreamingGateway &gateway = StreamingProxy();
    gateway.setCameraBandwidthKbps(cameraBandwidthKbps());
    gateway.setMicBandwidthKbps(micBandwidthKbps());
    gateway.setCameraFlashPermissionGiven(true);
    gateway.setMicrophoneFlashPermissionGiven(true);
}

StreamingController::~StreamingController() = default;

StreammingWindow *StreamingController::videoWindow() const
{
    return qobject_cast<StreammingWindow *>(room->videoWindow());
}

bool StreamingController::hasTiles() const
{
    return !visibleStreamingWindows().isEmpty();
}

void StreamingController::initialize(bool isPhone)
{
    calculateVideoSizes();
    StreammingWindow *window = videoWindow();
    if (!window)
        return;
    window->setSkinState(isPhone ? StreammingWindow::STATE_HORIZONTAL
                                 : StreammingWindow::STATE_VERTICAL);
    if (m_listenedVideoWindow != window) {
        m_listenedVideoWindow = window;
        window->addEventListener(StreammingWindow::EVENT_MINIMIZE, this,
                                 [this](Event &e) { videoWindowMinimizeHandler(e); });
        window->addEventListener(StreammingWindow::EVENT_MAXIMIZE, this,
                                 [this](Event &e) { videoWindowMaximizeHandler(e); });
    }
    if (hasTiles())
        window->dispatchEvent(isPhone ? StreammingWindow::EVENT_MAXIMIZE
                                      : StreammingWindow::EVENT_MINIMIZE);
}

void StreamingController::calculateVideoSizes()
{
    const CommonUIStyles *styles = CommonUIStyles::Instance();
    const qreal p = styles->BaseContainerPadding();
    const qreal s = styles->BaseElementSpacing();
    const qreal r = RoomContext::VideosAspectRatio();
    qreal titleRow = 0;
    if (MainMenuWindow *menu = room->mainMenuWindow()) {
        if (QQuickItem *row = menu->partItem(QStringLiteral("titleRow")))
            titleRow = row->height();
    }
    const qreal H = room->screenHeight() - titleRow - 2 * p;
    const qreal W = room->screenWidth() - 4 * p;
    if (r <= 0)
        return;

    // Two rows of three tiles across the screen at most.
    qreal maxH = (H - s) / 2 - 2 * p;
    qreal maxW = maxH * r;
    if ((maxW + 2 * p) * 3 + 2 * s > W) {
        maxW = (W - 2 * s) / 3 - 2 * p;
        maxH = maxW / r;
    }
    // Three rows of two tiles in half the width at least.
    qreal minH = (H - 2 * s) / 3 - 2 * p;
    qreal minW = minH * r;
    if ((minW + 2 * p) * 2 + s > W / 2) {
        minW = (W / 2 - s) / 2 - 2 * p;
        minH = minW / r;
    }
    // On a very small screen the formulas go negative: a tile keeps at least one pixel.
    RoomContext::setVideosMaxWidth(std::max<qreal>(1, maxW));
    RoomContext::setVideosMaxHeight(std::max<qreal>(1, maxH));
    RoomContext::setVideosMinWidth(std::max<qreal>(1, minW));
    RoomContext::setVideosMinHeight(std::max<qreal>(1, minH));
}

// --- sizes -----------------------------------------------------------------------------------

bool StreamingController::tilesAtMaximum() const
{
    StreammingWindow *window = videoWindow();
    if (!window || !qFuzzyCompare(window->width() + 1, room->screenWidth() + 1))
        return false;
    const DeviceProperties *device = RoomContext::CurrentDeviceProperties();
    return room->centerWindow() == window || (device && device->IsPhone());
}

qreal StreamingController::VideoWidth() const
{
    return tilesAtMaximum() ? RoomContext::VideosMaxWidth() : RoomContext::VideosMinWidth();
}

qreal StreamingController::VideoHeight() const
{
    return tilesAtMaximum() ? RoomContext::VideosMaxHeight() : RoomContext::VideosMinHeight();
}

// --- views -----------------------------------------------------------------------------------

template <class T> T *StreamingController::makeView(const QString &type)
{
    T *view = ViewFactory::createSkinnedOrBare<T>(room, SKINS_URI, type);
    view->setParent(this);
    return view;
}

VideoBroadcastWindow *StreamingController::makeVideoBroadcastWindow()
{
    return makeView<VideoBroadcastWindow>(QStringLiteral("VideoBroadcastWindow"));
}

void StreamingController::setVideoViewFactory(VideoViewFactory factory)
{
    m_videoViewFactory = std::move(factory);
}

QQuickItem *StreamingController::makeVideoView(const QString &name) const
{
    if (m_videoViewFactory)
        return m_videoViewFactory(name);
    auto *view = new TestPatternVideoView;
    view->setObjectName(name);
    view->setSmoothing(true);
    return view;
}

// --- the grid --------------------------------------------------------------------------------

QList<QQuickItem *> StreamingController::visibleStreamingWindows() const
{
    QList<QQuickItem *> tiles;
    for (const QPointer<QQuickItem> &tile : m_visibleStreamingWindows) {
        if (tile)
            tiles << tile;
    }
    return tiles;
}

int StreamingController::videoTilesInGrid() const
{
    int count = 0;
    for (QQuickItem *tile : visibleStreamingWindows()) {
        if (qobject_cast<VideoBroadcastWindow *>(tile))
            ++count;
    }
    return count;
}

bool StreamingController::audioListInGrid() const
{
    return m_audioSubscribersWindow &&
           m_visibleStreamingWindows.contains(m_audioSubscribersWindow.data());
}

void StreamingController::foldBeforeVideoTile(QQuickItem *tile)
{
    if (qobject_cast<VideoBroadcastWindow *>(tile) && videoTilesInGrid() >= 5 && audioListInGrid())
        minimizeAudioSubscribersWindow();
}

void StreamingController::insertOwnStreamingWindowToUI(QQuickItem *tile)
{
    if (!tile || m_visibleStreamingWindows.contains(tile))
        return;
    foldBeforeVideoTile(tile);
    insertAt(0, tile);
}

void StreamingController::insertStreamingWindowToUI(QQuickItem *tile)
{
    if (!tile || m_visibleStreamingWindows.contains(tile))
        return;
    if (tile == m_audioSubscribersWindow) {
        insertAt(m_visibleStreamingWindows.size(), tile);
        return;
    }
    foldBeforeVideoTile(tile);
    const qsizetype at = audioListInGrid()
                             ? m_visibleStreamingWindows.indexOf(m_audioSubscribersWindow.data())
                             : m_visibleStreamingWindows.size();
    insertAt(at, tile);
}

void StreamingController::insertAt(qsizetype index, QQuickItem *tile)
{
    m_visibleStreamingWindows.removeAll(nullptr);
    m_visibleStreamingWindows.insert(
        std::clamp<qsizetype>(index, 0, m_visibleStreamingWindows.size()), tile);
    tile->setOpacity(1);
    tile->setVisible(true);
    layoutGrid();
    updateStreamsLayout();
}

void StreamingController::deleteStreamingWindowFromUI(const QString &name)
{
    QQuickItem *tile = nullptr;
    for (QQuickItem *candidate : visibleStreamingWindows()) {
        if (candidate->objectName() == name) {
            tile = candidate;
            break;
        }
    }
    if (!tile)
        return;
    m_visibleStreamingWindows.removeAll(tile);
    stopTileEffects(tile);
    if (auto *dispatcher = dynamic_cast<EventDispatcher *>(tile)) {
        for (ListenerId id : m_tileListeners.value(tile))
            dispatcher->removeEventListener(id);
    }
    m_tileListeners.remove(tile);
    tile->setVisible(false);
    tile->setParentItem(nullptr);
    if (qobject_cast<VideoBroadcastWindow *>(tile))
        tile->deleteLater();
    layoutGrid();
    updateStreamsLayout();
}

void StreamingController::listenOnTile(QQuickItem *tile, const QString &type,
                                       std::function<void(Event &)> handler)
{
    auto *dispatcher = dynamic_cast<EventDispatcher *>(tile);
    if (!dispatcher)
        return;
    m_tileListeners[tile] << dispatcher->addEventListener(type, this, std::move(handler));
}

void StreamingController::layoutGrid()
{
    if (StreammingWindow *window = videoWindow())
        window->arrangeTiles(visibleStreamingWindows());
}

void StreamingController::updateStreamsLayout()
{
    if (UIController *ui = room->uiController())
        ui->updateStreamsLayout();
}

// --- the audio-only list ---------------------------------------------------------------------

bool StreamingController::ownBroadcastIsAudioOnly() const
{
    // The own tile exists exactly while the broadcast carries video.
    return RoomContext::CurrentBroadcastStream() && !CurrentBroadcastWindow;
}

void StreamingController::addNewAudioSubscriber(const QString &name, const QString &shownName,
                                                bool publisher)
{
    // The count goes up before the list enters the grid, so that the layout update of the
    // insertion sees the list.
    RoomContext::setCurrentPlayingAudiosCount(RoomContext::CurrentPlayingAudiosCount() + 1);
    if (!m_audioSubscribersWindow) {
        auto *list = makeView<AudioSubscribrersWindow>(QStringLiteral("AudioSubscribrersWindow"));
        list->setObjectName(QStringLiteral("audioSubscribersWindow"));
        const qreal p = CommonUIStyles::Instance()->BaseContainerPadding();
        list->setSize(QSizeF(VideoWidth() + 2 * p, VideoHeight() + 2 * p));
        list->addEventListener(AudioSubscribrersWindow::PUBLISHERAUDIOITEMCLICK, this,
                               [this](Event &e) {
                                   e.stopPropagation();
                                   if (UIController *ui = room->uiController())
                                       ui->openBroadcastConfigWindow();
                               });
        m_audioSubscribersWindow = list;
        m_audioSubscribersWindowMinimized = false;
        if (videoTilesInGrid() < 6)
            insertStreamingWindowToUI(list);
        else
            minimizeAudioSubscribersWindow();
    }
    MainMenuWindow *menu = room->mainMenuWindow();
    if (publisher && m_audioSubscribersWindowMinimized && menu)
        menu->showAudioFeedback();
    m_audioSubscribersWindow->insertAudioStream(name, shownName, publisher);
}

void StreamingController::removeAudioSubscriber(const QString &name, bool publisher)
{
    AudioSubscribrersWindow *list = m_audioSubscribersWindow;
    if (!list)
        return;
    list->removeAudioStream(name, publisher);
    MainMenuWindow *menu = room->mainMenuWindow();
    if (RoomContext::CurrentPlayingAudiosCount() <= 0) {
        if (audioListInGrid())
            deleteStreamingWindowFromUI(list->objectName());
        hideFloatingList();
        stopTileEffects(list);
        m_audioSubscribersWindow = nullptr;
        m_audioSubscribersWindowMinimized = false;
        list->setParentItem(nullptr);
        list->deleteLater();
        if (menu) {
            menu->hideAudioSubscribersFromMenu();
            if (name == AUDIOSTREAMPUBLISHEDNAME)
                menu->hideAudioFeedback();
        }
    } else if (publisher && m_audioSubscribersWindowMinimized && menu) {
        menu->hideAudioFeedback();
    }
}

void StreamingController::minimizeAudioSubscribersWindow()
{
    AudioSubscribrersWindow *list = m_audioSubscribersWindow;
    if (!list || m_audioSubscribersWindowMinimized)
        return;
    if (audioListInGrid())
        deleteStreamingWindowFromUI(list->objectName());
    m_audioSubscribersWindowMinimized = true;
    list->setVisible(false);
    list->setBackgroundAlpha(FoldedListAlpha);
    MainMenuWindow *menu = room->mainMenuWindow();
    if (!menu)
        return;
    menu->addAudioSubscribersToMenu();
    if (ownBroadcastIsAudioOnly())
        menu->showAudioFeedback();
    if (m_listenedMenu != menu) {
        m_listenedMenu = menu;
        menu->addEventListener(MainMenuWindow::EVENT_SHOWAUDIOSUBSCRIBERSWINDOW, this,
                               [this](Event &e) { handlesShowAudioSubscriberWindow(e); });
    }
}

void StreamingController::restoreAudioSubscribersWindow()
{
    AudioSubscribrersWindow *list = m_audioSubscribersWindow;
    if (!list || !m_audioSubscribersWindowMinimized || list->items().isEmpty() ||
        videoTilesInGrid() >= 6)
        return;
    m_audioSubscribersWindowMinimized = false;
    hideFloatingList();
    if (MainMenuWindow *menu = room->mainMenuWindow()) {
        menu->hideAudioSubscribersFromMenu();
        if (ownBroadcastIsAudioOnly())
            menu->hideAudioFeedback();
    }
    const qreal p = CommonUIStyles::Instance()->BaseContainerPadding();
    list->setSize(QSizeF(VideoWidth() + 2 * p, VideoHeight() + 2 * p));
    insertStreamingWindowToUI(list);
    list->setVisible(true);
    list->setBackgroundAlpha(CommonUIStyles::BaseWindowAlpha);
}

bool StreamingController::audioSubscribersWindowFloating() const
{
    return m_audioSubscribersWindow && room->hasTopChild(m_audioSubscribersWindow);
}

void StreamingController::handlesShowAudioSubscriberWindow(Event &event)
{
    event.stopPropagation();
    if (!m_audioSubscribersWindow || !m_audioSubscribersWindowMinimized)
        return;
    if (audioSubscribersWindowFloating())
        hideFloatingList();
    else
        showFloatingList();
}

void StreamingController::showFloatingList()
{
    AudioSubscribrersWindow *list = m_audioSubscribersWindow;
    const qreal p = CommonUIStyles::Instance()->BaseContainerPadding();
    list->setSize(QSizeF(RoomContext::VideosMinWidth(), RoomContext::VideosMinHeight()));
    room->addTopChild(list);
    const MainMenuWindow *menu = room->mainMenuWindow();
    const qreal menuY = menu ? menu->y() : room->height();
    list->setPosition(QPointF(room->width() - list->width() - p, menuY - list->height() - p));
    list->setVisible(true);
    // From now on a press elsewhere on the main menu hides the box again.
    if (QQuickWindow *window = room->window()) {
        window->installEventFilter(this);
        m_pressFilterHost = window;
    }
}

void StreamingController::hideFloatingList()
{
    if (m_pressFilterHost) {
        m_pressFilterHost->removeEventFilter(this);
        m_pressFilterHost = nullptr;
    }
    if (!audioSubscribersWindowFloating())
        return;
    m_audioSubscribersWindow->setVisible(false);
    room->removeTopChild(m_audioSubscribersWindow);
}

void StreamingController::handleMainMenuPress(QPointF scenePos)
{
    const MainMenuWindow *menu = room->mainMenuWindow();
    if (!menu || !audioSubscribersWindowFloating())
        return;
    if (!menu->mapRectToScene(QRectF(QPointF(0, 0), menu->size())).contains(scenePos))
        return;
    const QQuickItem *entry = menu->partItem(QStringLiteral("audioSubscribersContainer"));
    if (entry && entry->isVisible() &&
        entry->mapRectToScene(QRectF(QPointF(0, 0), entry->size())).contains(scenePos))
        return;
    hideFloatingList();
}

bool StreamingController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pressFilterHost) {
        if (event->type() == QEvent::MouseButtonPress)
            handleMainMenuPress(static_cast<QMouseEvent *>(event)->scenePosition());
        else if (event->type() == QEvent::TouchBegin) {
            const auto *touch = static_cast<QTouchEvent *>(event);
            if (!touch->points().isEmpty())
                handleMainMenuPress(touch->points().first().scenePosition());
        }
    }
    return BaseController::eventFilter(watched, event);
}

// --- minimise and maximise -------------------------------------------------------------------

void StreamingController::stopTileEffects(QQuickItem *tile)
{
    const TileEffects effects = m_tileEffects.take(tile);
    for (const QPointer<Effect> &effect : {effects.fade, effects.resize}) {
        if (effect && effect->isPlaying()) {
            effect->stop();
            effect->deleteLater();
        }
    }
}

void StreamingController::playTileEffect(QQuickItem *tile, QPointer<Effect> TileEffects::*slot,
                                         Effect *effect)
{
    QPointer<Effect> &current = m_tileEffects[tile].*slot;
    if (current && current->isPlaying()) {
        current->stop();
        current->deleteLater();
    }
    current = effect;
    effect->playOnce();
}

void StreamingController::fadeTile(QQuickItem *tile, qreal to,
                                   std::function<void(QQuickItem *)> atEnd)
{
    Effect *fade = Effect::fade(tile, to, CommonUIStyles::FastAnimationDuration);
    if (atEnd) {
        QPointer<QQuickItem> guard(tile);
        connect(fade, &Effect::effectEnd, this, [this, guard, atEnd] {
            // Nothing runs for a tile that has left the grid meanwhile.
            if (guard && m_visibleStreamingWindows.contains(guard.data()))
                atEnd(guard);
        });
    }
    playTileEffect(tile, &TileEffects::fade, fade);
}

void StreamingController::resizeTile(QQuickItem *tile, QSizeF to)
{
    playTileEffect(tile, &TileEffects::resize,
                   Effect::resize(tile, to, CommonUIStyles::DefaultAnimationDuration));
}

void StreamingController::closeTileMenu(QQuickItem *tile)
{
    if (auto *video = qobject_cast<VideoBroadcastWindow *>(tile))
        video->closeMenu();
}

void StreamingController::videoWindowMinimizeHandler(Event &)
{
    StreammingWindow *window = videoWindow();
    if (!window)
        return;
    const QList<QQuickItem *> tiles = visibleStreamingWindows();
    if (tiles.isEmpty()) {
        window->setSkinState(StreammingWindow::STATE_VERTICAL);
        return;
    }
    const qreal p = CommonUIStyles::Instance()->BaseContainerPadding();
    const QSizeF size(RoomContext::VideosMinWidth() + 2 * p,
                      RoomContext::VideosMinHeight() + 2 * p);
    for (QQuickItem *tile : tiles) {
        resizeTile(tile, size);
        fadeTile(tile, 0, [this](QQuickItem *faded) {
            if (StreammingWindow *w = videoWindow())
                w->setSkinState(StreammingWindow::STATE_VERTICAL);
            closeTileMenu(faded);
            fadeTile(faded, 1, {});
        });
    }
}

void StreamingController::videoWindowMaximizeHandler(Event &)
{
    StreammingWindow *window = videoWindow();
    if (!window)
        return;
    const QList<QQuickItem *> tiles = visibleStreamingWindows();
    if (tiles.isEmpty()) {
        window->setSkinState(StreammingWindow::STATE_HORIZONTAL);
        return;
    }
    for (QQuickItem *tile : tiles) {
        fadeTile(tile, 0, [this](QQuickItem *faded) {
            if (StreammingWindow *w = videoWindow())
                w->setSkinState(StreammingWindow::STATE_HORIZONTAL);
            closeTileMenu(faded);
            fadeTile(faded, 1, {});
            const qreal p = CommonUIStyles::Instance()->BaseContainerPadding();
            const QSizeF size(RoomContext::VideosMaxWidth() + 2 * p,
                              RoomContext::VideosMaxHeight() + 2 * p);
            for (QQuickItem *each : visibleStreamingWindows())
                resizeTile(each, size);
        });
    }
}

void StreamingController::startBroadcasting()
{
    if (RoomContext::CurrentBroadcastStream())
        return;
    const auto &user = RoomContext::CurrentUser();
    if (!user || (!user->IsAllowedToBroadcastAudioAndVideo() && !user->IsAllowedToBroadcastAudio()))
        return;
    // TODO: publish the own camera and microphone under the user's broadcast id and add the
    // own tile or audio-only entry, once live streams exist.
    qCWarning(lcStreaming) << "publishing the own stream is not available yet";
}

void StreamingController::stopBroadcasting()
{
    if (!RoomContext::CurrentBroadcastStream())
        return;
    if (CurrentBroadcastWindow)
        RoomContext::setCurrentPlayingVideosCount(RoomContext::CurrentPlayingVideosCount() - 1);
    else
        RoomContext::setCurrentPlayingAudiosCount(RoomContext::CurrentPlayingAudiosCount() - 1);
    CurrentBroadcastWindow = nullptr;
    // TODO: detach the camera and the microphone and close the stream, once live streams exist.
    RoomContext::setCurrentBroadcastStream(nullptr);
    if (RoomContext::CurrentStreamingWindowsCount() == 0) {
        if (StreammingWindow *window = videoWindow())
            window->setNoStreamingsShown(true);
    }
}

void StreamingController::removeAllStreams()
{
    // TODO: close every played stream listed in CurrentPlayingStreams (but the shared
    // desktops) with its tile, once live streams exist.
    stopBroadcasting();
    if (StreammingWindow *window = videoWindow())
        window->setNoStreamingsShown(true);
}

void StreamingController::muteVideoBroadcast(bool muted)
{
    RoomContext::setVideoBroadcastMuted(muted);
    StreamingProxy().setVideoMutted(muted);
    // TODO: while broadcasting, detach or re-attach the camera and tell the server.
}

void StreamingController::muteAudioBroadcast(bool muted)
{
    RoomContext::setAudioBroadcastMuted(muted);
    StreamingProxy().setAudioMutted(muted);
    // TODO: while broadcasting, detach or re-attach the microphone and tell the server.
}

void StreamingController::toggleBroadcastingCamera()
{
    if (!RoomContext::CurrentBroadcastStream() || RoomContext::VideoBroadcastMuted())
        return;
    // TODO: re-attach the default camera to the stream and the own tile.
}

} // namespace vz
