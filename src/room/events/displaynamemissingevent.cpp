#include "displaynamemissingevent.h"

#include "gateway/gateways/connectionparameters.h"

#include <utility>

namespace vz {

DisplayNameMissingEvent::DisplayNameMissingEvent(
    std::shared_ptr<ConnectionParameters> connectionParams)
    : RoomEvent(EVENT_DISPLAYNAMEMISSING), m_connectionParams(std::move(connectionParams))
{}

DisplayNameMissingEvent::~DisplayNameMissingEvent() = default;

} // namespace vz
