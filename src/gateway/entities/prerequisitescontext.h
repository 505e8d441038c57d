#pragma once

#include "gateway/entities/bandwidthinfo.h"

#include <QJsonValue>

#include <optional>

namespace vz {

// The connection prerequisites (converting reading). Built from an object, both
// bandwidths are always present; built without one, the flags are false, the
// version 0 and the bandwidths none.
struct PrerequisitesContext {
    bool AllowRTMPTConnection = false;
    bool CanEnterWithLessBWThanRecommended = false;
    int MinimumFlashPlayerVersionRequired = 0;
    std::optional<BandwidthInfo> MinimumRequiredBandwidth;
    std::optional<BandwidthInfo> RecommendedRequiredBandwidth;
    bool ShowBWResultsToUser = false;

    PrerequisitesContext() = default;
    explicit PrerequisitesContext(const QJsonValue &source);
};

} // namespace vz
