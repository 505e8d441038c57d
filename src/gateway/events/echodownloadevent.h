#pragma once

#include "gatewayevent.h"
#include "platform/amf/amfvalue.h"

namespace vz {

// The server echoed test data back; `payload` is its value as it came.
class EchoDownloadEvent : public GatewayEvent {
public:
    static inline const QString EVENT_ECHODOWNLOAD = QStringLiteral("onEcho");

    explicit EchoDownloadEvent(amf::Value value = {})
        : GatewayEvent(EVENT_ECHODOWNLOAD), payload(std::move(value))
    {}

    amf::Value payload;
};

} // namespace vz
