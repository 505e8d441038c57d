#pragma once

#include "gateway/entities/streaminfo.h"
#include "gatewayevent.h"

#include <QJsonValue>
#include <QList>

namespace vz {

// Several published streams ended.
class NotifyStreamListRemovedFromRoom : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYSTREAMLISTREMOVEDFROMROOM =
        QStringLiteral("notifyStreamListRemovedFromRoom");

    // One record per object of `streams`, in order (StreamList).
    explicit NotifyStreamListRemovedFromRoom(const QJsonValue &streams);

    const QList<StreamInfo> &StreamsList() const { return m_streamsList; }

private:
    QList<StreamInfo> m_streamsList;
};

} // namespace vz
