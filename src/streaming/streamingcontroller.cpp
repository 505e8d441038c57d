/*
 * Connects the room's streams with what the user sees: it publishes the own broadcast and plays
 * the streams the gateway announces. A stream with video becomes a tile in the grid, one with
 * sound alone a row in the audio list, and a shared desktop goes to the whiteboards. Played
 * streams sit in RoomContext's map under the published name plus a suffix for their kind, and that
 * map decides whether a notice is new or repeated. The playing counts are changed before the grid,
 * because each change of the grid updates the layout at once.
 */
#include "streamingcontroller.h"

#include "audiosubscribrerswindow.h"
#include "camera.h"
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/streaminfo.h"
#include "gateway/events/notifynewstreaminroom.h"
#include "gateway/events/notifynewstreamlistinroom.h"
#include "gateway/events/notifystreamlistremovedfromroom.h"
#include "gateway/events/notifystreamremovedfromroom.h"
#include "gateway/events/stopstreamevent.h"
#include "gateway/gateways/streaminggateway.h"
#include "gateway/gateways/zymgateway.h"
#include "microphone.h"
#include "mutestreamevent.h"
#include "people/participantslistwindow.h"
#include "platform/events/event.h"
#include "platform/i18n/texts.h"
#include "platform/media/mediaplayer.h"
#include "platform/media/mediapublisher.h"
#include "platform/media/streambinding.h"
#include "platform/rtmp/netstream.h"
#include "platform/time/timer.h"
#include "platform/ui/effect.h"
#include "platform/ui/viewfactory.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "room/ui/mainmenuwindow.h"
#include "shell/commons/commonuistyles.h"
#include "shell/properties/deviceproperties.h"
#include "streamingdevicesmanager.h"
#include "streammingwindow.h"
#include "videobroadcastcomponent.h"
#include "videobroadcastwindow.h"
#include "videoview.h"
#include "whiteboard/whiteboardcontroller.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTouchEvent>

#include <algorithm>

Q_LOGGING_CATEGORY(lcStreaming, "vz.streaming.controller")

namespace vz {

namespace {
const QString YOUR_TRANSMISSION_KEY = textKey("message.audio.yourTransmission");
}

// Each gateway listener casts the event to its own type and drops it if the cast fails. A list
// notice is handled as a series of single ones, in list order, so both take the same path.
StreamingController::StreamingController(RoomComponent *room) : BaseController(room)
{
    StreamingGateway &gateway = StreamingProxy();
    gateway.addEventListener(NotifyNewStreamListInRoom::EVENT_NOTIFYNEWSTREAMLISTINROOM, this,
                             [this](Event &e) {
                                 if (auto *n = dynamic_cast<NotifyNewStreamListInRoom *>(&e)) {
                                     for (const StreamInfo &stream : n->StreamsList())
                                         handleNewStream(stream);
                                 }
                             });
    gateway.addEventListener(NotifyNewStreamInRoom::EVENT_NOTIFYNEWSTREAMINROOM, this,
                             [this](Event &e) {
                                 if (auto *n = dynamic_cast<NotifyNewStreamInRoom *>(&e))
                                     handleNewStream(n->Stream());
                             });
    gateway.addEventListener(NotifyStreamRemovedFromRoom::EVENT_NOTIFYSTREAMREMOVEDFROMROOM, this,
                             [this](Event &e) {
                                 if (auto *n = dynamic_cast<NotifyStreamRemovedFromRoom *>(&e))
                                     handleStreamRemoved(n->Stream());
                             });
    gateway.addEventListener(NotifyStreamListRemovedFromRoom::EVENT_NOTIFYSTREAMLISTREMOVEDFROMROOM,
                             this, [this](Event &e) {
                                 if (auto *n =
                                         dynamic_cast<NotifyStreamListRemovedFromRoom *>(&e)) {
                                     for (const StreamInfo &stream : n->StreamsList())
                                         handleStreamRemoved(stream);
                                 }
                             });
    // Video and audio stops share one listener body; handleSenderMute() tells them apart by the
    // event's type.
    for (const QString &type :
         {StopStreamEvent::EVENT_STOPVIDEO, StopStreamEvent::EVENT_STOPAUDIO}) {
        gateway.addEventListener(type, this, [this](Event &e) {
            if (auto *n = dynamic_cast<StopStreamEvent *>(&e))
                handleSenderMute(n->type(), n->StreamName(), n->Stopped());
        });
    }
    gateway.setCameraBandwidthKbps(cameraBandwidthKbps());
    gateway.setMicBandwidthKbps(micBandwidthKbps());
    gateway.setCameraFlashPermissionGiven(true);
    gateway.setMicrophoneFlashPermissionGiven(true);
}

StreamingController::~StreamingController() = default;

StreammingWindow *StreamingController::videoWindow() const
{
    // Null when the room has no video window or one of another class, so the callers in this class
    // check the result.
    return qobject_cast<StreammingWindow *>(room->videoWindow());
}

bool StreamingController::hasTiles() const
{
    return !visibleStreamingWindows().isEmpty();
}

// Sets up the video window for a phone or a larger device. The tile sizes come first, because the
// minimise and maximise handlers read them.
void StreamingController::initialize(bool isPhone)
{
    calculateVideoSizes();
    StreammingWindow *window = videoWindow();
    if (!window)
        return;
    window->setSkinState(isPhone ? StreammingWindow::STATE_HORIZONTAL
                                 : StreammingWindow::STATE_VERTICAL);
    // Remembering the window keeps a second call from adding the listeners again, which would run
    // each handler twice per event.
    if (m_listenedVideoWindow != window) {
        m_listenedVideoWindow = window;
        window->addEventListener(StreammingWindow::EVENT_MINIMIZE, this,
                                 [this](Event &e) { videoWindowMinimizeHandler(e); });
        window->addEventListener(StreammingWindow::EVENT_MAXIMIZE, this,
                                 [this](Event &e) { videoWindowMaximizeHandler(e); });
    }
    // Comes after the listeners, since this controller's own handlers answer the event and bring
    // the tiles already in the grid to the right size.
    if (hasTiles())
        window->dispatchEvent(isPhone ? StreammingWindow::EVENT_MAXIMIZE
                                      : StreammingWindow::EVENT_MINIMIZE);
}

// Derives the largest and smallest picture size of a tile from the screen, the padding p, the
// spacing s and the ratio r of width to height. Each size starts from the height its rows allow
// and is worked out again from the width if the tiles would not fit side by side. With H 620, W
// 1200, p 10, s 20 and r 4:3, maxH is 280 and maxW about 373; three such tiles need 1220, so maxW
// becomes about 367 and maxH 275.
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
    // The ratio is a divisor below; without a positive one the sizes set earlier stay.
    if (r <= 0)
        return;

