#include "whiteboardcommand.h"

#include "gateway/entities/jsonrules.h"

namespace vz {

WhiteboardCommand::WhiteboardCommand(const QJsonArray &envelope)
    : SendDate(JsonRules::toDate(envelope.at(1))), Action(JsonRules::strictText(envelope.at(2))),
      Parameters(envelope.at(3))
{}

void WhiteboardCommand::normalizeEnvelope(QJsonArray &envelope)
{
    while (envelope.size() < 4)
        envelope.append(QJsonValue());
    QJsonArray parameters = JsonRules::indexedList(envelope.at(3));
    if (envelope.at(2) == QJsonValue(QStringLiteral("draw")) &&
        parameters.at(0) == QJsonValue(QStringLiteral("paint"))) {
        while (parameters.size() < 2)
            parameters.append(QJsonValue());
        QJsonArray segments = JsonRules::indexedList(parameters.at(1));
        for (qsizetype i = 0; i < segments.size(); ++i)
            segments[i] = JsonRules::indexedList(segments.at(i));
        parameters[1] = segments;
    }
    envelope[3] = parameters;
}

} // namespace vz
