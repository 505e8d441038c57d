#include "roomevent.h"

namespace vz {

RoomEvent::RoomEvent(const QString &type) : Event(type, false) {}

RoomEvent::~RoomEvent() = default;

} // namespace vz
