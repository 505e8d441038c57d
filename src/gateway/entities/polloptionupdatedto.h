#pragma once

#include <QJsonValue>

#include <limits>

namespace vz {

// The new counts of one poll option (converting reading). Unset (NaN) without an
// object.
struct PollOptionUpdateDTO {
    double Votes = std::numeric_limits<double>::quiet_NaN();
    double Percentage = std::numeric_limits<double>::quiet_NaN();

    PollOptionUpdateDTO() = default;
    explicit PollOptionUpdateDTO(const QJsonValue &source);
};

} // namespace vz
