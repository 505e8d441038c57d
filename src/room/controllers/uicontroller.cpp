#include "uicontroller.h"

#include "chat/chatcontroller.h"
#include "columnnavigation.h"
#include "gateway/entities/classroomdto.h"
#include "gateway/entities/guidata.h"
#include "gateway/entities/userdto.h"
#include "gateway/gateways/zymgateway.h"
#include "mainmenuactions.h"
#include "people/breakoutroomspopupcomponent.h"
#include "people/givefloorevent.h"
#include "people/permissionscomponent.h"
#include "platform/device/keepawake.h"
#include "platform/i18n/texts.h"
#include "platform/ui/viewfactory.h"
#include "room/components/closeroomcheckevent.h"
#include "room/components/edgestrip.h"
#include "room/components/exitroomcomponent.h"
#include "room/components/helpcomponent.h"
#include "room/components/ioswarningcomponent.h"
#include "room/components/popupcomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/roomcontroller.h"
#include "room/events/gobackmenuevent.h"
#include "room/events/roomevent.h"
#include "room/storage/appstoragemanager.h"
#include "room/storage/dontshowioswarningagaincheck.h"
#include "room/storage/showonstartupcheck.h"
#include "room/ui/mainmenuwindow.h"
#include "shell/commons/commonuistyles.h"
#include "shell/properties/deviceproperties.h"
#include "streaming/broadcastconfigurationwindow.h"
#include "streaming/mutestreamevent.h"
#include "streaming/streamingcontroller.h"
#include "streaming/togglecameraevent.h"
#include "swipegestureevent.h"
#include "swipegesturesource.h"
#include "whiteboard/showdocumentslistevent.h"
#include "whiteboard/showmultiplewhiteboardsevent.h"
#include "whiteboard/whiteboardcontroller.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QSizeF>

Q_LOGGING_CATEGORY(lcRoomUi, "vz.room.ui")

