#pragma once

#include <QJsonValue>
#include <QString>

namespace vz {

// One page of a document (converting reading): its number as a text (the JSON number
// 3 gives "3") and its image address, kept only with an http or https scheme. Both
// none when built without an object.
struct DocumentPageDTO {
    QString Number;
    QString URL;

    DocumentPageDTO() = default;
    explicit DocumentPageDTO(const QJsonValue &source);
};

} // namespace vz
