#include "breakoutroomscontroller.h"

#include "chat/chatcontroller.h"
#include "chat/chatwindow.h"
#include "gateway/entities/jsonrules.h"
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/permissionsdto.h"
#include "gateway/entities/userdto.h"
#include "gateway/events/notifybreakoutroomchangedevent.h"
#include "gateway/events/notifybreakoutroomssessionstartdeniedevent.h"
#include "gateway/events/notifybreakoutroomssessionstartedevent.h"
#include "gateway/events/notifybreakoutroomssessionstoppedevent.h"
#include "gateway/events/notifynewmessageinbreakoutroomsevent.h"
#include "gateway/events/notifyusermovedtobreakoutroomevent.h"
#include "gateway/gateways/zymgateway.h"
#include "participantscontroller.h"
#include "participantslistwindow.h"
#include "permissionsoptionscomponent.h"
#include "platform/i18n/texts.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "streaming/streamingcontroller.h"
#include "whiteboard/whiteboardcontroller.h"
#include "whiteboard/whiteboardwindow.h"

namespace vz {

namespace {

QString text(const QString &key)
{
    return Texts::Instance()->textOr(key, key);
}

const QString kRoomPlaceholder = QStringLiteral("%breakoutRoomId%");

QStringList clientIds(const QJsonValue &list)
{
    QStringList ids;
    for (const QJsonValue &id : list.toArray())
        if (id.isString())
            ids.append(id.toString());
    return ids;
}

} // namespace

BreakoutRoomsController::BreakoutRoomsController(RoomComponent *room) : BaseController(room)
{
    ZymGateway &gateway = ZymProxy();
    gateway.on<NotifyBreakoutRoomsSessionStartedEvent>(
        NotifyBreakoutRoomsSessionStartedEvent::EVENT_NOTIFYBREAKOUTROOMSSESSIONSTARTEDEVENT, this,
        [this](NotifyBreakoutRoomsSessionStartedEvent &e) {
            handleBreakoutRoomsSessionStarted(e);
        });
    gateway.addEventListener(NotifyBreakoutRoomsSessionStartDeniedEvent::
                                 EVENT_NOTIFYBREAKOUTROOMSSESSIONSTARTDENIEDEVENT,
                             this, [this](Event &) { handleBreakoutRoomsSessionStartDenied(); });
    gateway.on<NotifyBreakoutRoomChangedEvent>(
        NotifyBreakoutRoomChangedEvent::EVENT_NOTIFYBREAKOUTROOMCHANGEDEVENT, this,
        [this](NotifyBreakoutRoomChangedEvent &e) { handleBreakoutRoomChanged(e); });
    gateway.on<NotifyUserMovedToBreakoutRoomEvent>(
        NotifyUserMovedToBreakoutRoomEvent::EVENT_NOTIFYUSERMOVEDTOBREAKOUTROOMEVENT, this,
        [this](NotifyUserMovedToBreakoutRoomEvent &e) { handleUserMovedToBreakoutRoom(e); });
    gateway.on<NotifyNewMessageInBreakoutRoomsEvent>(
        NotifyNewMessageInBreakoutRoomsEvent::EVENT_NOTIFYNEWMESSAGEINBREAKOUTROOMSEVENT, this,
        [this](NotifyNewMessageInBreakoutRoomsEvent &e) { handleNewMessageInBreakoutRooms(e); });
    gateway.on<NotifyBreakoutRoomsSessionStoppedEvent>(
        NotifyBreakoutRoomsSessionStoppedEvent::EVENT_NOTIFYBREAKOUTROOMSSESSIONSTOPPEDEVENT, this,
        [this](NotifyBreakoutRoomsSessionStoppedEvent &e) {
            handleBreakoutRoomsSessionStopped(e);
        });
}

BreakoutRoomsController::~BreakoutRoomsController() = default;

// --- texts -------------------------------------------------------------------------------------

QString BreakoutRoomsController::withRoomNumber(const QString &text, double roomId)
{
    const qsizetype at = text.indexOf(kRoomPlaceholder);
    if (at < 0)
        return text;
    QString out = text;
    out.replace(at, kRoomPlaceholder.size(), JsonRules::numberToText(roomId + 1));
    return out;
}

QString BreakoutRoomsController::normalizeMessage(const QString &message)
{
    QString out;
    out.reserve(message.size());
    for (QChar c : message) {
        if (c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
        if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' ')))
            continue;
        out.append(c);
    }
    return out;
}

