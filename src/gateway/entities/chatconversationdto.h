#pragma once

#include <QJsonValue>
#include <QString>

#include <limits>

namespace vz {

// One private chat line. Converting reading, except MessageIndex (strict).
struct ChatConversationDTO {
    double Id = std::numeric_limits<double>::quiet_NaN();
    QString FromClientId;
    QString Text;
    int MessageIndex = 0;

    ChatConversationDTO() = default;
    explicit ChatConversationDTO(const QJsonValue &source);
};

} // namespace vz