    // Two rows of three tiles across the screen at most.
    qreal maxH = (H - s) / 2 - 2 * p;
    // The sizes are those of the picture: the padding 2 * p around it is left out here and added
    // again wherever a tile is sized.
    qreal maxW = maxH * r;
    if ((maxW + 2 * p) * 3 + 2 * s > W) {
        maxW = (W - 2 * s) / 3 - 2 * p;
        maxH = maxW / r;
    }
    // Three rows of two tiles in half the width at least.
    qreal minH = (H - 2 * s) / 3 - 2 * p;
    // With the same numbers minH is about 173 and minW about 231; two tiles then need about 522 of
    // the 600 in half the width, so the height decides this time.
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
    // Large tiles need a window as wide as the screen that is also the centre window or on a
    // phone; in any other case the small size is used. qFuzzyCompare() is no use when one value is
    // zero, so both widths are raised by 1.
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
    // The QObject parent decides who deletes the view. The item parent, which decides where it
    // shows, is a separate link, so taking a view out of the grid does not delete it by itself.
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
    QQuickItem *view = nullptr;
    // A factory set with setVideoViewFactory() replaces the skinned view. It must return an item,
    // as the result is used right below, but that item need not be a VideoView, which is why
    // callers cast before they set a camera or player.
    if (m_videoViewFactory) {
        view = m_videoViewFactory(name);
    } else {
        view = ViewFactory::createSkinnedOrBare<VideoView>(room, SKINS_URI,
                                                           QStringLiteral("VideoView"));
        view->setSmooth(true);
    }
    view->setObjectName(name);
    return view;
}

// --- the grid --------------------------------------------------------------------------------

QList<QQuickItem *> StreamingController::visibleStreamingWindows() const
{
    // The grid keeps guarded pointers, so a tile destroyed elsewhere reads as null and is left
    // out. The caller gets a list of its own and can walk it while the grid changes.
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

// Lets the audio list give way to a sixth video tile. Five video tiles and the list fill six
// places, so the list folds into the main menu before the next video tile goes in; with four video
// tiles it stays.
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
    // The own tile goes to the front, while remote tiles are added behind the ones already there.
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
    // Must run before the position is worked out, since folding takes the audio list out of the
    // grid and shortens it.
    foldBeforeVideoTile(tile);
    // The new tile takes the audio list's place and pushes it back by one: with two video tiles
    // and the list, the tile gets index 2 and the list moves to 3. Without the list the tile goes
    // to the end.
    const qsizetype at = audioListInGrid()
                             ? m_visibleStreamingWindows.indexOf(m_audioSubscribersWindow.data())
                             : m_visibleStreamingWindows.size();
    insertAt(at, tile);
}

void StreamingController::insertAt(qsizetype index, QQuickItem *tile)
{
    // Dropping the entries of destroyed tiles can make the list shorter than it was when the index
    // was chosen. The clamp then keeps the index in range: index 3 with two entries left becomes
    // 2.
    m_visibleStreamingWindows.removeAll(nullptr);
    m_visibleStreamingWindows.insert(
        std::clamp<qsizetype>(index, 0, m_visibleStreamingWindows.size()), tile);
    // The audio list comes back hidden after folding, and a fade that was stopped midway may have
    // left a tile partly transparent.
    tile->setOpacity(1);
    tile->setVisible(true);
    layoutGrid();
    updateStreamsLayout();
}

// Takes the first tile with this object name out of the grid; an unknown name changes nothing. A
// video tile is looked up by its published name plus VIDEONAMESUFIX.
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
    // Stops a running fade or resize, so that it does not go on changing a tile that has left the
    // grid.
    stopTileEffects(tile);
    // deleteLater() puts the deletion off, so the listeners are taken off by hand; until then the
    // tile could still raise events that reach this controller.
    if (auto *dispatcher = dynamic_cast<EventDispatcher *>(tile)) {
        for (ListenerId id : m_tileListeners.value(tile))
            dispatcher->removeEventListener(id);
    }
    m_tileListeners.remove(tile);
    tile->setVisible(false);
    tile->setParentItem(nullptr);
    // Video tiles end here. The audio list is just detached, because the same object returns in
    // restoreAudioSubscribersWindow() or is deleted by removeAudioSubscriber().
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
    // The listener's id is filed under its tile, which lets deleteStreamingWindowFromUI() take off
    // exactly the listeners added here.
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
    // The list is made for the first audio stream and deleted by removeAudioSubscriber() when the
    // audio count is back at zero, so it may be built several times in one session.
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
        // Six video tiles leave no place, so a new list starts out folded in the main menu. It is
        // still empty at this point; its row is added at the end of this method.
        if (videoTilesInGrid() < 6)
            insertStreamingWindowToUI(list);
        else
            minimizeAudioSubscribersWindow();
    }
    MainMenuWindow *menu = room->mainMenuWindow();
    // While the list is folded its rows are not in the grid, so the main menu shows the sound
    // feedback for the user's own audio instead.
    if (publisher && m_audioSubscribersWindowMinimized && menu)
        menu->showAudioFeedback();
    m_audioSubscribersWindow->insertAudioStream(name, shownName, publisher);
}

