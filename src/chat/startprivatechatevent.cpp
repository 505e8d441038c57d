#include "startprivatechatevent.h"

namespace vz {

StartPrivateChatEvent::StartPrivateChatEvent(const QString &clientId)
    : Event(EVENT_STARTPRIVATECHAT, false), m_clientId(clientId)
{}

StartPrivateChatEvent::~StartPrivateChatEvent() = default;

} // namespace vz