QString BreakoutRoomsController::roomName(double roomId)
{
    if (!RoomContext::BreakoutRoomsActive())
        return NoBreakoutRoomName;
    if (roomId != mainRoomId())
        return withRoomNumber(text(textKey("breakoutRoomsRoomName.title")), roomId);
    return text(textKey("breakoutRoomsMainRoomName.title"));
}

// --- roles and rooms ---------------------------------------------------------------------------

bool BreakoutRoomsController::userPresents()
{
    const auto &user = RoomContext::CurrentUser();
    return user && (user->IsAdmin() || user->IsTeacher());
}

bool BreakoutRoomsController::userIsParticipant()
{
    return RoomContext::CurrentUser() && !userPresents();
}

double BreakoutRoomsController::mainRoomId()
{
    const auto &user = RoomContext::CurrentUser();
    const auto classRoom = user ? user->CurrentClassRoom() : nullptr;
    return classRoom ? classRoom->MainRoomId() : -1;
}

// --- shared steps ------------------------------------------------------------------------------

void BreakoutRoomsController::applyOwnRights(const PermissionsDTO &rights)
{
    const auto &user = RoomContext::CurrentUser();
    if (!user || userPresents())
        return;
    user->setIsAllowedToBroadcastAudioAndVideo(rights.allowBroadcastAudioAndVideo);
    user->setIsAllowedToBroadcastAudio(rights.allowBroadcastAudio);
    user->setIsAllowedToWriteInWhiteboard(rights.allowWriteInWhiteboard);
    if (rights.allowWriteInWhiteboard)
        return;
    WhiteboardWindow::closeWritingTools(room->whiteboardWindow(), room->whiteboardOptions());
}

void BreakoutRoomsController::applyOthersRights(const QList<QStringList> &rooms,
                                                const PermissionsDTO &rights)
{
    if (!userPresents())
        return;
    const auto roster = RoomContext::CurrentUsers();
    for (const QStringList &ids : rooms) {
        for (const QString &id : ids) {
            const auto participant = roster.value(id);
            if (!participant || participant->IsAdmin() || participant->IsTeacher())
                continue;
            participant->setIsAllowedToBroadcastAudio(rights.allowBroadcastAudio);
            participant->setIsAllowedToBroadcastAudioAndVideo(rights.allowBroadcastAudioAndVideo);
            participant->setIsAllowedToWriteInWhiteboard(rights.allowWriteInWhiteboard);
            refreshParticipantRow(id);
        }
    }
}

void BreakoutRoomsController::applyDistribution(const QJsonArray &distribution)
{
    if (distribution.size() == 2) {
        const QStringList main = clientIds(distribution.at(0));
        QList<QStringList> rooms;
        for (const QJsonValue &ids : distribution.at(1).toArray())
            rooms.append(clientIds(ids));
        RoomContext::setMainRoomClientsDistribution(main);
        RoomContext::setBreakoutRoomsClientsDistribution(rooms);

        const auto roster = RoomContext::CurrentUsers();
        const auto &user = RoomContext::CurrentUser();
        const auto place = [&](const QString &id, double roomId) {
            const auto participant = roster.value(id);
            if (!participant)
                return;
            participant->setRoomId(roomId);
            if (user && user->ClientId() == id)
                user->setRoomId(roomId);
        };
        for (const QString &id : main)
            place(id, mainRoomId());
        for (qsizetype i = 0; i < rooms.size(); ++i)
            for (const QString &id : rooms.at(i))
                place(id, double(i));
    }
    hidePermissions();
    rebuildRows();
}

void BreakoutRoomsController::clearDistribution()
{
    RoomContext::setMainRoomClientsDistribution({});
    RoomContext::setBreakoutRoomsClientsDistribution({});
    const double main = mainRoomId();
    for (const auto &participant : RoomContext::CurrentUsers().values())
        if (participant)
            participant->setRoomId(main);
    if (const auto &user = RoomContext::CurrentUser())
        user->setRoomId(main);
}

void BreakoutRoomsController::showMessage()
{
    if (UIController *ui = room->uiController())
        ui->openBreakoutRoomsPopUp(false, false);
}

void BreakoutRoomsController::stopOwnBroadcast()
{
    if (!RoomContext::CurrentBroadcastStream())
        return;
    if (StreamingController *streaming = room->streamingController())
        streaming->stopBroadcasting();
}

void BreakoutRoomsController::resetPublicChat()
{
    if (auto *chat = qobject_cast<ChatWindow *>(room->chatWindow()))
        chat->resetPublicChat();
}

