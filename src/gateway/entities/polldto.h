#pragma once

#include "gateway/entities/polloptiondto.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <limits>
#include <optional>

namespace vz {

// One poll (converting reading). A poll made without an object is a placeholder for
// one of the room's earlier polls: every field unset and Options none.
struct PollDTO {
    QString Question;
    // One option per element of "options", in order; an empty list when "options" is
    // not a list.
    std::optional<QList<PollOptionDTO>> Options;
    bool HasDuration = false;
    // The time limit in minutes.
    double Duration = std::numeric_limits<double>::quiet_NaN();
    bool AllowDownload = false;
    double VotersThatVoted = std::numeric_limits<double>::quiet_NaN();
    double TotalOfVoters = std::numeric_limits<double>::quiet_NaN();
    bool Completed = false;
    QString StartDate;
    bool WasResultsDocDeleted = false;
    QString ResultsDocKey;

    PollDTO() = default;
    explicit PollDTO(const QJsonValue &source);
};

} // namespace vz
