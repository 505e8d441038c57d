#include "notifycreatenewprivatechatevent.h"

namespace vz {

NotifyCreateNewPrivateChatEvent::NotifyCreateNewPrivateChatEvent()
    : Event(EVENT_NOTIFYCREATENEWPRIVATECHAT, true)
{}

NotifyCreateNewPrivateChatEvent::~NotifyCreateNewPrivateChatEvent() = default;

} // namespace vz
