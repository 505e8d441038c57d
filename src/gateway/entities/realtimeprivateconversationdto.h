#pragma once

#include <QJsonValue>
#include <QString>

#include <limits>

namespace vz {

// One private conversation between two participants (converting reading).
// SelfStarted is not read: the chat gateway sets it on the answer to this client's
// own request to open the conversation.
struct RealTimePrivateConversationDTO {
    double Id = std::numeric_limits<double>::quiet_NaN();
    QString FromClientId;
    QString FromUserName;
    QString ToClientId;
    QString ToUserName;
    bool SelfStarted = false;

    RealTimePrivateConversationDTO() = default;
    explicit RealTimePrivateConversationDTO(const QJsonValue &source);
};

} // namespace vz
