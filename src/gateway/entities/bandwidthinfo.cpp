#include "bandwidthinfo.h"

#include "gateway/entities/recordreader.h"

namespace vz {

BandwidthInfo::BandwidthInfo(const QJsonValue &source)
{
    const RecordReader r(source, ReadingRule::Strict);
    Download = r.integer("download");
    Roundtrip = r.integer("roundtrip");
    Upload = r.integer("upload");
}

} // namespace vz
