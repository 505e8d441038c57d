#pragma once

#include "gateway/entities/polloptionupdatedto.h"

#include <QJsonValue>
#include <QList>

#include <limits>
#include <optional>

namespace vz {

// The new vote counts of one poll (converting reading). Without an object the numbers
// are unset (NaN) and OptionUpdates none.
struct PollUpdateDTO {
    // The poll's index.
    double Index = std::numeric_limits<double>::quiet_NaN();
    double VotersThatVoted = std::numeric_limits<double>::quiet_NaN();
    // One per element of "options", in order; an empty list when it is not a list.
    std::optional<QList<PollOptionUpdateDTO>> OptionUpdates;

    PollUpdateDTO() = default;
    explicit PollUpdateDTO(const QJsonValue &source);
};

} // namespace vz
