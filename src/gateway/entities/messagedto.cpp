#include "messagedto.h"

#include "gateway/entities/recordreader.h"

namespace vz {

MessageDTO::MessageDTO(const QJsonValue &source)
{
    const RecordReader c(source, ReadingRule::Converting);
    if (!c.hasSource())
        return;
    const RecordReader s(source, ReadingRule::Strict);
    text = c.text("text");
    messageIndex = s.integer("messageIndex");
    userFromClientId = c.text("userFromClientId");
    userFromDisplayName = c.text("userFromDisplayName");
}

} // namespace vz
