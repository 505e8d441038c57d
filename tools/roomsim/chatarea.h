#pragma once

#include "roomsim/roomarea.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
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
//
// The room file's "chatEcho" list changes the sender's own copy of a line (the
// echo), public or private; the other clients get theirs as always. Each rule
// is {mode, match, afterMs, index, count}: the first rule whose `match` text
// is part of the line (every line when absent) and that has firings left
// (`count`, default every time) applies. Modes:
//   "delay"        the echo goes `afterMs` later (beyond 15000 ms too)
//   "duplicate"    the echo goes twice
//   "reorder"      the echo waits for the sender's next line and goes after
//                  that line's echo
//   "staleIndex"   the echo carries `index` (default 0) instead of its own
//   "missingIndex" the echo carries no index
//   "dropForSender" the sender gets no echo
class ChatArea : public RoomArea {
public:
    explicit ChatArea(SimRoom &room);
    QString name() const override { return QStringLiteral("chat"); }

    bool isPublicChatEnabled() const { return m_enabled; }

    // Lines of a scripted participant (its roster record): a public line to everyone, without
    // index; a private line to the client named `to` (display name or client id), in the
    // conversation of the two, which is made (and announced to the client) on the first line.
    // A conversation a client starts with a scripted participant is answered as with a client.
    void publicLineFrom(const QJsonObject &participant, const QString &text);
    void privateLineFrom(const QJsonObject &participant, const QString &to, const QString &text);

private:
    CallAnswer sendChatMessage(SimClient &caller, const Call &call);
    CallAnswer startConversation(SimClient &caller, const Call &call);
    CallAnswer sendRealTimeMessage(SimClient &caller, const Call &call);
    CallAnswer setEnabled(SimClient &caller, bool enabled);

    struct EchoRule {
        QString mode;
        QString match;
        qint64 afterMs = 0;
        int index = 0;
        int count = -1;
    };
    // Sends the sender's copy of a line as the first matching echo rule says.
    void echo(SimClient &sender, const QString &callback, QJsonObject line);
    void readEchoRules();
    // The conversation id of the two client ids, or 0.
    int conversationOf(const QString &a, const QString &b) const;

    QList<EchoRule> m_echoRules;
    // Per sender: an echo held back by "reorder".
    QHash<QString, std::pair<QString, QJsonObject>> m_heldEchoes;

    bool m_enabled = true;
    int m_nextConversation = 1;
    QMap<int, QJsonObject> m_conversations;
};

} // namespace vz