// The caller lowers the audio count first: that count, not the rows left, decides whether the
// whole list is taken down.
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
        // Cleared after the calls above, because audioListInGrid() and hideFloatingList() both
        // read this member. The local pointer is used for the rest.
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
        // The list stays for the other streams, but the user's own sound has ended, so its
        // feedback leaves the menu.
        menu->hideAudioFeedback();
    }
}

// Moves the audio list from the grid to an entry in the main menu. The list object and its rows
// are kept, so streams can still be added to it or removed while it is folded.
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
    // One listener per menu object. A second one would answer the same event again, and since the
    // handler toggles, the box would open and close at once.
    if (m_listenedMenu != menu) {
        m_listenedMenu = menu;
        menu->addEventListener(MainMenuWindow::EVENT_SHOWAUDIOSUBSCRIBERSWINDOW, this,
                               [this](Event &e) { handlesShowAudioSubscriberWindow(e); });
    }
}

// Puts the folded list back into the grid, provided it has rows and there are fewer than six video
// tiles. It is tried after a video tile has gone.
void StreamingController::restoreAudioSubscribersWindow()
{
    AudioSubscribrersWindow *list = m_audioSubscribersWindow;
    if (!list || !m_audioSubscribersWindowMinimized || list->items().isEmpty() ||
        videoTilesInGrid() >= 6)
        return;
    m_audioSubscribersWindowMinimized = false;
    // The floating box is the same object as the list, so it has to leave the top layer before it
    // enters the grid.
    hideFloatingList();
    if (MainMenuWindow *menu = room->mainMenuWindow()) {
        menu->hideAudioSubscribersFromMenu();
        if (ownBroadcastIsAudioOnly())
            menu->hideAudioFeedback();
    }
    const qreal p = CommonUIStyles::Instance()->BaseContainerPadding();
    // The tile size may have changed while the list was folded, and floating gives it another
    // size, so it is set anew.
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
    // Works as a toggle: the first event opens the floating box above the menu, the next one
    // closes it.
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
    // Places the box in the lower right corner, just above the menu. In a room 1000 wide with the
    // menu at y 700 and p 10, a box of 200 by 150 lands at x 790 and y 540. Without a menu the
    // room's lower edge is used.
    list->setPosition(QPointF(room->width() - list->width() - p, menuY - list->height() - p));
    list->setVisible(true);
    // From now on a press elsewhere on the main menu hides the box again.
    if (QQuickWindow *window = room->window()) {
        // A filter on the window sees a press before the window handles it, whichever item lies
        // under the pointer.
        window->installEventFilter(this);
        m_pressFilterHost = window;
    }
}

void StreamingController::hideFloatingList()
{
    // Stands before the early return, so that the filter is removed even if the box is no longer
    // in the top layer.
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
    // Both rectangles are mapped to scene coordinates, the ones the press comes in. A press
    // outside the menu leaves the box open.
    if (!menu->mapRectToScene(QRectF(QPointF(0, 0), menu->size())).contains(scenePos))
        return;
    const QQuickItem *entry = menu->partItem(QStringLiteral("audioSubscribersContainer"));
    // A press on the list's own entry is left to handlesShowAudioSubscriberWindow(). If the box
    // were hidden here, that handler would find it closed and open it again.
    if (entry && entry->isVisible() &&
        entry->mapRectToScene(QRectF(QPointF(0, 0), entry->size())).contains(scenePos))
        return;
    hideFloatingList();
}

bool StreamingController::eventFilter(QObject *watched, QEvent *event)
{
    // The press is just looked at here; whether it goes on to its target is left to the base
    // class. For a touch the first point counts.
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
    // take() also removes the tile's entry, so the map keeps no key for a tile that is about to
    // go.
    const TileEffects effects = m_tileEffects.take(tile);
    for (const QPointer<Effect> &effect : {effects.fade, effects.resize}) {
        if (effect && effect->isPlaying()) {
            effect->stop();
            effect->deleteLater();
        }
    }
}

// Allows one fade and one resize at a time per tile. `slot` picks the field for the kind of
// effect: a running effect of that kind is stopped and replaced, while the other kind goes on.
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
        // The tile may be deleted before the fade ends, so the callback holds a guarded pointer
        // and not the plain one.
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

// Shrinks the tiles while they fade out. When a tile's fade ends, the window switches to the
// vertical state, the tile's menu closes and the tile fades in again, so the change of state falls
// where that tile is invisible.
void StreamingController::videoWindowMinimizeHandler(Event &)
{
    StreammingWindow *window = videoWindow();
    if (!window)
        return;
    const QList<QQuickItem *> tiles = visibleStreamingWindows();
    // With no tile there is no fade whose end could switch the state, so it is set directly.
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

// Unlike minimising, the resize waits for the end of the fade-out: the window switches to the
// horizontal state first, and the tiles grow while they fade in.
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
            // Each tile that finishes its fade resizes the whole grid. With three tiles that makes
            // up to nine starts, but playTileEffect() replaces a resize still running and all of
            // them aim at the same size.
            for (QQuickItem *each : visibleStreamingWindows())
                resizeTile(each, size);
        });
    }
}

