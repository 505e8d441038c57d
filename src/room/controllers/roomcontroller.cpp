#include "roomcontroller.h"

#include "chat/chatcontroller.h"
#include "gateway/entities/bandwidthinfo.h"
#include "gateway/entities/classroomdto.h"
#include "gateway/entities/guidata.h"
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/userdto.h"
#include "gateway/events/callfailedevent.h"
#include "gateway/events/connectionexceptionevent.h"
#include "gateway/events/floorgivenevent.h"
#include "gateway/events/gatewayevent.h"
#include "gateway/events/givefloordeniedevent.h"
#include "gateway/events/guidataevent.h"
#include "gateway/events/notifygoingtoreconnect.h"
#include "gateway/events/notifyparticipanthandloweredevent.h"
#include "gateway/events/notifyrecordingstartedevent.h"
#include "gateway/events/notifyrecordingstartfailedevent.h"
#include "gateway/events/notifyrecordingstopedevent.h"
#include "gateway/events/notifyrecordingstopfailedevent.h"
#include "gateway/events/notifystreampublishdeniedevent.h"
#include "gateway/events/setcurrentparticipantevent.h"
#include "gateway/gateways/connectionparameters.h"
#include "gateway/gateways/streaminggateway.h"
#include "gateway/gateways/zymgateway.h"
#include "launchlink.h"
#include "people/breakoutroomscontroller.h"
#include "people/participantscontroller.h"
#include "people/permissionsoptionscomponent.h"
#include "people/pollscontroller.h"
#include "platform/i18n/texts.h"
#include "platform/time/timer.h"
#include "room/components/overlaybasecomponent.h"
#include "room/components/recordingcomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/storage/appstoragemanager.h"
#include "room/ui/mainmenuwindow.h"
#include "roomlocale.h"
#include "shell/properties/deviceproperties.h"
#include "streaming/streamingcontroller.h"
#include "uicontroller.h"
#include "whiteboard/documentscontroller.h"
#include "whiteboard/whiteboardcontroller.h"
#include "whiteboard/whiteboardoptionscomponent.h"
#include "whiteboard/whiteboardwindow.h"

#include <QLoggingCategory>
#include <QUrl>

#include <cmath>

Q_LOGGING_CATEGORY(lcRoomController, "vz.room.controller")

