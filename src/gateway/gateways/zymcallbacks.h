#pragma once

#include "platform/amf/amfvalue.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vz {

class CallbackArguments;
class ZymGateway;

// The fixed table of the callbacks the server may invoke on the main gateway.
// The server can invoke nothing else: an unknown name gives no value, and the
// connection answers it with an error.
//
// The table is the one list in zymcallbacks.cpp. A feature adds its callbacks
// there, one row each, pointing at a handler of this signature.
class ZymCallbacks {
public:
    using Handler = amf::Value (*)(ZymGateway &gateway, const CallbackArguments &args);

    static std::optional<amf::Value> invoke(ZymGateway &gateway, const QString &name,
                                            const amf::List &args);
    // Every name of the table, in table order.
    static QStringList names();
};

} // namespace vz
