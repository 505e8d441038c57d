#include "permissionsdto.h"

#include "gateway/entities/recordreader.h"

namespace vz {

PermissionsDTO::PermissionsDTO(const QJsonValue &source)
{
    const RecordReader r(source, ReadingRule::Converting);
    allowBroadcastAudioAndVideo = r.boolean("allowBroadcastAudioAndVideo");
    allowBroadcastAudio = r.boolean("allowBroadcastAudio");
    allowWriteInWhiteboard = r.boolean("allowWriteInWhiteboard");
}

} // namespace vz