void BreakoutRoomsController::hideStrokesEditor()
{
    if (auto *board = qobject_cast<WhiteboardWindow *>(room->whiteboardWindow()))
        board->hideStrokesEditor();
    RoomContext::setShowStrokesEditor(false);
}

void BreakoutRoomsController::setMaxUsersWithAudio(double value)
{
    const auto &user = RoomContext::CurrentUser();
    if (const auto classRoom = user ? user->CurrentClassRoom() : nullptr)
        classRoom->setMaxUsersWithAudio(JsonRules::toInt32(value));
}

void BreakoutRoomsController::refreshParticipantRow(const QString &clientId)
{
    const auto participant = RoomContext::CurrentUsers().value(clientId);
    auto *list = qobject_cast<ParticipantsListWindow *>(room->participantsListWindow());
    if (participant && list)
        list->updateParticipant(*participant);
}

void BreakoutRoomsController::hidePermissions()
{
    if (auto *panel = qobject_cast<PermissionsOptionsComponent *>(room->permissionSettings()))
        panel->hidePermissions();
}

void BreakoutRoomsController::rebuildRows()
{
    if (auto *list = qobject_cast<ParticipantsListWindow *>(room->participantsListWindow()))
        list->updateParticipantsList();
}

// --- the six notices ---------------------------------------------------------------------------

void BreakoutRoomsController::handleBreakoutRoomsSessionStarted(
    const NotifyBreakoutRoomsSessionStartedEvent &event)
{
    const double roomId = JsonRules::toInt32(event.BreakoutRoomId());
    RoomContext::setBreakoutRoomsActive(true);
    RoomContext::setTotalBreakoutRooms(JsonRules::toInt32(event.TotalBreakoutRooms()));
    RoomContext::setBreakoutRoomId(int(roomId));
    RoomContext::setBreakoutRoomName(roomName(roomId));

    const QJsonArray &distribution = event.ClientsDistribution();
    applyDistribution(distribution);
    stopOwnBroadcast();
    resetPublicChat();
    setMaxUsersWithAudio(event.MaxUsersWithAudio());

    if (userPresents()) {
        QList<QStringList> rooms;
        if (distribution.size() >= 2)
            for (const QJsonValue &ids : distribution.at(1).toArray())
                rooms.append(clientIds(ids));
        applyOthersRights(rooms, event.ParticipantsPermissions());
        RoomContext::setBreakoutRoomsMessageText(
            text(textKey("message.breakoutRoomsStartForTeacher")));
        RoomContext::setBreakoutRoomsMessageTitleText(
            text(textKey("title.breakoutRoomsStartForTeacher")));
    } else {
        applyOwnRights(event.ParticipantsPermissions());
        if (WhiteboardController *boards = room->whiteboardController()) {
            if (!event.ReplicateWhiteboards())
                boards->clearAllWhiteboards();
            else if (event.ReplicateCurrentWhiteboardOnly())
                boards->clearAllWhiteboardsExcept(event.CurrentWhiteboardId());
        }
        if (roomId != mainRoomId()) {
            RoomContext::setBreakoutRoomsMessageText(
                text(textKey("message.breakoutRoomsStartForParticipant")) +
                text(textKey("message.breakoutRoomsPermissionsOn")));
            RoomContext::setBreakoutRoomsMessageTitleText(withRoomNumber(
                text(textKey("title.breakoutRoomsStartForParticipantInsideBreakout")), roomId));
        } else {
            RoomContext::setBreakoutRoomsMessageText(
                text(textKey("message.breakoutRoomsStartForParticipantInsideMainRoom")));
            RoomContext::setBreakoutRoomsMessageTitleText(
                text(textKey("title.breakoutRoomsStartForParticipantInsideMainRoom")));
        }
    }

    // Before entry the room's entry sequence shows the prepared message behind its others.
    if (RoomContext::RoomEntered()) {
        RoomContext::setShowBroadcastConfigAfterMessage(true);
        showMessage();
    }
}

void BreakoutRoomsController::handleBreakoutRoomsSessionStartDenied()
{
    RoomContext::setBreakoutRoomsActive(false);
    RoomContext::setShowBroadcastConfigAfterMessage(false);
    RoomContext::setBreakoutRoomsMessageText(text(textKey("message.sessionStartDenied")));
    showMessage();
}

