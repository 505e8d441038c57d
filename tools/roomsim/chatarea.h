#pragma once

#include "roomsim/roomarea.h"

#include <QJsonObject>
#include <QMap>

namespace vz {

// Public and private chat: every public line goes to everyone in the room,
// the sender included; a private line to the two partners of its
// conversation.
//
//   "conversation.sendChatMessage" (text[, index]): everyone gets
//       notifyNewPublicChatMessage {text, messageIndex (when sent),
//       userFromClientId, userFromDisplayName}; while public chat is off only
//       a teacher's lines go out
//   "conversation.startRealTimeConversation" (clientId): answers the new
//       conversation {id, fromClientId, fromUserName, toClientId, toUserName}
//       (null for an unknown participant or oneself); the partner gets
//       notifyNewChatConversation with it
//   "conversation.sendRealTimeMessage" (id, text[, index]), from a partner of
//       the conversation only: both partners get notifyNewChatMessage
//       {id, fromClientId, text, messageIndex (when sent)}
//   "conversation.enableChat" / "conversation.disableChat", a teacher's only:
//       everyone gets notifyPublicChatEnabledCommand / ...DisabledCommand
class ChatArea : public RoomArea {
public:
    explicit ChatArea(SimRoom &room);
    QString name() const override { return QStringLiteral("chat"); }

    bool isPublicChatEnabled() const { return m_enabled; }

private:
    CallAnswer sendChatMessage(SimClient &caller, const Call &call);
    CallAnswer startConversation(SimClient &caller, const Call &call);
    CallAnswer sendRealTimeMessage(SimClient &caller, const Call &call);
    CallAnswer setEnabled(SimClient &caller, bool enabled);

    bool m_enabled = true;
    int m_nextConversation = 1;
    QMap<int, QJsonObject> m_conversations;
};

} // namespace vz
