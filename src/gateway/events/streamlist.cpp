#include "streamlist.h"

#include <QJsonArray>

namespace vz {

QList<StreamInfo> StreamList::fromJson(const QJsonValue &list)
{
    QList<StreamInfo> streams;
    if (!list.isArray())
        return streams;
    const QJsonArray array = list.toArray();
    streams.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (element.isObject())
            streams.append(StreamInfo(element));
    }
    return streams;
}

} // namespace vz