// --- the own broadcast -----------------------------------------------------------------------

bool StreamingController::CanBroadcastVideo() const
{
    const auto &user = RoomContext::CurrentUser();
    // Permission for sound alone is not enough here, and a user with full permission but no camera
    // is treated as audio only.
    return user && user->IsAllowedToBroadcastAudioAndVideo() &&
           StreamingDevicesManager::Instance()->HasCamera();
}

media::MediaPublisher *StreamingController::broadcastPublisher() const
{
    // The publisher is made as a child of the stream in startBroadcasting(), so it can be found
    // from the stream and there is none without a broadcast.
    const RoomContext::NetStreamPtr &stream = RoomContext::CurrentBroadcastStream();
    return stream ? stream->findChild<media::MediaPublisher *>() : nullptr;
}

bool StreamingController::micFeedbackRunning() const
{
    return m_micFeedbackTimer && m_micFeedbackTimer->isActive();
}

void StreamingController::stopMicFeedback()
{
    if (m_micFeedbackTimer) {
        m_micFeedbackTimer->stop();
        m_micFeedbackTimer->deleteLater();
        m_micFeedbackTimer = nullptr;
    }
}

namespace {
// Moves the broadcast's hold from the device held so far to `device` (none lets go).
template <class Device> void moveHold(QPointer<Device> &held, Device *device, QObject *holder)
{
    // If the device stays the same it is not released first, which could close it for a moment.
    // Holding it again changes nothing, as a holder counts once.
    if (held && held != device)
        held->release(holder);
    held = device;
    if (device)
        device->hold(holder);
}
} // namespace

// Moves the broadcast's hold to `camera` and gives its capture object to the publisher. Null lets
// the camera go and takes it off the publisher; without a broadcast just the hold moves.
void StreamingController::attachBroadcastCamera(Camera *camera)
{
    moveHold(m_broadcastCamera, camera, this);
    if (media::MediaPublisher *publisher = broadcastPublisher())
        publisher->attachCamera(camera ? camera->capture() : nullptr);
}

void StreamingController::attachBroadcastMicrophone(Microphone *microphone)
{
    moveHold(m_broadcastMicrophone, microphone, this);
    if (media::MediaPublisher *publisher = broadcastPublisher())
        publisher->attachMicrophone(microphone ? microphone->capture() : nullptr);
}

