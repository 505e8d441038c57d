#include "basecontroller.h"

#include "gateway/gateways/chatgateway.h"
#include "gateway/gateways/documentsgateway.h"
#include "gateway/gateways/streaminggateway.h"
#include "gateway/gateways/whiteboardgateway.h"
#include "gateway/gateways/zymgateway.h"
#include "room/components/roomcomponent.h"

namespace vz {

BaseController::BaseController(RoomComponent *room) : QObject(room), room(room) {}

BaseController::~BaseController() = default;

ZymGateway &BaseController::ZymProxy()
{
    return ZymGateway::Instance();
}

StreamingGateway &BaseController::StreamingProxy()
{
    return StreamingGateway::Instance();
}

DocumentsGateway &BaseController::DocumentsProxy()
{
    return DocumentsGateway::Instance();
}

WhiteboardGateway &BaseController::WhiteboardProxy()
{
    return WhiteboardGateway::Instance();
}

ChatGateway &BaseController::ChatProxy()
{
    return ChatGateway::Instance();
}

} // namespace vz
