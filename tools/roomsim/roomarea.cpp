#include "roomarea.h"

namespace vz {

RoomArea::~RoomArea() = default;

} // namespace vz
