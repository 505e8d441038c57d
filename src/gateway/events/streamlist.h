#pragma once

#include "gateway/entities/streaminfo.h"

#include <QJsonValue>
#include <QList>

namespace vz {

// The records of a list of stream objects, as the two stream list events build
// them: one StreamInfo per element that is an object, in list order (other
// elements are left out); anything but a list gives an empty list.
class StreamList {
public:
    static QList<StreamInfo> fromJson(const QJsonValue &list);
};

} // namespace vz
