#pragma once

#include "gateway/entities/streaminfo.h"
#include "gatewayevent.h"

namespace vz {

// The server refused the own publish.
class NotifyStreamPublishDeniedEvent : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYSTREAMPUBLISHDENIED =
        QStringLiteral("notifyStreamPublishDenied");

    explicit NotifyStreamPublishDeniedEvent(StreamInfo stream)
        : GatewayEvent(EVENT_NOTIFYSTREAMPUBLISHDENIED), m_stream(std::move(stream))
    {}

    const StreamInfo &Stream() const { return m_stream; }

private:
    StreamInfo m_stream;
};

} // namespace vz