namespace vz {

namespace {

QString text(const QString &key)
{
    return Texts::Instance()->textOr(key, key);
}

// A content view: skinned when the room has a QML engine, bare otherwise. It lives as long as
// the pop-up it is made for.
template <class T>
T *makeContent(QQuickItem *room, QObject *owner, const QString &type,
               const QString &skinsUri = UIController::SKINS_URI)
{
    T *view = nullptr;
    if (QQmlEngine *engine = qmlEngine(room)) {
        ViewFactory *factory = ViewFactory::forEngine(engine);
        view = factory->create<T>(skinsUri, type);
        if (!view)
            qCWarning(lcRoomUi) << type << "without its skin:" << factory->errorString();
    }
    if (!view)
        view = ViewFactory::createBare<T>();
    view->setParent(owner);
    return view;
}

// The big content size of the device profile.
void sizeBig(QQuickItem *content, const RoomComponent *room)
{
    const DeviceProperties *device = RoomContext::CurrentDeviceProperties();
    if (!device)
        return;
    content->setSize(QSizeF(room->screenWidth() * device->BigPopupWidthFactor(),
                            room->screenHeight() * device->BigPopupHeightFactor()));
}

// The small content size of the device profile.
void sizeSmall(QQuickItem *content, const RoomComponent *room)
{
    const DeviceProperties *device = RoomContext::CurrentDeviceProperties();
    if (!device)
        return;
    content->setSize(QSizeF(room->screenWidth() * device->SmallPopupWidthFactor(),
                            room->screenHeight() * device->SmallPopupHeightFactor()));
}

} // namespace

UIController::UIController(RoomComponent *room) : BaseController(room)
{
    m_columns = new ColumnNavigation(room, this);
    m_pointer = new SwipeGestureSource(room, this);
    MainMenuActions::Openers openers;
    openers.exitPopup = [this] { openExitRoomPopUp(); };
    openers.helpPopup = [this] { openHelpPopUp(); };
    openers.broadcastConfig = [this] { openBroadcastConfigWindow(); };
    m_menuActions = new MainMenuActions(room, m_pointer, std::move(openers), this);
    listenToRoom();
}

UIController::~UIController()
{
    detachHandlers(nullptr);
}

// --- layout and menu ------------------------------------------------------------------------

void UIController::initializeRoomLayout()
{
    if (MainMenuWindow *menu = room->mainMenuWindow())
        menu->initializeMenu(room->screenHeight());
    if (StreamingController *streaming = room->streamingController())
        streaming->initialize(RoomContext::usesPhoneLayout());
    if (ChatController *chat = room->chatController())
        chat->clearChatStatus();
    m_columns->initializeLayout();
    KeepAwake::Instance().setKeepAwake(true);
}

void UIController::updateStreamsLayout()
{
    m_columns->updateStreamsLayout();
}

void UIController::setFocusOnChatWindow()
{
    m_columns->setFocusOnChatWindow();
}

qreal UIController::getMinWindowWidth(const QString &id, qreal width) const
{
    return m_columns->getMinWindowWidth(id, width);
}

void UIController::moveWindowColumnsLeft()
{
    m_columns->moveWindowColumnsLeft();
}

void UIController::moveWindowColumnsRight()
{
    m_columns->moveWindowColumnsRight();
}

void UIController::showMainMenu()
{
    m_menuActions->showMainMenu();
}

void UIController::toggleRec()
{
    m_menuActions->toggleRec();
}

// --- listeners ------------------------------------------------------------------------------

void UIController::listenToRoom()
{
    // Swipes: the columns' handler on the column windows (they fill the windows' container)
    // and on the edge strips; the vertical part on the room view, which they reach after it.
    for (UiItem *target :
         {static_cast<UiItem *>(room->swapHandlerLeftView()),
          static_cast<UiItem *>(room->swapHandlerRightView()),
          static_cast<UiItem *>(room->chatWindow()), static_cast<UiItem *>(room->videoWindow()),
          static_cast<UiItem *>(room->whiteboardWindow())}) {
        if (target)
            target->on<SwipeGestureEvent>(SwipeGestureEvent::EVENT_GESTURESWIPE, this,
                                          [this](SwipeGestureEvent &e) { columnsSwipeHandler(e); });
    }
    room->on<SwipeGestureEvent>(
        SwipeGestureEvent::EVENT_GESTURESWIPE, this,
        [this](SwipeGestureEvent &e) { m_menuActions->handleVerticalSwipe(e); });

    // The board options menu's two items, and the back bars of the board views.
    if (UiItem *options = room->whiteboardOptions()) {
        options->addEventListener(ShowMultipleWhiteboardsEvent::EVENT_SHOWMULTIPLEWHITEBOARDS, this,
                                  [](Event &e) {
                                      e.stopImmediatePropagation();
                                      RoomContext::setWhiteboardSelectionVisible(true);
                                  });
        options->addEventListener(ShowDocumentsListEvent::EVENT_SHOWDOCUMENTSLIST, this,
                                  [](Event &e) {
                                      e.stopImmediatePropagation();
                                      RoomContext::setShowDocumentsList(true);
                                  });
    }
    for (UiItem *target : {static_cast<UiItem *>(room->whiteboardWindow()),
                           static_cast<UiItem *>(room->documentsListWindow()),
                           static_cast<UiItem *>(room->whiteboardSelectionComponent())}) {
        if (!target)
            continue;
        target->addEventListener(GoBackMenuEvent::EVENT_GOBACKMENU, this, [](Event &e) {
            e.stopImmediatePropagation();
            RoomContext::setWhiteboardSelectionVisible(false);
            RoomContext::setShowDocumentsList(false);
            RoomContext::setShowStrokesEditor(false);
        });
    }

    // The teacher's rights panel.
    if (UiItem *panel = room->permissionSettings()) {
        panel->on<GiveFloorEvent>(GiveFloorEvent::EVENT_GIVEFLOOR, this,
                                  [this](GiveFloorEvent &e) { giveFloor(e); });
    }

    // Keeping the device awake ends with the room, however it is left.
    for (const QString &type : {RoomEvent::EVENT_SUCCESSEXITROOM, RoomEvent::EVENT_EXITROOMDUEERROR,
                                RoomEvent::EVENT_CANTCONNECTTOROOM}) {
        room->addEventListener(type, this,
                               [](Event &) { KeepAwake::Instance().setKeepAwake(false); });
    }
}

void UIController::columnsSwipeHandler(SwipeGestureEvent &event)
{
    if (RoomContext::IsMainMenuVisible() || RoomContext::IsShowingPopUp()) {
        // Consumed: it travels no further, the room's vertical handling included.
        event.stopPropagation();
        return;
    }
    // A swipe on the boards stays there while the current board holds something to look at.
    WhiteboardController *boards = room->whiteboardController();
    if (boards && room->whiteboardWindow() &&
        event.target() == static_cast<EventDispatcher *>(room->whiteboardWindow()) &&
        boards->holdsSwipes()) {
        event.stopPropagation();
        return;
    }
    if (event.offsetX() < 0)
        moveWindowColumnsLeft();
    else if (event.offsetX() > 0)
        moveWindowColumnsRight();
}

void UIController::giveFloor(const GiveFloorEvent &event)
{
    // The participant's present rights the event also carries are not sent.
    ZymProxy().giveFloor(event.UserClientId(), event.AllowAudioAndVideo(), event.AllowAudio(),
                         event.AllowWhiteboard(), event.AllowPublicChat());
}

// --- the slot -------------------------------------------------------------------------------

PopUpComponent *UIController::makePopup(qreal blockOutAlpha)
{
    PopUpComponent *popup = nullptr;
    if (QQmlEngine *engine = qmlEngine(room)) {
        ViewFactory *factory = ViewFactory::forEngine(engine);
        popup = factory->create<PopUpComponent>(SKINS_URI, QStringLiteral("PopUpComponent"));
        if (!popup)
            qCWarning(lcRoomUi) << "pop-up without its skin:" << factory->errorString();
    }
    if (!popup)
        popup = ViewFactory::createBare<PopUpComponent>();
    // Owned by the room view; gone once it has faded out.
    popup->setParent(room);
    connect(popup, &PopUpComponent::closed, popup, &QObject::deleteLater);
    popup->setModalBlockOutAlpha(blockOutAlpha);
    return popup;
}

void UIController::openNew(PopUpComponent *popup, const QString &type, bool actionRequired)
{
    m_notificationsPopup = popup;
    popup->open(room, type, true, actionRequired);
}

bool UIController::slotIsOpen() const
{
    return m_notificationsPopup && m_notificationsPopup->IsOpen();
}

bool UIController::slotIsWaiting() const
{
    return m_notificationsPopup && m_notificationsPopup->IsWaitingForAction();
}

void UIController::dropOpenPopup()
{
    PopUpComponent *popup = m_notificationsPopup;
    m_notificationsPopup = nullptr;
    if (!popup)
        return;
    if (m_handlersOn == popup)
        detachHandlers(nullptr);
    popup->clearPopupCallbacks();
    if (popup->IsOpen())
        popup->close();
    m_configShowing = false;
    m_configQueued = 0;
}

void UIController::closePopup()
{
    PopUpComponent *popup = m_notificationsPopup;
    if (!popup)
        return;
    // The pop-up may be finished by a handler it runs; the slot forgets it only when it is.
    if (popup->close() && m_notificationsPopup == popup) {
        if (m_handlersOn == popup)
            detachHandlers(nullptr);
        m_notificationsPopup = nullptr;
        m_configShowing = false;
        m_configQueued = 0;
    }
    showOwnTileUnlessConfigPending();
}

void UIController::handleCloseNotification(Event *)
{
    closePopup();
}

void UIController::cleanPopup()
{
    PopUpComponent *popup = m_notificationsPopup;
    m_notificationsPopup = nullptr;
    if (!popup)
        return;
    if (m_handlersOn == popup)
        detachHandlers(nullptr);
    popup->clearPopupCallbacks();
    // At once, not after a fade: no block-out may stay over the room being cleaned.
    popup->close(true);
    popup->cleanContent();
    m_configShowing = false;
    m_configQueued = 0;
    showOwnTileUnlessConfigPending();
}

void UIController::detachHandlers(PopUpComponent *popup)
{
    // Every set-up starts here: what showed before in the slot's pop-up is gone.
    if (popup && popup == m_notificationsPopup)
        m_configShowing = false;
    // Only the pop-up being set up carries handlers of this controller.
    if (m_handlersOn) {
        for (ListenerId id : m_handlers)
            m_handlersOn->removeEventListener(id);
    }
    m_handlers.clear();
    m_handlersOn = popup;
}

void UIController::onOk(PopUpComponent *popup, Handler handler)
{
    if (m_handlersOn != popup)
        detachHandlers(popup);
    m_handlers.push_back(popup->addEventListener(PopUpComponent::EVENT_ONOK, this,
                                                 [handler](Event &) { handler(); }));
}

void UIController::onCancel(PopUpComponent *popup, Handler handler)
{
    if (m_handlersOn != popup)
        detachHandlers(popup);
    m_handlers.push_back(popup->addEventListener(PopUpComponent::EVENT_ONCANCEL, this,
                                                 [handler](Event &) { handler(); }));
}

void UIController::setTexts(PopUpComponent *popup, const QString &title, const QString &message)
{
    popup->setMessageTitle(title);
    popup->setMessageText(message);
}

void UIController::setButtons(PopUpComponent *popup, const QString &okLabel,
                              const QString &cancelLabel)
{
    popup->setShowOKButton(!okLabel.isNull());
    popup->setOkButtonText(okLabel.isNull() ? QStringLiteral("") : okLabel);
    popup->setShowCancelButton(!cancelLabel.isNull());
    popup->setCancelButtonText(cancelLabel.isNull() ? QStringLiteral("") : cancelLabel);
    popup->setOkButtonWithLoading(false);
    // A set-up that takes over a notice whose OK showed loading must be answerable.
    popup->resetButtons();
}

bool UIController::isBroadcasting()
{
    return RoomContext::CurrentBroadcastStream() != nullptr;
}

// --- kinds ----------------------------------------------------------------------------------

void UIController::setUpHelp(PopUpComponent *popup)
{
    detachHandlers(popup);
    setTexts(popup, text(textKey("message.helpPopup.Title")), QStringLiteral(""));
    setButtons(popup, text(textKey("button.helpPopup.ok")), QString());
    onOk(popup, [this] { closePopup(); });
    // The second button is set up but not shown: it would open the room's help address.
    popup->setCancelButtonText(text(textKey("button.helpPopup.moreHelp")));
    onCancel(popup, [] {
        const auto &gui = RoomContext::GuiData();
        const QUrl address(gui ? gui->HelpURL : QString());
        if (address.isValid() && (address.scheme() == QLatin1String("https") ||
                                  address.scheme() == QLatin1String("http")))
            QDesktopServices::openUrl(address);
    });
    auto *content = makeContent<HelpComponent>(room, popup, QStringLiteral("HelpComponent"));
    sizeBig(content, room);
    content->setShowOnStartupChecked(AppStorageManager::Instance().ShowHelpPopupOnConnect());
    content->addEventListener(ShowOnStartupCheck::EVENT_SHOWONSTART, this, [this](Event &e) {
        if (auto *check = dynamic_cast<ShowOnStartupCheck *>(&e)) {
            if (RoomController *controller = room->roomController())
                controller->SetShowHelpPopupOnConnect(check->Checked());
        }
    });
    popup->addContent(content);
}

void UIController::openHelpPopUp(bool actionRequired)
{
    if (slotIsOpen()) {
        setUpHelp(m_notificationsPopup);
        showOwnTileUnlessConfigPending();
        return;
    }
    PopUpComponent *popup = makePopup(CommonUIStyles::BaseWindowStrokeAlpha);
    setUpHelp(popup);
    openNew(popup, PopUpComponent::HELP_POPUP, actionRequired);
    showOwnTileUnlessConfigPending();
}

void UIController::setUpIosWarning(PopUpComponent *popup)
{
    detachHandlers(popup);
    setTexts(popup, text(textKey("message.iosWarning.title")), QStringLiteral(""));
    setButtons(popup, text(textKey("button.okUnderstood")), QString());
    onOk(popup, [this] { closePopup(); });
    auto *content =
        makeContent<IosWarningComponent>(room, popup, QStringLiteral("IosWarningComponent"));
    sizeBig(content, room);
    content->setDontShowIosWarningAgainChecked(
        AppStorageManager::Instance().DontShowIosWarningOnConnect());
    content->addEventListener(
        DontShowIosWarningAgainCheck::EVENT_DONTSHOWIOSWARNINGAGAIN, this, [this](Event &e) {
            if (auto *check = dynamic_cast<DontShowIosWarningAgainCheck *>(&e)) {
                if (RoomController *controller = room->roomController())
                    controller->SetDontShowIosWarningOnConnect(check->Checked());
            }
        });
    popup->addContent(content);
}

void UIController::openFollowUp(const std::function<void(PopUpComponent *)> &setUp, bool flagged,
                                const QString &type, bool actionRequired, qreal blockOutAlpha)
{
    if (slotIsOpen()) {
        PopUpComponent *popup = m_notificationsPopup;
        if (flagged || popup->IsWaitingForAction()) {
            // Runs when the open pop-up is next closed, in that pop-up, with the state of then.
            QPointer<PopUpComponent> target = popup;
            popup->addNextPopupCallback([this, target, setUp] {
                if (target && target == m_notificationsPopup)
                    setUp(target);
            });
        } else {
            setUp(popup);
        }
        return;
    }
    PopUpComponent *popup = makePopup(blockOutAlpha);
    setUp(popup);
    openNew(popup, type, actionRequired);
}

void UIController::openIosWarningPopup(bool actionRequired, bool helpShown)
{
    openFollowUp([this](PopUpComponent *p) { setUpIosWarning(p); }, helpShown,
                 PopUpComponent::HELP_POPUP, actionRequired, CommonUIStyles::BaseWindowStrokeAlpha);
    showOwnTileUnlessConfigPending();
}

void UIController::setUpBreakoutMessage(PopUpComponent *popup)
{
    detachHandlers(popup);
    // Title and text are those of the moment the message is built, so one queued behind
    // another shows the latest notice's texts.
    setTexts(popup, RoomContext::BreakoutRoomsMessageTitleText(), QStringLiteral(""));
    setButtons(popup, text(textKey("button.confirm.ok")), QString());
    onOk(popup, [this] { breakoutAnswer(); });
    auto *content = makeContent<BreakoutRoomsPopupComponent>(
        room, popup, QStringLiteral("BreakoutRoomsPopupComponent"),
        QStringLiteral("Vantrelzym.People.Skins"));
    if (const DeviceProperties *device = RoomContext::CurrentDeviceProperties())
        content->setWidth(room->screenWidth() * device->BigPopupWidthFactor());
    content->setMessage();
    popup->addContent(content);
}

void UIController::breakoutAnswer()
{
    closePopup();
    if (!RoomContext::ShowBroadcastConfigAfterMessage() || !RoomContext::BreakoutRoomsActive())
        return;
    const auto &user = RoomContext::CurrentUser();
    if (!user)
        return;
    const auto classRoom = user->CurrentClassRoom();
    const bool inMainRoom = classRoom && user->RoomId() == classRoom->MainRoomId();
    if (!user->IsStudent() || !inMainRoom)
        openBroadcastConfigWindow();
}

void UIController::openBreakoutRoomsPopUp(bool helpShown, bool iosWarningShown)
{
    openFollowUp([this](PopUpComponent *p) { setUpBreakoutMessage(p); },
                 helpShown || iosWarningShown, PopUpComponent::BREAKOUT_ROOMS_POPUP, true,
                 CommonUIStyles::BaseWindowStrokeAlpha);
    showOwnTileUnlessConfigPending();
}

void UIController::setUpBroadcastConfig(PopUpComponent *popup)
{
    detachHandlers(popup);
    setTexts(popup, text(textKey("message.configstreaming.title")), QStringLiteral(""));
    const bool broadcasting = isBroadcasting();
    setButtons(popup,
               broadcasting ? text(textKey("message.configstreaming.ok"))
                            : text(textKey("message.configstreaming.start")),
               broadcasting ? text(textKey("message.configstreaming.stopStransmision"))
                            : text(textKey("message.configstreaming.cancel")));
    onOk(popup, [this] {
        StreamingController *streaming = room->streamingController();
        if (!isBroadcasting()) {
            if (streaming)
                streaming->startBroadcasting();
        } else if (streaming && streaming->CurrentBroadcastWindow) {
            streaming->CurrentBroadcastWindow->setVisible(true);
        }
        closePopup();
    });
    onCancel(popup, [this] {
        StreamingController *streaming = room->streamingController();
        if (isBroadcasting()) {
            if (streaming)
                streaming->stopBroadcasting();
        } else if (streaming && streaming->CurrentBroadcastWindow) {
            streaming->CurrentBroadcastWindow->setVisible(true);
        }
        closePopup();
    });
    BroadcastConfigurationWindow *screen = broadcastConfigurationWindow();
    popup->addContent(screen);
    m_configShowing = true;
    screen->startConfiguration();
}

BroadcastConfigurationWindow *UIController::broadcastConfigurationWindow()
{
    if (m_broadcastConfiguration)
        return m_broadcastConfiguration;
    auto *screen = ViewFactory::createSkinnedOrBare<BroadcastConfigurationWindow>(
        room, StreamingController::SKINS_URI, QStringLiteral("BroadcastConfigurationWindow"));
    screen->setParent(this);
    const DeviceProperties *device = RoomContext::CurrentDeviceProperties();
    if (device) {
        screen->setSize(QSizeF(room->screenWidth() * device->BigPopupWidthFactor(),
                               room->screenHeight() * device->BigPopupHeightFactor()));
    }
    // The pop-up hands the screen's requests to the stream controller.
    screen->addEventListener(MuteStreamEvent::EVENT_MUTEVIDEO, this, [this](Event &e) {
        auto *mute = dynamic_cast<MuteStreamEvent *>(&e);
        if (StreamingController *streaming = room->streamingController(); streaming && mute)
            streaming->muteVideoBroadcast(mute->Muted());
    });
    screen->addEventListener(MuteStreamEvent::EVENT_MUTEAUDIO, this, [this](Event &e) {
        auto *mute = dynamic_cast<MuteStreamEvent *>(&e);
        if (StreamingController *streaming = room->streamingController(); streaming && mute)
            streaming->muteAudioBroadcast(mute->Muted());
    });
    screen->addEventListener(ToggleCameraEvent::EVENT_TOGGLECAMERA, this, [this](Event &) {
        if (StreamingController *streaming = room->streamingController())
            streaming->toggleBroadcastingCamera();
    });
    m_broadcastConfiguration = screen;
    return screen;
}

void UIController::openBroadcastConfigWindow(bool helpShown, bool iosWarningShown)
{
    hideOwnTileForConfig();
    const bool flagged = helpShown || iosWarningShown;
    const bool queues = slotIsOpen() && (flagged || slotIsWaiting());
    if (queues)
        ++m_configQueued;
    openFollowUp(
        [this, queues](PopUpComponent *p) {
            if (queues && m_configQueued > 0)
                --m_configQueued;
            setUpBroadcastConfig(p);
        },
        flagged, PopUpComponent::BROADCAST_CONFIG_POPUP, false,
        CommonUIStyles::BaseWindowStrokeAlpha);
    showOwnTileUnlessConfigPending();
}

void UIController::hideOwnTileForConfig()
{
    StreamingController *streaming = room->streamingController();
    QQuickItem *tile = streaming ? streaming->CurrentBroadcastWindow.data() : nullptr;
    if (!tile)
        return;
    tile->setVisible(false);
    m_tileHiddenForConfig = tile;
}

void UIController::showOwnTileUnlessConfigPending()
{
    // The configuration's own buttons show the tile again or end the broadcast; a
    // configuration that ends otherwise (replaced, dropped from a queue, taken over) must not
    // leave the tile hidden.
    if (!m_tileHiddenForConfig || m_configShowing || m_configQueued > 0)
        return;
    QPointer<QQuickItem> tile = m_tileHiddenForConfig;
    m_tileHiddenForConfig = nullptr;
    StreamingController *streaming = room->streamingController();
    if (tile && streaming && streaming->CurrentBroadcastWindow == tile)
        tile->setVisible(true);
}

void UIController::setUpPermissionsButtons(PopUpComponent *popup)
{
    detachHandlers(popup);
    const auto &user = RoomContext::CurrentUser();
    const bool mayBroadcast =
        user && (user->IsAllowedToBroadcastAudioAndVideo() || user->IsAllowedToBroadcastAudio());
    if (mayBroadcast) {
        setButtons(popup, text(textKey("message.configstreaming.title")),
                   isBroadcasting() ? text(textKey("message.configstreaming.ok"))
                                    : text(textKey("message.configstreaming.start")));
        onOk(popup, [this] { openBroadcastConfigWindow(); });
        onCancel(popup, [this] {
            if (StreamingController *streaming = room->streamingController())
                streaming->startBroadcasting();
            closePopup();
        });
    } else {
        setButtons(popup, text(textKey("message.permission.continue")), QString());
        onOk(popup, [this] {
            if (StreamingController *streaming = room->streamingController())
                streaming->stopBroadcasting();
            closePopup();
        });
    }
}

void UIController::setUpPermissionsChanged(PopUpComponent *popup)
{
    setTexts(popup, text(textKey("message.permission.title")), QStringLiteral(""));
    setUpPermissionsButtons(popup);
    auto *content =
        makeContent<PermissionsComponent>(room, popup, QStringLiteral("PermissionsComponent"),
                                          QStringLiteral("Vantrelzym.People.Skins"));
    sizeBig(content, room);
    popup->addContent(content);
}

void UIController::openPermissionsChangedWindow()
{
    if (slotIsOpen()) {
        PopUpComponent *popup = m_notificationsPopup;
        if (popup->Type() == PopUpComponent::PERMISSIONS_CHANGE_POPUP) {
            setUpPermissionsButtons(popup);
        } else if (popup->IsWaitingForAction()) {
            QPointer<PopUpComponent> target = popup;
            popup->addNextPopupCallback([this, target] {
                if (target && target == m_notificationsPopup)
                    setUpPermissionsChanged(target);
            });
        } else {
            setUpPermissionsChanged(popup);
        }
        showOwnTileUnlessConfigPending();
        return;
    }
    PopUpComponent *popup = makePopup(CommonUIStyles::BaseWindowStrokeAlpha);
    setUpPermissionsChanged(popup);
    openNew(popup, PopUpComponent::PERMISSIONS_CHANGE_POPUP, false);
    showOwnTileUnlessConfigPending();
}

void UIController::showRoomClosedMessage()
{
    dropOpenPopup();
    PopUpComponent *popup = makePopup(CommonUIStyles::BaseWindowStrokeAlpha);
    detachHandlers(popup);
    setTexts(popup, text(textKey("message.alert.title.roomClosed")),
             text(textKey("message.alert.text.roomClosed")));
    setButtons(popup, text(textKey("button.confirm.exitRoom")), QString());
    onOk(popup, [this] {
        room->notifyLeavingRoom();
        if (RoomController *controller = room->roomController())
            controller->roomClosed();
    });
    openNew(popup, PopUpComponent::ROOM_CLOSED_POPUP, false);
    showOwnTileUnlessConfigPending();
}

void UIController::askForNewConnection(Handler switchRoom, Handler keepRoom)
{
    m_callbackOnConnectToNewRoom = std::move(switchRoom);
    m_callbackOnMantainThisRoom = std::move(keepRoom);
    dropOpenPopup();
    PopUpComponent *popup = makePopup(CommonUIStyles::BaseWindowStrokeAlpha);
    detachHandlers(popup);
    setTexts(popup, text(textKey("message.confirm.title.newConnection")),
             text(textKey("message.confirm.text.newConnection")));
    setButtons(popup, text(textKey("button.confirm.ok")), text(textKey("button.confirm.cancel")));
    onOk(popup, [this] {
        const Handler answer = m_callbackOnConnectToNewRoom;
        closePopup();
        if (answer)
            answer();
    });
    onCancel(popup, [this] {
        const Handler answer = m_callbackOnMantainThisRoom;
        closePopup();
        if (answer)
            answer();
    });
    openNew(popup, PopUpComponent::NEW_CONNECTION_POPUP, false);
    showOwnTileUnlessConfigPending();
}

void UIController::genericNotificationPopup(const QString &title, const QString &message,
                                            const QString &okLabel, Handler okHandler,
                                            bool okWithLoading, const QString &cancelLabel,
                                            Handler cancelHandler, qreal widthFactor)
{
    dropOpenPopup();
    PopUpComponent *popup = makePopup(DarkBlockOutAlpha);
    detachHandlers(popup);
    setTexts(popup, title, message);
    popup->setShowOKButton(bool(okHandler));
    popup->setShowCancelButton(bool(cancelHandler));
    popup->setOkButtonText(okLabel);
    popup->setCancelButtonText(cancelLabel);
    popup->setOkButtonWithLoading(okWithLoading);
    popup->setPopupWidthFactor(widthFactor);
    if (cancelHandler)
        onCancel(popup, std::move(cancelHandler));
    if (okHandler)
        onOk(popup, std::move(okHandler));
    openNew(popup, PopUpComponent::GENERIC_MESSAGE_POPUP, false);
    showOwnTileUnlessConfigPending();
}

void UIController::openExitRoomPopUp()
{
    dropOpenPopup();
    PopUpComponent *popup = makePopup(DarkBlockOutAlpha);
    setUpExitRoom(popup);
    openNew(popup, PopUpComponent::EXIT_ROOM_POPUP, false);
    showOwnTileUnlessConfigPending();
}

void UIController::setUpExitRoom(PopUpComponent *popup)
{
    detachHandlers(popup);
    const auto &user = RoomContext::CurrentUser();
    const bool teacher = user && user->IsTeacher();
    setTexts(popup,
             teacher ? text(textKey("message.confirm.text.exitRoom"))
                     : text(textKey("message.confirm.title.exitRoom")),
             QStringLiteral(""));
    setButtons(popup, text(textKey("button.confirm.exitRoom")),
               text(textKey("button.confirm.cancel")));
    onOk(popup, [this] {
        closePopup();
        room->notifyLeavingRoom();
        if (RoomController *controller = room->roomController())
            controller->exitRoom();
    });
    onCancel(popup, [this] {
        RoomContext::setClosingRoom(false);
        closePopup();
    });
    // A new content starts with its close-room row unticked, and so does the room's flag.
    RoomContext::setClosingRoom(false);
    auto *content =
        makeContent<ExitRoomComponent>(room, popup, QStringLiteral("ExitRoomComponent"));
    sizeSmall(content, room);
    // Only a teacher's tick changes what OK does, so only a teacher sees the row.
    content->setCloseRoomShown(teacher);
    content->on<CloseRoomCheckEvent>(
        CloseRoomCheckEvent::EVENT_CLOSEROOMCHECK, this,
        [](CloseRoomCheckEvent &e) { RoomContext::setClosingRoom(e.Checked()); });
    popup->addContent(content);
}

void UIController::notice(const QString &title, const QString &message)
{
    genericNotificationPopup(title, message, text(textKey("button.confirm.ok")),
                             [this] { handleCloseNotification(); });
}

void UIController::notifyParticipantHandLowered(const QString &teacherFirstName)
{
    QString message = text(textKey("message.notification.userHandLowered"));
    const QString placeholder = QStringLiteral("%teacher%");
    const qsizetype at = message.indexOf(placeholder);
    if (at >= 0)
        message.replace(at, placeholder.size(), teacherFirstName);
    notice(text(textKey("message.notification.genericNotificationTitle")), message);
}

void UIController::notifyRecordingStartFailed()
{
    notice(text(textKey("message.error.genericErrorTitle")),
           text(textKey("message.error.recordingStartFailedMessage")));
}

void UIController::notifyRecordingStopFailed()
{
    notice(text(textKey("message.error.genericErrorTitle")),
           text(textKey("message.error.recordingStopFailedMessage")));
}

void UIController::notifyCannotBroadcastAudioAndVideo()
{
    notice(text(textKey("message.error.genericErrorTitle")),
           text(textKey("message.error.publishStreamFailed.message")));
}

} // namespace vz
