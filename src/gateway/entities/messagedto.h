#pragma once

#include <QJsonValue>
#include <QString>

namespace vz {

// One public chat line. The field names are the JSON keys. The texts are read by the
// converting rule, the index strictly (0 unless a whole number). Built without an
// object (or from null), the texts are none and the index 0.
struct MessageDTO {
    QString text;
    int messageIndex = 0;
    QString userFromClientId;
    QString userFromDisplayName;

    MessageDTO() = default;
    explicit MessageDTO(const QJsonValue &source);
};

} // namespace vz
