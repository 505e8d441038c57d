#include "polloptionupdatedto.h"

#include "gateway/entities/recordreader.h"

namespace vz {

PollOptionUpdateDTO::PollOptionUpdateDTO(const QJsonValue &source)
{
    const RecordReader r(source, ReadingRule::Converting);
    if (!r.hasSource())
        return;
    Votes = r.number("votes");
    Percentage = r.number("percentage");
}

} // namespace vz