namespace vz {

namespace {

QString globalText(const QString &key)
{
    return Texts::Instance()->textOr(key, key);
}

// A count from the server as a poll count: not a number, negative or fractional parts are
// cut, and the polls controller caps what is left.
int pollCount(double total)
{
    if (!std::isfinite(total) || total <= 0)
        return 0;
    if (total >= PollsController::MaxPreviousPolls)
        return PollsController::MaxPreviousPolls;
    return int(total);
}

} // namespace

RoomController::RoomController(RoomComponent *room)
    : BaseController(room), appStorageManager(AppStorageManager::Instance())
{
    // Each controller subscribes in its constructor to the windows and events it needs, so
    // the order of making them is the order in which they hear an event they share.
    room->setStreamingController(new StreamingController(room));
    room->setWhiteboardController(new WhiteboardController(room));
    room->setBreakoutRoomsController(new BreakoutRoomsController(room));
    room->setPollsController(new PollsController(room));
    room->setChatController(new ChatController(room));
    room->setDocumentsController(new DocumentsController(room));
    room->setParticipantsController(new ParticipantsController(room));
    room->setUiController(new UIController(room));

    setDeviceFacts(DeviceFacts::fromPlatform());
    subscribe();
}

RoomController::~RoomController()
{
    cancelRoomTimers();
    cancelCloseWait();
}

void RoomController::subscribe()
{
    ZymGateway &gateway = ZymProxy();
    gateway.addEventListener(GatewayEvent::EVENT_CONNECTIONSUCCESS, this,
                             [this](Event &) { onConnectionSuccess(); });
    gateway.addEventListener(GatewayEvent::EVENT_ROOMENTERED, this,
                             [this](Event &) { onRoomEntered(); });
    gateway.on<GUIDataEvent>(GUIDataEvent::EVENT_GUIDATA, this,
                             [this](GUIDataEvent &e) { onGuiData(e); });
    // The server's error notice only switches the gateway's retries off; the prerequisites
    // are not used in the room.
    gateway.on<SetCurrentParticipantEvent>(
        SetCurrentParticipantEvent::EVENT_SETCURRENTPARTICIPANT, this,
        [this](SetCurrentParticipantEvent &e) { onCurrentParticipant(e); });
    gateway.on<ConnectionExceptionEvent>(
        ConnectionExceptionEvent::EVENT_CONNECTIONEXCEPTION, this,
        [this](ConnectionExceptionEvent &e) { onConnectionException(e); });
    gateway.addEventListener(GatewayEvent::EVENT_CONNECTIONFAILED, this,
                             [this](Event &) { onConnectionFailed(); });
    gateway.addEventListener(GatewayEvent::EVENT_CONNECTIONCLOSED, this,
                             [this](Event &) { onConnectionClosed(); });
    gateway.addEventListener(GatewayEvent::EVENT_ROOMCLOSED, this,
                             [this](Event &) { onRoomClosed(); });
    gateway.on<CallFailedEvent>(CallFailedEvent::EVENT_CALLFAILEDEVENT, this,
                                [this](CallFailedEvent &e) { onCallFailed(e); });
    gateway.on<FloorGivenEvent>(FloorGivenEvent::EVENT_FLOORGIVEN, this,
                                [this](FloorGivenEvent &e) { onFloorGiven(e); });
    gateway.on<GiveFloorDeniedEvent>(GiveFloorDeniedEvent::EVENT_GIVEFLOORDENIED, this,
                                     [this](GiveFloorDeniedEvent &e) { onGiveFloorDenied(e); });
    gateway.addEventListener(NotifyGoingToReconnect::EVENT_NOTIFYGOINGTORECONNECT, this,
                             [this](Event &) { prepareRoomForReconnectionAndReconnect(); });
    gateway.addEventListener(NotifyRecordingStartedEvent::EVENT_NOTIFYRECORDINGSTARTED, this,
                             [this](Event &) { onRecordingStarted(); });
    gateway.addEventListener(NotifyRecordingStartFailedEvent::EVENT_NOTIFYRECORDINGSTARTFAILED,
                             this, [this](Event &) { onRecordingStartFailed(); });
    gateway.addEventListener(NotifyRecordingStopedEvent::EVENT_NOTIFYRECORDINGSTOPED, this,
                             [this](Event &) { onRecordingStoped(); });
    gateway.addEventListener(NotifyRecordingStopFailedEvent::EVENT_NOTIFYRECORDINGSTOPFAILED, this,
                             [this](Event &) { onRecordingStopFailed(); });
    gateway.on<NotifyParticipantHandLoweredEvent>(
        NotifyParticipantHandLoweredEvent::EVENT_NOTIFYPARTICIPANTHANDLOWERED, this,
        [this](NotifyParticipantHandLoweredEvent &e) { onHandLowered(e); });
    // Out of retries in a loop of quick reconnections ends like any other failed connect.
    gateway.addEventListener(GatewayEvent::EVENT_RECONNECTIONLOOP, this,
                             [this](Event &) { onConnectionFailed(); });
    StreamingProxy().addEventListener(
        NotifyStreamPublishDeniedEvent::EVENT_NOTIFYSTREAMPUBLISHDENIED, this,
        [this](Event &) { onStreamPublishDenied(); });
}

void RoomController::setDeviceFacts(const DeviceFacts &facts)
{
    m_deviceFacts = facts;
    RoomContext::setDeviceInfo(
        m_deviceFacts.description(room->screenWidth(), room->screenHeight()));
}

// --- joining --------------------------------------------------------------------------------

std::shared_ptr<ConnectionParameters>
RoomController::setConnectionArgumentsByURL(const QString &link, const QString &urlScheme)
{
    return LaunchLink::parse(link, urlScheme);
}

void RoomController::startRoomByURL(const QString &link, const QString &urlScheme)
{
    std::shared_ptr<ConnectionParameters> parameters = setConnectionArgumentsByURL(link, urlScheme);
    if (!parameters) {
        qCInfo(lcRoomController) << "a launch link whose query is not a list of pairs";
        room->notifyConnectionParametersError();
        return;
    }
    startRoomByConnectionParameters(std::move(parameters));
}

void RoomController::startRoomByConnectionParameters(
    std::shared_ptr<ConnectionParameters> parameters)
{
    if (!parameters || !LaunchLink::isUsable(*parameters)) {
        qCInfo(lcRoomController) << "join parameters lack a key or carry an unusable one";
        room->notifyConnectionParametersError();
        return;
    }

    // A room the server closed that the user has not confirmed yet counts as left.
    if (RoomContext::RoomEntered() && RoomContext::RoomClosed() &&
        !RoomContext::CloseRoomRequestedByUser())
        cleanRoom();

    if (RoomContext::RoomEntered()) {
        const auto &current = RoomContext::ConnectionParams();
        if (current && current->Event() == parameters->Event())
            return;
        RoomContext::setNewConnectionParams(parameters);
        const quint64 serial = m_roomSerial;
        room->uiController()->askForNewConnection(
            [this, serial] {
                if (serial == m_roomSerial)
                    handleChangeConnection();
            },
            [this, serial] {
                if (serial == m_roomSerial)
                    handleKeepCurrentConnection();
            });
        return;
    }

    prepareNewJoin();
    RoomContext::setConnectionParams(parameters);
    RoomLocale::switchTo(parameters->Language());
    room->notifyConnectingToRoom();
    if (!parameters->DisplayName().isEmpty())
        connect();
    else
        room->notifyDisplayNameMissing(parameters);
}

void RoomController::prepareNewJoin()
{
    // Whatever attempt is under way is dropped, with its timers: nothing of it reaches the
    // room about to be joined.
    ZymProxy().close();
    cancelRoomTimers();
    cancelCloseWait();
    RoomContext::setCloseRoomRequestedByUser(false);
    RoomContext::setRoomClosed(false);
    RoomContext::setNewConnectionParams(nullptr);
    // The previous room's user and branding are not this room's; the clean-up keeps them for
    // the answer to a close request, so they go here.
    RoomContext::setCurrentUser(nullptr);
    RoomContext::setGuiData(nullptr);
    ++m_roomSerial;
}

void RoomController::connect()
{
    const auto parameters = RoomContext::ConnectionParams();
    if (!parameters)
        return;
    // The room's size is known by now, unlike when the controller was made.
    RoomContext::setDeviceInfo(
        m_deviceFacts.description(room->screenWidth(), room->screenHeight()));
    ZymGateway &gateway = ZymProxy();
    // A leave, a switch or a server notice switched retries off; this join needs them.
    gateway.enableReconnections();
    gateway.resetAmountOfConnectionErrors();
    gateway.connectToServer(parameters, RoomContext::ConnectionTimeout(), RoomContext::DeviceInfo(),
                            true, RoomContext::usesPhoneLayout(), m_deviceFacts.appVersion);
}

void RoomController::handleKeepCurrentConnection()
{
    RoomContext::setNewConnectionParams(nullptr);
}

void RoomController::onConnectionSuccess()
{
    ZymProxy().enterRoom();
}

void RoomController::onGuiData(const GUIDataEvent &event)
{
    auto data = std::make_shared<const GUIData>(event.Data());
    RoomContext::setGuiData(data);
    room->setWallpaper(data->WallpaperURL);
    room->setLogo(data->InstitutionLogoURL);
}

void RoomController::onCurrentParticipant(const SetCurrentParticipantEvent &event)
{
    const std::shared_ptr<UserDTO> user = event.User();
    if (!user)
        return;
    RoomContext::setCurrentUser(user);
    const auto classRoom = user->CurrentClassRoom();
    RoomContext::setAllowUseMultipleWhiteboards(classRoom &&
                                                classRoom->AllowUseMultpleWhiteboards());
    const double login = user->sessionLoginMs();
    RoomContext::setCurrentOffsetTime(std::isfinite(login) ? double(Timer::epochMs()) - login : 0);
    ZymProxy().sendBandwidthInfo(BandwidthInfo(0, 0, 0), false);
    if (PollsController *polls = room->pollsController())
        polls->updatePreviousPollsIndexes(pollCount(classRoom ? classRoom->TotalPolls() : 0));
}

void RoomController::onRoomEntered()
{
    room->uiController()->initializeRoomLayout();
    room->notifyRoomEntered();
    RoomContext::setRoomEntered(true);

    const bool helpShown = showHelpPopupOnConnect();
    const bool iosWarningShown = showIosWarningPopupOnConnect(helpShown);
    const auto &user = RoomContext::CurrentUser();
    if (user && RoomContext::BreakoutRoomsActive())
        showBreakoutRoomsPopupOnConnect(helpShown, iosWarningShown);
    else if (user && user->IsTeacher())
        showBroadcastConfigPopupOnConnect(helpShown, iosWarningShown);
}

bool RoomController::showHelpPopupOnConnect()
{
    if (!appStorageManager.ShowHelpPopupOnConnect())
        return false;
    room->uiController()->openHelpPopUp(true);
    return true;
}

bool RoomController::showIosWarningPopupOnConnect(bool helpShown)
{
    const auto &user = RoomContext::CurrentUser();
    if (!user || !user->IsTeacher() || !m_deviceFacts.isIosDevice())
        return false;
    if (appStorageManager.DontShowIosWarningOnConnect())
        return false;
    room->uiController()->openIosWarningPopup(true, helpShown);
    return true;
}

void RoomController::showBroadcastConfigPopupOnConnect(bool helpShown, bool iosWarningShown)
{
    room->uiController()->openBroadcastConfigWindow(helpShown, iosWarningShown);
}

void RoomController::showBreakoutRoomsPopupOnConnect(bool helpShown, bool iosWarningShown)
{
    RoomContext::setShowBroadcastConfigAfterMessage(true);
    room->uiController()->openBreakoutRoomsPopUp(helpShown, iosWarningShown);
}

void RoomController::SetShowHelpPopupOnConnect(bool show)
{
    appStorageManager.setShowHelpPopupOnConnect(show);
}

void RoomController::SetDontShowIosWarningOnConnect(bool dontShow)
{
    appStorageManager.setDontShowIosWarningOnConnect(dontShow);
}

// --- notices in the room --------------------------------------------------------------------

void RoomController::stopBroadcasting()
{
    if (StreamingController *streaming = room->streamingController())
        streaming->stopBroadcasting();
}

void RoomController::onFloorGiven(const FloorGivenEvent &event)
{
    const std::shared_ptr<UserDTO> user = event.User();
    if (!user)
        return;
    const auto &current = RoomContext::CurrentUser();
    if (RoomContext::CurrentBroadcastStream() &&
        (!current ||
         current->IsAllowedToBroadcastAudioAndVideo() !=
             user->IsAllowedToBroadcastAudioAndVideo() ||
         current->IsAllowedToBroadcastAudio() != user->IsAllowedToBroadcastAudio()))
        stopBroadcasting();
    if (!user->IsAllowedToWriteInWhiteboard())
        WhiteboardWindow::closeWritingTools(room->whiteboardWindow(), room->whiteboardOptions());
    RoomContext::setHandRaised(false);
    RoomContext::setCurrentUser(user);
    room->uiController()->openPermissionsChangedWindow();
}

void RoomController::onGiveFloorDenied(const GiveFloorDeniedEvent &)
{
    if (auto *panel = qobject_cast<PermissionsOptionsComponent *>(room->permissionSettings()))
        panel->restorePermissions();
    room->uiController()->notifyCannotBroadcastAudioAndVideo();
}

void RoomController::onStreamPublishDenied()
{
    room->uiController()->notifyCannotBroadcastAudioAndVideo();
    stopBroadcasting();
}

void RoomController::onHandLowered(const NotifyParticipantHandLoweredEvent &event)
{
    const auto &user = RoomContext::CurrentUser();
    const auto &participant = event.User();
    if (!user || !participant || user->ClientId().isEmpty() ||
        participant->ClientId() != user->ClientId())
        return;
    RoomContext::setHandRaised(false);
    const auto &teacher = event.Teacher();
    room->uiController()->notifyParticipantHandLowered(
        teacher && !teacher->FirstName().isNull() ? teacher->FirstName() : QStringLiteral(""));
}

void RoomController::onRecordingStarted()
{
    RoomContext::setIsPendingRecording(false);
    RoomContext::setIsRecording(true);
    RecordingComponent *border = room->recordingComponent();
    if (RoomContext::RecordingActionByUser() && border) {
        if (m_recordingDotListener == 0) {
            m_recordingDotListener =
                border->addEventListener(RecordingComponent::EVENT_SHOWRECORDINGDOT, this,
                                         [this](Event &) { onShowRecordingDot(); });
        }
        Timer::cancel(m_menuToggle);
        m_menuToggle = Timer::callLater(RecordingMenuToggleMs, this,
                                        [this] { closeMenuAfterRecordingAction(); });
        RoomContext::setRecordingActionByUser(false);
        Timer::cancel(m_borderFlash);
        m_borderFlash = Timer::callLater(RecordingBorderFlashMs, this, [this] {
            m_borderFlash = 0;
            if (RecordingComponent *flashing = room->recordingComponent())
                flashing->startRecordingBordersAnimation();
        });
        return;
    }
    RoomContext::setRecordingActionByUser(false);
    if (MainMenuWindow *menu = room->mainMenuWindow())
        menu->showRecordingNotification();
}

void RoomController::onShowRecordingDot()
{
    if (m_recordingDotListener != 0) {
        if (RecordingComponent *border = room->recordingComponent())
            border->removeEventListener(m_recordingDotListener);
        m_recordingDotListener = 0;
    }
    if (MainMenuWindow *menu = room->mainMenuWindow()) {
        menu->hideRecordingNotification();
        if (RoomContext::IsRecording())
            menu->showRecordingNotification();
    }
}

void RoomController::onRecordingStartFailed()
{
    RoomContext::setIsPendingRecording(false);
    room->uiController()->notifyRecordingStartFailed();
}

void RoomController::onRecordingStoped()
{
    RoomContext::setIsPendingRecording(false);
    RoomContext::setIsRecording(false);
    if (MainMenuWindow *menu = room->mainMenuWindow())
        menu->hideRecordingNotification();
    if (RoomContext::RecordingActionByUser()) {
        Timer::cancel(m_menuToggle);
        m_menuToggle = Timer::callLater(RecordingMenuToggleMs, this,
                                        [this] { closeMenuAfterRecordingAction(); });
        RoomContext::setRecordingActionByUser(false);
    }
}

void RoomController::onRecordingStopFailed()
{
    RoomContext::setIsPendingRecording(false);
    room->uiController()->notifyRecordingStopFailed();
}

void RoomController::closeMenuAfterRecordingAction()
{
    m_menuToggle = 0;
    // The recording entry left the menu open; a menu the user closed meanwhile stays closed.
    if (RoomContext::IsMainMenuVisible())
        room->uiController()->showMainMenu();
}

// --- leaving --------------------------------------------------------------------------------

void RoomController::closeRoomConnection()
{
    ZymGateway &gateway = ZymProxy();
    gateway.stopTryingToReconnect(false);
    const auto &user = RoomContext::CurrentUser();
    if (user && user->IsTeacher() && RoomContext::ClosingRoom()) {
        RoomContext::setCloseRoomRequestedByUser(true);
        RoomContext::setRoomClosed(true);
        gateway.closeRoom();
        cancelCloseWait();
        m_closeWait = Timer::callLater(CloseRoomAnswerTimeoutMs, this, [this] {
            m_closeWait = 0;
            if (RoomContext::CloseRoomRequestedByUser()) {
                qCInfo(lcRoomController) << "no answer to the close request; ending the room";
                roomClosed();
            }
        });
        return;
    }
    gateway.close();
}

void RoomController::exitRoom()
{
    closeRoomConnection();
    // Only a close request actually sent waits for the server; anyone else leaves now.
    const bool closeRequested = RoomContext::CloseRoomRequestedByUser();
    RoomContext::setRoomEntered(false);
    room->setWallpaper(QString());
    if (!closeRequested)
        room->notifySuccessExitRoom(afterMeetingURL());
    RoomContext::setClosingRoom(false);
    // The answer to a close request still needs the request, the user and the branding.
    cleanRoom(closeRequested);
}

void RoomController::onRoomClosed()
{
    RoomContext::setRoomClosed(true);
    if (!RoomContext::CloseRoomRequestedByUser()) {
        // The room is over for this client too: nothing more comes over this connection.
        ZymProxy().close();
        room->uiController()->showRoomClosedMessage();
        return;
    }
    roomClosed();
}

void RoomController::roomClosed()
{
    cancelCloseWait();
    if (RoomContext::CloseRoomRequestedByUser())
        ZymProxy().close();
    RoomContext::setCloseRoomRequestedByUser(false);
    RoomContext::setRoomEntered(false);
    room->notifySuccessExitRoom(afterMeetingURL());
    cleanRoom();
}

void RoomController::handleChangeConnection()
{
    std::shared_ptr<ConnectionParameters> next = RoomContext::NewConnectionParams();
    if (!next)
        return;
    // Switching rooms never closes the room for everybody.
    RoomContext::setClosingRoom(false);
    closeRoomConnection();
    cleanRoom();
    room->notifyConnectingToRoom();
    prepareNewJoin();
    RoomContext::setConnectionParams(next);
    RoomLocale::switchTo(next->Language());
    connect();
}

void RoomController::forceCloseRoomConnection()
{
    ZymProxy().close();
}

void RoomController::prepareRoomForReconnectionAndReconnect()
{
    room->notifyConnectingToRoom();
    stopBroadcasting();
    ZymGateway &gateway = ZymProxy();
    const bool retriesAllowed = gateway.canReconnect();
    const quint64 serial = m_roomSerial;
    gateway.readyToReconnect();
    // With retries off the gateway only closes and counts: the join has failed.
    if (!retriesAllowed && serial == m_roomSerial)
        onConnectionFailed();
}

// --- failures -------------------------------------------------------------------------------

void RoomController::onConnectionException(const ConnectionExceptionEvent &event)
{
    const std::optional<QString> message = Texts::Instance()->text(event.ExceptionType());
    cleanRoom();
    room->notifyExitRoomDueError(message.value_or(QString()));
    RoomContext::setRoomEntered(false);
}

void RoomController::onCallFailed(const CallFailedEvent &event)
{
    const ServerErrorDTO &error = event.Error();
    const QString key = error.Parameters().isNull() ? error.Application() : error.Parameters();
    const QString message =
        Texts::Instance()->text(key).value_or(globalText(textKey("message.error.default")));
    cleanRoom();
    room->notifyExitRoomDueError(message);
    RoomContext::setRoomEntered(false);
}

void RoomController::onConnectionFailed()
{
    cleanRoom();
    room->notifyCantConnectToRoom();
    RoomContext::setRoomEntered(false);
}

void RoomController::onConnectionClosed()
{
    if (RoomContext::CloseRoomRequestedByUser()) {
        // The connection ended before the answer to this user's close request: the room has
        // ended all the same.
        roomClosed();
        return;
    }
    if (!RoomContext::RoomClosed())
        room->notifyExitRoomDueError(globalText(textKey("message.error.connectionClosed")));
    const bool wasClosed = RoomContext::RoomClosed();
    RoomContext::setRoomEntered(false);
    RoomContext::setRoomClosed(false);
    if (wasClosed) {
        // The server closed the room and the user has not confirmed yet.
        room->notifySuccessExitRoom(afterMeetingURL());
    }
    cleanRoom();
}

// --- clean-up -------------------------------------------------------------------------------

void RoomController::cancelRoomTimers()
{
    Timer::cancel(m_menuToggle);
    m_menuToggle = 0;
    Timer::cancel(m_borderFlash);
    m_borderFlash = 0;
    if (m_recordingDotListener != 0) {
        if (RecordingComponent *border = room->recordingComponent())
            border->removeEventListener(m_recordingDotListener);
        m_recordingDotListener = 0;
    }
}

void RoomController::cancelCloseWait()
{
    Timer::cancel(m_closeWait);
    m_closeWait = 0;
}

void RoomController::cleanRoom(bool keepCloseRequest)
{
    if (WhiteboardController *boards = room->whiteboardController())
        boards->clearAllWhiteboards();
    // The next room never starts with the stroke editor or the board menu showing.
    if (auto *board = qobject_cast<WhiteboardWindow *>(room->whiteboardWindow()))
        board->takeDownStrokesEditor();
    if (auto *options = qobject_cast<WhiteboardOptionsComponent *>(room->whiteboardOptions()))
        options->close();
    if (StreamingController *streaming = room->streamingController())
        streaming->removeAllStreams();
    if (ChatController *chat = room->chatController())
        chat->clearChatStatus();
    if (ParticipantsController *participants = room->participantsController())
        participants->clearParticipantsList();
    if (PollsController *polls = room->pollsController())
        polls->clearPolls();
    RoomContext::setIsRecording(false);
    if (MainMenuWindow *menu = room->mainMenuWindow())
        menu->hideRecordingNotification();
    // No pop-up of this room may act on the next one.
    room->uiController()->cleanPopup();
    cancelRoomTimers();
    if (!keepCloseRequest) {
        cancelCloseWait();
        RoomContext::setCloseRoomRequestedByUser(false);
    }
    StreamingProxy().resetBroadcast();
    OverlayBaseComponent::forgetAllSources();
    RoomContext::clearRoomContext();
    ++m_roomSerial;
}

QString RoomController::afterMeetingURL()
{
    const auto &branding = RoomContext::GuiData();
    if (!branding)
        return QString();
    QString address = branding->AfterMeetingURL;
    if (address.isEmpty())
        return address;
    const auto &user = RoomContext::CurrentUser();
    const QString token = user ? QString::fromLatin1(QUrl::toPercentEncoding(user->SecurityToken()))
                               : QStringLiteral("");
    const QString placeholder = QStringLiteral("{userToken}");
    const qsizetype at = address.indexOf(placeholder);
    if (at >= 0)
        address.replace(at, placeholder.size(), token);
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qCInfo(lcRoomController) << "the after-meeting address is not a web address; not opened";
        return QStringLiteral("");
    }
    return address;
}

} // namespace vz
