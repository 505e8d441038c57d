#include "polldto.h"

#include "gateway/entities/recordreader.h"

namespace vz {

PollDTO::PollDTO(const QJsonValue &source)
{
    const RecordReader r(source, ReadingRule::Converting);
    if (!r.hasSource())
        return;
    Question = r.text("question");
    Options.emplace();
    if (const auto options = r.list("options")) {
        Options->reserve(options->size());
        for (const QJsonValue &option : *options)
            Options->append(PollOptionDTO(option));
    }
    HasDuration = r.boolean("hasDuration");
    Duration = r.number("duration");
    AllowDownload = r.boolean("allowDownload");
    VotersThatVoted = r.number("votersThatVoted");
    TotalOfVoters = r.number("totalOfVoters");
    Completed = r.boolean("completed");
    StartDate = r.text("startDate");
    WasResultsDocDeleted = r.boolean("wasResultsDocDeleted");
    ResultsDocKey = r.text("resultsDocKey");
}

} // namespace vz
