#include "streaminfo.h"

#include "gateway/entities/recordreader.h"

namespace vz {

StreamInfo::StreamInfo(const QJsonValue &source)
{
    const RecordReader r(source, ReadingRule::Strict);
    if (!r.hasSource())
        return;
    HasDesktopSharing = r.boolean("hasDesktopSharing");
    HasVideo = r.boolean("hasVideo");
    VideoBandwidthKbps = r.integer("videoBandwidthKbps");
    const QJsonValue user = r.value("streamUser");
    StreamUser = user.isNull() ? QJsonValue(QJsonValue::Undefined) : user;
    StreamName = r.text("streamName");
    HasAudio = r.boolean("hasAudio");
    StreamPublishedName = r.text("streamPublishedName");
    Playing = r.boolean("isPlaying");
    StartTime = r.integer("startTime");
    DesktopSharingWhiteboardId = r.text("desktopSharingWhiteboardId");
    DesktopSharingWidth = r.integer("desktopSharingWidth");
    DesktopSharingHeight = r.integer("desktopSharingHeight");
}

} // namespace vz
