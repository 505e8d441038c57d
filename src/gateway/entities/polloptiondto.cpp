#include "polloptiondto.h"

#include "gateway/entities/recordreader.h"

namespace vz {

PollOptionDTO::PollOptionDTO(const QJsonValue &source)
{
    const RecordReader r(source, ReadingRule::Converting);
    if (!r.hasSource())
        return;
    Description = r.text("description");
    Votes = r.number("votes");
    Percentage = r.number("percentage");
}

} // namespace vz
