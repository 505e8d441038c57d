#pragma once

#include "gateway/entities/streaminfo.h"
#include "gatewayevent.h"

namespace vz {

// A published stream ended.
class NotifyStreamRemovedFromRoom : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYSTREAMREMOVEDFROMROOM =
        QStringLiteral("notifyStreamRemovedFromRoom");

    explicit NotifyStreamRemovedFromRoom(StreamInfo stream)
        : GatewayEvent(EVENT_NOTIFYSTREAMREMOVEDFROMROOM), m_stream(std::move(stream))
    {}

    const StreamInfo &Stream() const { return m_stream; }

private:
    StreamInfo m_stream;
};

} // namespace vz
