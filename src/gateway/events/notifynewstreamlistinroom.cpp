#include "notifynewstreamlistinroom.h"

#include "streamlist.h"

namespace vz {

NotifyNewStreamListInRoom::NotifyNewStreamListInRoom(const QJsonValue &streams)
    : GatewayEvent(EVENT_NOTIFYNEWSTREAMLISTINROOM), m_streamsList(StreamList::fromJson(streams))
{}

} // namespace vz
