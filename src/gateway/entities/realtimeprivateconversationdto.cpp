#include "realtimeprivateconversationdto.h"

#include "gateway/entities/recordreader.h"

namespace vz {

RealTimePrivateConversationDTO::RealTimePrivateConversationDTO(const QJsonValue &source)
{
    const RecordReader r(source, ReadingRule::Converting);
    Id = r.number("id");
    FromClientId = r.text("fromClientId");
    FromUserName = r.text("fromUserName");
    ToClientId = r.text("toClientId");
    ToUserName = r.text("toUserName");
}

} // namespace vz
