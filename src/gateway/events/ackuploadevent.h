#pragma once

#include "gatewayevent.h"
#include "platform/amf/amfvalue.h"

namespace vz {

// The server acknowledged uploaded test data; `info` is its value as it came.
class AckUploadEvent : public GatewayEvent {
public:
    static inline const QString EVENT_ACKUPLOAD = QStringLiteral("ack");

    explicit AckUploadEvent(amf::Value value = {})
        : GatewayEvent(EVENT_ACKUPLOAD), info(std::move(value))
    {}

    amf::Value info;
};

} // namespace vz
