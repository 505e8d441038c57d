#include "notifystreamlistremovedfromroom.h"

#include "streamlist.h"

namespace vz {

NotifyStreamListRemovedFromRoom::NotifyStreamListRemovedFromRoom(const QJsonValue &streams)
    : GatewayEvent(EVENT_NOTIFYSTREAMLISTREMOVEDFROMROOM),
      m_streamsList(StreamList::fromJson(streams))
{}

} // namespace vz
