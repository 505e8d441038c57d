#pragma once

#include <QJsonValue>
#include <QString>

#include <limits>

namespace vz {

// One option of a poll (converting reading). Unset (none, NaN) without an object.
struct PollOptionDTO {
    QString Description;
    double Votes = std::numeric_limits<double>::quiet_NaN();
    double Percentage = std::numeric_limits<double>::quiet_NaN();

    PollOptionDTO() = default;
    explicit PollOptionDTO(const QJsonValue &source);
};

} // namespace vz
