#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace vz::media {

// One encoded FLV tag body and its timestamp (ms).
struct EncodedTag {
    quint32 timestamp = 0;
    QByteArray body;
    bool keyframe = false;
};

} // namespace vz::media
