#include "gobackmenuevent.h"

namespace vz {

GoBackMenuEvent::GoBackMenuEvent() : Event(EVENT_GOBACKMENU, true) {}

GoBackMenuEvent::~GoBackMenuEvent() = default;

} // namespace vz