// Starts the user's own broadcast, unless one is running or the user may send neither sound nor
// video. With video it builds a tile with a preview; without it the broadcast becomes a row in the
// audio list. The stream is created and published after the tile and the gateway's data are ready.
void StreamingController::startBroadcasting()
{
    if (RoomContext::CurrentBroadcastStream())
        return;
    const auto user = RoomContext::CurrentUser();
    if (!user || (!user->IsAllowedToBroadcastAudioAndVideo() && !user->IsAllowedToBroadcastAudio()))
        return;
    StreamingDevicesManager *devices = StreamingDevicesManager::Instance();
    Microphone *mic = devices->DefaultMic();
    Camera *camera = nullptr;
    const bool withVideo = CanBroadcastVideo();
    const QString id = user->BroadcastId();
    // Kept for stopBroadcasting(), which finds the own tile by this name and does not need the
    // current user for it.
    m_broadcastName = id;

    if (withVideo) {
        VideoBroadcastWindow *tile = makeVideoBroadcastWindow();
        tile->setStreamName(id);
        tile->setPublisherName(user->FirstName());
        tile->setBroadcastMode(true);
        tile->setShowConfigButton(true);
        tile->setVideoMutedByClient(RoomContext::VideoBroadcastMuted());
        tile->setAudioMutedByClient(RoomContext::AudioBroadcastMuted());
        tile->setShowingCamera(true);
        tile->setShowMicActivity(true);
        const qreal p = CommonUIStyles::Instance()->BaseContainerPadding();
        tile->setSize(QSizeF(VideoWidth() + 2 * p, VideoHeight() + 2 * p));
        // The tile's events are stopped here and turned into calls on this controller, so the tile
        // itself knows nothing of gateway or stream.
        listenOnTile(tile, VideoBroadcastComponent::EVENT_OPENBROADCASTCONFIG, [this](Event &e) {
            e.stopPropagation();
            if (UIController *ui = room->uiController())
                ui->openBroadcastConfigWindow();
        });
        listenOnTile(tile, MuteStreamEvent::EVENT_MUTEVIDEO, [this](Event &e) {
            e.stopPropagation();
            if (auto *mute = dynamic_cast<MuteStreamEvent *>(&e))
                muteVideoBroadcast(mute->Muted());
        });
        listenOnTile(tile, MuteStreamEvent::EVENT_MUTEAUDIO, [this](Event &e) {
            e.stopPropagation();
            if (auto *mute = dynamic_cast<MuteStreamEvent *>(&e))
                muteAudioBroadcast(mute->Muted());
        });

        camera = devices->DefaultCamera();
        QQuickItem *preview = makeVideoView(id + VIDEONAMESUFIX);
        preview->setSize(QSizeF(VideoWidth(), VideoHeight()));
        // A broadcast that starts muted has a preview without a camera; muteVideoBroadcast(false)
        // puts the camera in later.
        if (auto *view = qobject_cast<VideoView *>(preview))
            view->setCamera(RoomContext::VideoBroadcastMuted() ? nullptr : camera);
        m_currentBroadcastVideoView = preview;
        tile->setVideoView(preview);

        if (mic) {
            stopMicFeedback();
            m_micFeedbackTimer = new Timer(MicFeedbackIntervalMs, true, this);
            QPointer<VideoBroadcastWindow> guardTile(tile);
            QPointer<Microphone> guardMic(mic);
            // The timer copies the microphone's level to the tile at a fixed interval. It is not
            // tied to the lifetime of either one, hence the two guards.
            connect(m_micFeedbackTimer, &Timer::timeout, this, [guardTile, guardMic] {
                if (guardTile && guardMic)
                    guardTile->setMicActivityLevel(guardMic->activityLevel());
            });
            m_micFeedbackTimer->start();
        }
        // Set before the stream is, because ownBroadcastIsAudioOnly() takes a stream without this
        // window for a broadcast of sound alone.
        CurrentBroadcastWindow = tile;
        RoomContext::setCurrentPlayingVideosCount(RoomContext::CurrentPlayingVideosCount() + 1);
        insertOwnStreamingWindowToUI(tile);
    }

    if (mic || camera) {
        RoomContext::setBroadcastStartTime(double(Timer::epochMs()));
        StreamingGateway &gateway = StreamingProxy();
        gateway.setStreamName(id);
        // The start time sent is the local clock minus the room's offset: a start at 100000 ms
        // with an offset of 1500 is sent as 98500.
        gateway.setStartTime(QString::number(
            qint64(RoomContext::BroadcastStartTime() - RoomContext::CurrentOffsetTime())));
        // Both flags follow the devices and permissions, not the mute state, so a broadcast that
        // starts muted is still announced with video and sound.
        gateway.setHasVideo(camera && user->IsAllowedToBroadcastAudioAndVideo());
        gateway.setHasAudio(mic && (user->IsAllowedToBroadcastAudioAndVideo() ||
                                    user->IsAllowedToBroadcastAudio()));
    }

    auto stream = std::make_shared<rtmp::NetStream>(ZymProxy().Connection());
    // The publisher and its binding are children of the stream and are destroyed with it, so they
    // need no cleanup of their own.
    rtmp::NetStream *raw = stream.get();
    // The publisher runs from the server's start to the end of the publish.
    new media::PublishBinding(raw, new media::MediaPublisher(raw), raw);
    connect(raw, &rtmp::NetStream::status, raw, [](const amf::Value &info) {
        qCDebug(lcStreaming) << "own stream status" << info.get(QStringLiteral("code")).toString();
    });
    // Comes before the two attach calls, which reach the publisher through this stream. The
    // devices are in turn attached before publish() is called.
    RoomContext::setCurrentBroadcastStream(stream);
    attachBroadcastCamera(withVideo && !RoomContext::VideoBroadcastMuted() ? camera : nullptr);
    attachBroadcastMicrophone(RoomContext::AudioBroadcastMuted() ? nullptr : mic);
    stream->publish(id, QStringLiteral("live"));

    // Runs after the stream is set, so ownBroadcastIsAudioOnly() already holds if the list has to
    // fold at once. The call also raises the audio count, as the branch above did for video.
    if (!withVideo) {
        addNewAudioSubscriber(
            AUDIOSTREAMPUBLISHEDNAME,
            Texts::Instance()->textOr(YOUR_TRANSMISSION_KEY, YOUR_TRANSMISSION_KEY), true);
    }
    showNoStreamings(false);
}

// Undoes startBroadcasting(): count and tile first, then the devices, then the stream. Without a
// broadcast it does nothing.
void StreamingController::stopBroadcasting()
{
    // A copy of the shared pointer, so the stream lives to the end of this method although the
    // context drops it earlier.
    const RoomContext::NetStreamPtr stream = RoomContext::CurrentBroadcastStream();
    if (!stream)
        return;
    // Whether the tile exists tells which count the broadcast was added to, so this has to be read
    // before the pointer is cleared below.
    if (CurrentBroadcastWindow)
        RoomContext::setCurrentPlayingVideosCount(RoomContext::CurrentPlayingVideosCount() - 1);
    else
        RoomContext::setCurrentPlayingAudiosCount(RoomContext::CurrentPlayingAudiosCount() - 1);
    deleteStreamingWindowFromUI(m_broadcastName + VIDEONAMESUFIX);
    // The place of the own tile may now be free for the folded list. The window pointer is still
    // set here, so a video broadcast is not taken for an audio-only one.
    restoreAudioSubscribersWindow();
    m_currentBroadcastVideoView = nullptr;
    CurrentBroadcastWindow = nullptr;
    // Runs after a video broadcast too. An audio list that exists then has no row of this name and
    // stays as long as other audio streams are counted.
    removeAudioSubscriber(AUDIOSTREAMPUBLISHEDNAME, true);
    // The devices are detached while the stream is still in the context, because
    // broadcastPublisher() finds the publisher through it.
    attachBroadcastMicrophone(nullptr);
    attachBroadcastCamera(nullptr);
    if (media::MediaPublisher *publisher = broadcastPublisher())
        publisher->stop();
    stream->close();
    RoomContext::setCurrentBroadcastStream(nullptr);
    stopMicFeedback();
    if (RoomContext::CurrentStreamingWindowsCount() == 0)
        showNoStreamings(true);
}

