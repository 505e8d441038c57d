#pragma once

#include <QJsonValue>

namespace vz {

// The chat callbacks as the main gateway hands them on: each value is the
// parsed JSON of the server's argument (Undefined when the argument was
// missing or not valid JSON).
class ChatCallbacks {
public:
    virtual ~ChatCallbacks() = default;

    virtual void notifyNewChatConversation(const QJsonValue &conversation) = 0;
    virtual void notifyNewChatMessage(const QJsonValue &message) = 0;
    virtual void notifyNewPublicChatMessage(const QJsonValue &message) = 0;
    virtual void notifyPublicChatDisabledCommand() = 0;
    virtual void notifyPublicChatEnabledCommand() = 0;
};

} // namespace vz
