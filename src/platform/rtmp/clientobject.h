#pragma once

#include "platform/amf/amfvalue.h"

#include <QString>

#include <optional>

namespace vz::rtmp {

// The object on which the server invokes methods by name. Implementations
// answer only the names they know (a fixed table, never reflection); an
// unknown name gives std::nullopt and the connection answers "_error" when the
// server expects a result. A known method's return value goes back as the result.
class ClientObject {
public:
    virtual ~ClientObject() = default;
    virtual std::optional<amf::Value> invokeClientMethod(const QString &name,
                                                         const amf::List &args) = 0;
};

} // namespace vz::rtmp