void StreamingController::removeAllStreams()
{
    // Works on a copy of the map, since each removal below changes the original. Keys with a null
    // value belong to streams already closed and are skipped.
    const RoomContext::PlayingStreamMap streams = RoomContext::CurrentPlayingStreams();
    QStringList keys;
    for (auto it = streams.cbegin(); it != streams.cend(); ++it) {
        if (it.value())
            keys << it.key();
    }
    // Cuts at the last occurrence, so a published name that happens to contain the suffix text
    // itself is kept whole.
    const auto before = [](const QString &key, const QString &suffix) {
        return key.left(key.lastIndexOf(suffix));
    };
    for (const QString &key : std::as_const(keys)) {
        if (key.endsWith(VIDEONAMESUFIX)) {
            removeVideoStream(before(key, VIDEONAMESUFIX));
        } else if (key.endsWith(AUDIONAMESUFIX)) {
            const QString name = before(key, AUDIONAMESUFIX);
            // Removing a video stream closes both of its subscriptions.
            if (!keys.contains(name + VIDEONAMESUFIX))
                removeAudioStream(name);
        } else if (key.endsWith(DESKTOPSHARINGNAMESUFIX)) {
            // Closed as well, so that no shared desktop outlives the room.
            StreamInfo desktop;
            desktop.HasDesktopSharing = true;
            desktop.StreamPublishedName = before(key, DESKTOPSHARINGNAMESUFIX);
            removeDesktopSharing(desktop);
        }
    }
    // The own broadcast is not in the map of played streams and has to be stopped separately.
    stopBroadcasting();
    showNoStreamings(true);
}

// Stores the mute state even without a broadcast, since startBroadcasting() reads it. During a
// video broadcast, muting takes the camera off both the preview and the publisher and gives up the
// broadcast's hold; unmuting fetches the default camera anew, which may be another one than
// before.
void StreamingController::muteVideoBroadcast(bool muted)
{
    RoomContext::setVideoBroadcastMuted(muted);
    StreamingGateway &gateway = StreamingProxy();
    gateway.setVideoMutted(muted);
    if (!RoomContext::CurrentBroadcastStream())
        return;
    // An audio-only broadcast has no picture to put back: its user may not send one.
    if (CurrentBroadcastWindow) {
        Camera *camera = muted ? nullptr : StreamingDevicesManager::Instance()->DefaultCamera();
        if (auto *view = qobject_cast<VideoView *>(m_currentBroadcastVideoView.data()))
            view->setCamera(camera);
        attachBroadcastCamera(camera);
        if (auto *tile = qobject_cast<VideoBroadcastWindow *>(CurrentBroadcastWindow.data()))
            tile->setVideoMutedByClient(muted);
    }
    if (muted)
        gateway.notifyStreamVideoMuted();
    else
        gateway.notifyStreamVideoUnmuted();
}

void StreamingController::muteAudioBroadcast(bool muted)
{
    RoomContext::setAudioBroadcastMuted(muted);
    StreamingGateway &gateway = StreamingProxy();
    gateway.setAudioMutted(muted);
    if (!RoomContext::CurrentBroadcastStream())
        return;
    // Muting gives up the broadcast's hold on the microphone as well. This also applies to an
    // audio-only broadcast, where the cast below finds no tile to update.
    attachBroadcastMicrophone(muted ? nullptr : StreamingDevicesManager::Instance()->DefaultMic());
    if (auto *tile = qobject_cast<VideoBroadcastWindow *>(CurrentBroadcastWindow.data()))
        tile->setAudioMutedByClient(muted);
    if (muted)
        gateway.notifyStreamAudioMuted();
    else
        gateway.notifyStreamAudioUnmuted();
}

// Brings the running broadcast to the camera that is the default now; the choice itself is made
// elsewhere. A muted or audio-only broadcast is left alone.
void StreamingController::toggleBroadcastingCamera()
{
    if (!RoomContext::CurrentBroadcastStream() || RoomContext::VideoBroadcastMuted() ||
        !CurrentBroadcastWindow)
        return;
    Camera *camera = StreamingDevicesManager::Instance()->DefaultCamera();
    // Detaching first makes the publisher, and below the preview, take the camera anew even if it
    // is the same one as before.
    attachBroadcastCamera(nullptr);
    attachBroadcastCamera(camera);
    if (auto *view = qobject_cast<VideoView *>(m_currentBroadcastVideoView.data())) {
        view->setCamera(nullptr);
        view->setCamera(camera);
    }
}

void StreamingController::showNoStreamings(bool shown)
{
    if (StreammingWindow *window = videoWindow())
        window->setNoStreamingsShown(shown);
}

// --- remote streams --------------------------------------------------------------------------

bool StreamingController::holdsStream(const QString &key)
{
    // closeStream() leaves the key in the map with a null value, so finding the key would not be
    // enough to tell that a stream is playing.
    return RoomContext::CurrentPlayingStreams().value(key) != nullptr;
}

std::shared_ptr<rtmp::NetStream> StreamingController::playingStream(const QString &key)
{
    return RoomContext::CurrentPlayingStreams().value(key);
}

void StreamingController::storeStream(const QString &key, std::shared_ptr<rtmp::NetStream> stream)
{
    // The map is copied, changed and set back as a whole, so a copy taken earlier, as in
    // removeAllStreams(), does not change under its reader.
    RoomContext::PlayingStreamMap streams = RoomContext::CurrentPlayingStreams();
    streams.insert(key, std::move(stream));
    RoomContext::setCurrentPlayingStreams(streams);
}

