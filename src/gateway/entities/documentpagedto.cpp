#include "documentpagedto.h"

#include "gateway/entities/recordreader.h"

namespace vz {

DocumentPageDTO::DocumentPageDTO(const QJsonValue &source)
{
    const RecordReader r(source, ReadingRule::Converting);
    if (!r.hasSource())
        return;
    Number = r.text("number");
    URL = r.webAddress("url");
}

} // namespace vz
