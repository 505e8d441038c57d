#include "whiteboardstatusdto.h"

#include "gateway/entities/recordreader.h"
#include "gateway/entities/whiteboardcommand.h"

namespace vz {

namespace {

QJsonValue unlessNull(const QJsonValue &value)
{
    return value.isNull() ? QJsonValue(QJsonValue::Undefined) : value;
}

} // namespace

WhiteboardStatusDTO::WhiteboardStatusDTO(const QJsonValue &source)
{
    const RecordReader r(source, ReadingRule::Strict);
    if (!r.hasSource())
        return;
    Id = r.text("id");
    Commands = r.list("commands");
    if (Commands) {
        for (qsizetype i = 0; i < Commands->size(); ++i) {
            if (!Commands->at(i).isArray())
                continue;
            QJsonArray envelope = Commands->at(i).toArray();
            WhiteboardCommand::normalizeEnvelope(envelope);
            (*Commands)[i] = envelope;
        }
    }
    CurrentDocument = unlessNull(r.value("currentDocument"));
    CurrentVideo = unlessNull(r.value("currentVideo"));
}

} // namespace vz
