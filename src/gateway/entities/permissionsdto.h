#pragma once

#include <QJsonValue>

namespace vz {

// The three rights that a breakout-room start, change or stop applies (converting
// reading; the field names are the JSON keys). There is no form without a source: a
// value that is not an object gives three false rights.
struct PermissionsDTO {
    bool allowBroadcastAudioAndVideo = false;
    bool allowBroadcastAudio = false;
    bool allowWriteInWhiteboard = false;

    explicit PermissionsDTO(const QJsonValue &source);
};

} // namespace vz