void BreakoutRoomsController::handleBreakoutRoomChanged(const NotifyBreakoutRoomChangedEvent &event)
{
    const auto &user = RoomContext::CurrentUser();
    const QString ownId = user ? user->ClientId() : QString();
    const double roomId = JsonRules::toInt32(event.BreakoutRoomId());
    if (ParticipantsController *participants = room->participantsController())
        participants->updateBreakoutOfClient(ownId, roomId);
    refreshParticipantRow(ownId);
    if (auto *list = qobject_cast<ParticipantsListWindow *>(room->participantsListWindow()))
        list->refreshList();

    resetPublicChat();
    hideStrokesEditor();
    setMaxUsersWithAudio(event.MaxUsersWithAudio());
    RoomContext::setBreakoutRoomId(int(roomId));
    RoomContext::setBreakoutRoomName(roomName(roomId));
    RoomContext::setLoadingBreakoutRoom(false);
    stopOwnBroadcast();

    QString message = text(textKey("message.breakoutRoomChanged"));
    if (userIsParticipant()) {
        if (roomId != mainRoomId()) {
            message += text(textKey("message.breakoutRoomsPermissionsOn"));
            RoomContext::setBreakoutRoomsMessageTitleText(withRoomNumber(
                text(textKey("title.breakoutRoomsUserMovedToBreakoutRoom")), roomId));
        } else {
            message += text(textKey("message.breakoutRoomsPermissionsOff"));
            RoomContext::setBreakoutRoomsMessageTitleText(
                text(textKey("title.breakoutRoomsUserMovedToMainRoom")));
        }
    }
    RoomContext::setBreakoutRoomsMessageText(message);
    RoomContext::setShowBroadcastConfigAfterMessage(true);
    showMessage();
    applyOwnRights(event.ParticipantsPermissions());
}

void BreakoutRoomsController::handleUserMovedToBreakoutRoom(
    const NotifyUserMovedToBreakoutRoomEvent &event)
{
    if (ParticipantsController *participants = room->participantsController())
        participants->updateBreakoutOfClient(event.ClientId(), event.BreakoutRoomId());
    refreshParticipantRow(event.ClientId());
    if (auto *list = qobject_cast<ParticipantsListWindow *>(room->participantsListWindow()))
        list->refreshList();
    if (auto *panel = qobject_cast<PermissionsOptionsComponent *>(room->permissionSettings()))
        panel->hidePermissionsOfClient(event.ClientId());
}

void BreakoutRoomsController::handleNewMessageInBreakoutRooms(
    const NotifyNewMessageInBreakoutRoomsEvent &event)
{
    const QString message = normalizeMessage(event.Message());
    RoomContext::setShowBroadcastConfigAfterMessage(false);
    RoomContext::setBreakoutRoomsMessageTitleText(
        text(textKey("title.breakoutRoomsMessageFromUser")));
    // A sender the roster does not hold is shown without a name.
    const auto sender = RoomContext::CurrentUsers().value(event.ClientId());
    RoomContext::setBreakoutRoomsMessageText((sender ? sender->UserName() : QString()) +
                                             QStringLiteral(": ") + message);
    showMessage();
    if (ChatController *chat = room->chatController())
        chat->addPublicChatNotification(event.ClientId(), message);
}

void BreakoutRoomsController::handleBreakoutRoomsSessionStopped(
    const NotifyBreakoutRoomsSessionStoppedEvent &event)
{
    stopOwnBroadcast();
    resetPublicChat();
    hideStrokesEditor();
    setMaxUsersWithAudio(event.MaxUsersWithAudio());

    const double previousRoom = RoomContext::BreakoutRoomId();
    RoomContext::setBreakoutRoomsActive(false);
    RoomContext::setTotalBreakoutRooms(0);
    RoomContext::setBreakoutRoomId(int(mainRoomId()));
    RoomContext::setBreakoutRoomName(roomName(mainRoomId()));
    RoomContext::setShowBroadcastConfigAfterMessage(false);

    QString message = text(textKey("message.breakoutRoomsStop"));
    if (userIsParticipant() && previousRoom != mainRoomId())
        message += text(textKey("message.breakoutRoomsPermissionsOff"));
    RoomContext::setBreakoutRoomsMessageText(message);
    RoomContext::setBreakoutRoomsMessageTitleText(text(textKey("title.breakoutRoomsStopped")));
    showMessage();

    if (userPresents())
        applyOthersRights(RoomContext::BreakoutRoomsClientsDistribution(),
                          event.ParticipantsPermissions());
    else
        applyOwnRights(event.ParticipantsPermissions());
    clearDistribution();
    hidePermissions();
    rebuildRows();
}

} // namespace vz
