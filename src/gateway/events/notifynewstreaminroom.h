#pragma once

#include "gateway/entities/streaminfo.h"
#include "gatewayevent.h"

namespace vz {

// A participant started publishing a stream.
class NotifyNewStreamInRoom : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYNEWSTREAMINROOM =
        QStringLiteral("notifyNewStreamInRoom");

    explicit NotifyNewStreamInRoom(StreamInfo stream)
        : GatewayEvent(EVENT_NOTIFYNEWSTREAMINROOM), m_stream(std::move(stream))
    {}

    const StreamInfo &Stream() const { return m_stream; }

private:
    StreamInfo m_stream;
};

} // namespace vz
