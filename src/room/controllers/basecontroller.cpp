#include "basecontroller.h"

#include "gateway/gateways/zymgateway.h"
#include "room/components/roomcomponent.h"

namespace vz {

BaseController::BaseController(RoomComponent *room) : QObject(room), room(room) {}

BaseController::~BaseController() = default;

ZymGateway &BaseController::ZymProxy()
{
    return ZymGateway::Instance();
}

} // namespace vz
