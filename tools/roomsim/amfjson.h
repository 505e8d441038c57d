#pragma once

#include "platform/amf/amfvalue.h"

#include <QJsonValue>
#include <QString>

namespace vz {

// Conversions between what travels on the connection (AMF values, JSON texts)
// and what the journal writes (JSON).
class AmfJson {
public:
    // A JSON picture of an AMF value: undefined and null give null, numbers
    // that JSON cannot hold (NaN, infinities) give null, a date gives
    // {"$date": ms}, a byte array {"$bytes": base64}; keyed members keep their
    // order, the dense part of an ECMA array follows under "0", "1", ...
    static QJsonValue toJson(const amf::Value &value);
    // The compact JSON text of any JSON value, bare values included (Qt's
    // document writer handles objects and arrays only).
    static QString text(const QJsonValue &value);
};

} // namespace vz
