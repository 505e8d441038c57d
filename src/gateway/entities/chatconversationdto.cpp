#include "chatconversationdto.h"

#include "gateway/entities/recordreader.h"

namespace vz {

ChatConversationDTO::ChatConversationDTO(const QJsonValue &source)
{
    const RecordReader c(source, ReadingRule::Converting);
    const RecordReader s(source, ReadingRule::Strict);
    Id = c.number("id");
    FromClientId = c.text("fromClientId");
    Text = c.text("text");
    MessageIndex = s.integer("messageIndex");
}

} // namespace vz