// Opens one play stream for picture or sound and stores it under `key`. A remote video uses two of
// them with the same published name, one for each kind, which lets muteRemote() switch one off
// without the other.
std::shared_ptr<rtmp::NetStream> StreamingController::openPlayStream(const QString &name,
                                                                     const QString &key,
                                                                     bool picture, bool sound,
                                                                     QQuickItem *view)
{
    auto stream = std::make_shared<rtmp::NetStream>(ZymProxy().Connection());
    rtmp::NetStream *raw = stream.get();
    auto *player = new media::MediaPlayer(name, raw);
    // Only the kind this stream is for reaches the speakers or the screen from the first
    // message on; the other one is switched off on the wire when playing starts.
    raw->setOutputSound(sound);
    raw->setOutputPicture(picture);
    new media::PlayBinding(raw, player, raw);
    // The lambda holds the plain pointer: a shared one, kept in the stream's own connection, would
    // keep the stream alive for good. It is connected before play() so that the start status is
    // not missed.
    connect(raw, &rtmp::NetStream::status, raw, [raw, key, picture, sound](const amf::Value &info) {
        const QString code = info.get(QStringLiteral("code")).toString();
        qCDebug(lcStreaming) << "play stream" << key << "status" << code;
        if (code != QLatin1String("NetStream.Play.Start"))
            return;
        if (!sound)
            raw->receiveAudio(false);
        if (!picture)
            raw->receiveVideo(false);
    });
    // The view is null for a stream of sound, and a view from the factory may be of another class;
    // both are played without a view here.
    if (auto *videoView = qobject_cast<VideoView *>(view))
        videoView->setPlayer(player);
    raw->play(name);
    storeStream(key, stream);
    return stream;
}

// An error while closing is logged and goes no further, so the stream is still dropped from the
// map and the caller can go on to the counts and the tile.
void StreamingController::closeStream(const QString &key, const QString &name)
{
    if (const std::shared_ptr<rtmp::NetStream> stream = playingStream(key)) {
        try {
            stream->close();
        } catch (...) {
            qCDebug(lcStreaming).noquote()
                << "StreamingController - destroyVideoStreamSubscriber: Error whent trying to "
                   "stop a stream id: "
                << name;
        }
    }
    // Putting null in place of the stream gives up the map's share in it, while the key stays;
    // holdsStream() then answers false and the same name can be played again.
    if (RoomContext::CurrentPlayingStreams().contains(key))
        storeStream(key, nullptr);
}

void StreamingController::updateParticipant(const StreamInfo &stream, bool addIfMissing)
{
    if (!stream.StreamUser.isObject())
        return;
    auto *list = qobject_cast<ParticipantsListWindow *>(room->participantsListWindow());
    if (!list)
        return;
    const ParticipantUserDTO participant(stream.StreamUser);
    // A removal comes after the publisher may have left: it refreshes a row of someone still in
    // the room and never brings a row back.
    if (!addIfMissing && !RoomContext::CurrentUsers().contains(participant.ClientId()))
        return;
    list->updateParticipant(participant);
}

// Turns an announced stream into a subscription. A stream already held under its key is not opened
// twice, so a notice that comes in a list and again by itself gives one tile.
void StreamingController::handleNewStream(const StreamInfo &stream)
{
    const QString &name = stream.StreamPublishedName;
    if (name.isEmpty()) {
        qCDebug(lcStreaming) << "a stream without a published name is not played";
        return;
    }
    const auto &user = RoomContext::CurrentUser();
    if (user && name == user->BroadcastId()) {
        qCDebug(lcStreaming) << "the own stream is not played";
        return;
    }
    // A shared desktop neither counts as a tile nor changes the participants list or the window's
    // empty state, so it leaves before those steps.
    if (stream.HasDesktopSharing) {
        if (!holdsStream(name + DESKTOPSHARINGNAMESUFIX))
            subscribeDesktopSharing(stream);
        return;
    }
    updateParticipant(stream, true);
    showNoStreamings(false);
    // Video goes before sound: a stream with both becomes one tile, and subscribeVideoStream()
    // opens its sound as well.
    if (stream.HasVideo) {
        if (!holdsStream(name + VIDEONAMESUFIX))
            subscribeVideoStream(stream);
    } else if (stream.HasAudio) {
        if (!holdsStream(name + AUDIONAMESUFIX))
            subscribeAudioStream(stream);
    }
}

// Plays a remote stream with picture in a tile of its own: the picture stream feeds the view, and
// a second stream without a view brings the sound.
void StreamingController::subscribeVideoStream(const StreamInfo &stream)
{
    const QString &name = stream.StreamPublishedName;
    QQuickItem *view = makeVideoView(QStringLiteral("streamVideo"));
    openPlayStream(name, name + VIDEONAMESUFIX, true, false, view);

    VideoBroadcastWindow *tile = makeVideoBroadcastWindow();
    tile->setStreamName(name);
    tile->setPublisherName(
        stream.StreamUser.toObject().value(QLatin1String("completeUserName")).toString());
    const qreal p = CommonUIStyles::Instance()->BaseContainerPadding();
    tile->setSize(QSizeF(VideoWidth() + 2 * p, VideoHeight() + 2 * p));
    tile->setVideoView(view);
    // The tile's mute entries change just what this client receives. The sender is not told,
    // unlike with the mutes of the own broadcast.
    listenOnTile(tile, MuteStreamEvent::EVENT_MUTEAUDIO, [this](Event &e) {
        e.stopPropagation();
        if (auto *mute = dynamic_cast<MuteStreamEvent *>(&e))
            muteRemote(mute->StreamName() + AUDIONAMESUFIX, false, mute->Muted());
    });
    listenOnTile(tile, MuteStreamEvent::EVENT_MUTEVIDEO, [this](Event &e) {
        e.stopPropagation();
        if (auto *mute = dynamic_cast<MuteStreamEvent *>(&e))
            muteRemote(mute->StreamName() + VIDEONAMESUFIX, true, mute->Muted());
    });
    QPointer<VideoBroadcastWindow> guard(tile);
    // The loading state ends after this time whether or not a picture has arrived. The tile may
    // have been removed by then, hence the guard.
    Timer::callLater(LoadingTimeoutMs, tile, [guard] {
        if (guard)
            guard->setLoading(false);
    });
    RoomContext::setCurrentPlayingVideosCount(RoomContext::CurrentPlayingVideosCount() + 1);
    insertStreamingWindowToUI(tile);

    openPlayStream(name, name + AUDIONAMESUFIX, false, true, nullptr);
}

