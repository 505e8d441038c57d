#include "gatewayevent.h"

namespace vz {

GatewayEvent::GatewayEvent(const QString &type) : Event(type, false) {}

GatewayEvent::~GatewayEvent() = default;

} // namespace vz
