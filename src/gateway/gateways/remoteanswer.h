#pragma once

#include "platform/amf/amfvalue.h"

#include <QJsonValue>

namespace vz {

// Turns an AMF value as the server answers a remote call into the JSON value
// the records read. Keyed values become objects (an ECMA array's dense items
// under their index texts), lists arrays, dates their milliseconds, byte
// arrays null; undefined stays undefined. Nesting beyond kMaxDepth reads as
// null.
class RemoteAnswer {
public:
    static constexpr int kMaxDepth = 64;

    static QJsonValue toJson(const amf::Value &value);
    // The value a record reads from a remote call's answer: a keyed value as
    // its object, a text as the JSON it holds (undefined when it holds none).
    static QJsonValue recordSource(const amf::Value &value);
    // The truth of an answer as a script reads it: undefined, null, false, 0,
    // NaN and the empty text are false; every other value is true.
    static bool truth(const amf::Value &value);
};

} // namespace vz
