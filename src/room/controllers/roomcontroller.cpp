#include "roomcontroller.h"

#include "chat/chatcontroller.h"
#include "gateway/gateways/connectionparameters.h"
#include "gateway/gateways/zymgateway.h"
#include "people/breakoutroomscontroller.h"
#include "people/participantscontroller.h"
#include "people/pollscontroller.h"
#include "room/components/roomcomponent.h"
#include "streaming/streamingcontroller.h"
#include "whiteboard/documentscontroller.h"
#include "whiteboard/whiteboardcontroller.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRoomController, "vz.room.controller")

namespace vz {

RoomController::RoomController(RoomComponent *room) : BaseController(room)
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
    // TODO: make the room's UIController here, last, when the room UI controller exists; then
    // the device description, the preferences store and the gateway subscriptions of the
    // join and entry logic follow.
}

RoomController::~RoomController() = default;

void RoomController::startRoomByURL(const QString &link, const QString &urlScheme)
{
    Q_UNUSED(link)
    Q_UNUSED(urlScheme)
    // TODO: parse the launch link and join (the room's join and entry logic).
    qCWarning(lcRoomController) << "joining from a launch link is not available yet";
}

void RoomController::startRoomByConnectionParameters(
    std::shared_ptr<ConnectionParameters> parameters)
{
    Q_UNUSED(parameters)
    // TODO: check the parameters and connect (the room's join and entry logic).
    qCWarning(lcRoomController) << "joining with connection parameters is not available yet";
}

void RoomController::forceCloseRoomConnection()
{
    ZymProxy().close();
}

} // namespace vz
