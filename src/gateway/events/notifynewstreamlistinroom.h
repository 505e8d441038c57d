#pragma once

#include "gateway/entities/streaminfo.h"
#include "gatewayevent.h"

#include <QJsonValue>
#include <QList>

namespace vz {

// Streams that were already published when the list was sent, or that started together.
class NotifyNewStreamListInRoom : public GatewayEvent {
public:
    static inline const QString EVENT_NOTIFYNEWSTREAMLISTINROOM =
        QStringLiteral("notifyNewStreamListInRoom");

    // One record per object of `streams`, in order (StreamList).
    explicit NotifyNewStreamListInRoom(const QJsonValue &streams);

    const QList<StreamInfo> &StreamsList() const { return m_streamsList; }

private:
    QList<StreamInfo> m_streamsList;
};

} // namespace vz
