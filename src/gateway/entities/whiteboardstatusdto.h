#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace vz {

// One board's content inside the whiteboard status.
struct WhiteboardStatusDTO {
    // A text, else none.
    QString Id;
    // Present only when "commands" is a list; every element that is a list is a
    // command envelope, normalised in place (WhiteboardCommand::normalizeEnvelope).
    // Elements of another shape are kept as they came.
    std::optional<QJsonArray> Commands;
    // Any value but null; Undefined when none. Its "key" and "page" name the
    // document shown.
    QJsonValue CurrentDocument = QJsonValue(QJsonValue::Undefined);
    // Any value but null; Undefined when none. It carries the keys of VideoDTO.
    QJsonValue CurrentVideo = QJsonValue(QJsonValue::Undefined);

    WhiteboardStatusDTO() = default;
    explicit WhiteboardStatusDTO(const QJsonValue &source);
};

} // namespace vz
