#include "prerequisitescontext.h"

#include "gateway/entities/recordreader.h"

namespace vz {

PrerequisitesContext::PrerequisitesContext(const QJsonValue &source)
{
    const RecordReader r(source, ReadingRule::Converting);
    if (!r.hasSource())
        return;
    AllowRTMPTConnection = r.boolean("allowRTMPTConnection");
    CanEnterWithLessBWThanRecommended = r.boolean("canEnterWithLessBWThanRecommended");
    MinimumFlashPlayerVersionRequired = r.integer("minimumFlashPlayerVersionRequired");
    MinimumRequiredBandwidth = BandwidthInfo(r.value("minimumRequiredBandwidth"));
    RecommendedRequiredBandwidth = BandwidthInfo(r.value("recommendedRequiredBandwidth"));
    ShowBWResultsToUser = r.boolean("showBWResultsToUser");
}

} // namespace vz