void StreamingController::subscribeAudioStream(const StreamInfo &stream)
{
    const QString &name = stream.StreamPublishedName;
    openPlayStream(name, name + AUDIONAMESUFIX, false, true, nullptr);
    // This call also raises the audio count, which removeAudioStream() lowers again.
    addNewAudioSubscriber(
        name, stream.StreamUser.toObject().value(QLatin1String("completeUserName")).toString());
}

void StreamingController::subscribeDesktopSharing(const StreamInfo &stream)
{
    const QString &name = stream.StreamPublishedName;
    QQuickItem *view = makeVideoView(QStringLiteral("desktopSharingStreamVideo"));
    const std::shared_ptr<rtmp::NetStream> played =
        openPlayStream(name, name + DESKTOPSHARINGNAMESUFIX, true, false, view);
    // Sound is refused right away as well, without waiting for the start status on which
    // openPlayStream() does the same.
    played->receiveAudio(false);
    // The whiteboards take over the view. Without them it has no place to show, so it is deleted
    // here.
    if (WhiteboardController *boards = room->whiteboardController())
        boards->notifyNewDesktopSharing(stream, view);
    else
        view->deleteLater();
}

void StreamingController::muteRemote(const QString &key, bool video, bool muted)
{
    const std::shared_ptr<rtmp::NetStream> stream = playingStream(key);
    if (!stream)
        return;
    // receiveVideo() and receiveAudio() take whether to receive, so the muted flag is turned
    // round: muted true sends false.
    if (video)
        stream->receiveVideo(!muted);
    else
        stream->receiveAudio(!muted);
}

// Shows on the remote tile that its sender has stopped or resumed video or sound. A stream in the
// audio list has no tile, so nothing changes for it.
void StreamingController::handleSenderMute(const QString &type, const QString &streamName,
                                           bool stopped)
{
    for (QQuickItem *tile : visibleStreamingWindows()) {
        if (tile->objectName() != streamName + VIDEONAMESUFIX)
            continue;
        auto *video = qobject_cast<VideoBroadcastWindow *>(tile);
        if (!video)
            return;
        if (type == StopStreamEvent::EVENT_STOPVIDEO)
            video->setVideoMutedBySender(stopped);
        else
            video->setAudioMutedBySender(stopped);
        return;
    }
}

// Makes the same choice between desktop, video and sound as handleNewStream(). holdsStream() is
// asked first, so that a repeated notice does not lower a playing count twice.
void StreamingController::handleStreamRemoved(const StreamInfo &stream)
{
    const QString &name = stream.StreamPublishedName;
    if (stream.HasDesktopSharing) {
        if (!name.isEmpty() && holdsStream(name + DESKTOPSHARINGNAMESUFIX))
            removeDesktopSharing(stream);
    } else {
        updateParticipant(stream, false);
        if (!name.isEmpty()) {
            if (stream.HasVideo) {
                if (holdsStream(name + VIDEONAMESUFIX))
                    removeVideoStream(name);
            } else if (stream.HasAudio) {
                if (holdsStream(name + AUDIONAMESUFIX))
                    removeAudioStream(name);
            }
        }
    }
    // Checked after the removal has lowered the counts, so that the last stream to go brings back
    // the window's empty state.
    if (RoomContext::CurrentStreamingWindowsCount() == 0)
        showNoStreamings(true);
}

// Closes picture and sound together, since subscribeVideoStream() opened both, and lowers the
// video count once for the pair.
void StreamingController::removeVideoStream(const QString &name)
{
    closeStream(name + VIDEONAMESUFIX, name);
    closeStream(name + AUDIONAMESUFIX, name);
    RoomContext::setCurrentPlayingVideosCount(RoomContext::CurrentPlayingVideosCount() - 1);
    deleteStreamingWindowFromUI(name + VIDEONAMESUFIX);
    // With six video tiles and a folded list, removing one leaves five, and the list moves back
    // into the grid.
    restoreAudioSubscribersWindow();
    // The released memory goes back at once: this runtime frees it as the streams close.
}

void StreamingController::removeAudioStream(const QString &name)
{
    closeStream(name + AUDIONAMESUFIX, name);
    // Lowered before the call below, which deletes the whole list once this count is zero.
    RoomContext::setCurrentPlayingAudiosCount(RoomContext::CurrentPlayingAudiosCount() - 1);
    removeAudioSubscriber(name);
}

void StreamingController::removeDesktopSharing(const StreamInfo &stream)
{
    const QString &name = stream.StreamPublishedName;
    // The stream is closed before the whiteboards hear of it. No playing count changes, as none
    // was raised when the desktop was opened.
    closeStream(name + DESKTOPSHARINGNAMESUFIX, name);
    if (WhiteboardController *boards = room->whiteboardController())
        boards->notifyDesktopSharingRemoved(stream);
}

} // namespace vz
