#include "pollupdatedto.h"

#include "gateway/entities/recordreader.h"

namespace vz {

PollUpdateDTO::PollUpdateDTO(const QJsonValue &source)
{
    const RecordReader r(source, ReadingRule::Converting);
    if (!r.hasSource())
        return;
    Index = r.number("index");
    VotersThatVoted = r.number("votersThatVoted");
    OptionUpdates.emplace();
    if (const auto options = r.list("options")) {
        OptionUpdates->reserve(options->size());
        for (const QJsonValue &option : *options)
            OptionUpdates->append(PollOptionUpdateDTO(option));
    }
}

} // namespace vz
