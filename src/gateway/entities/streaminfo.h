#pragma once

#include <QJsonValue>
#include <QString>

namespace vz {

// One published stream as the server describes it (strict reading).
struct StreamInfo {
    bool HasDesktopSharing = false;
    bool HasVideo = false;
    int VideoBandwidthKbps = 0;
    // The publisher as a raw participant object: any value but null; Undefined when
    // none.
    QJsonValue StreamUser = QJsonValue(QJsonValue::Undefined);
    QString StreamName;
    bool HasAudio = false;
    QString StreamPublishedName;
    bool Playing = false;
    int StartTime = 0;
    QString DesktopSharingWhiteboardId;
    int DesktopSharingWidth = 0;
    int DesktopSharingHeight = 0;

    StreamInfo() = default;
    explicit StreamInfo(const QJsonValue &source);
};

} // namespace vz
