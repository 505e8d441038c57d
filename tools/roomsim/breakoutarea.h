#pragma once

#include "roomsim/roomarea.h"

#include <QJsonObject>
#include <QObject>
#include <QStringList>

namespace vz {

// A breakout session, started from the room file's "breakout" entry:
// {rooms, afterEntries, replicateWhiteboards, permissions, maxUsersWithAudio}.
// When the room first holds afterEntries clients (2 unless given), the
// clients in the room are spread over the rooms in order of entry and each
// gets notifyBreakoutRoomsSessionStarted with the nine arguments: the
// distribution [main room's client ids, per-room lists as an object keyed by
// the room numbers], the number of rooms, its own room, replicate
// whiteboards, replicate the current board only (false), the current board
// "_whiteboard", the permissions, the audio limit and the start date text.
// With "distributionAs": "list" the per-room lists go as a list instead.
// A client that enters while the session runs gets the started notice, as
// one of the main room, before its entry is answered. "stopAfterMs" ends the
// session that long after it started: everyone gets
// notifyBreakoutRoomsSessionStopped with the permissions and the audio limit.
// The control lines "breakout" and "breakout stop" start and end a session
// at once (a room without a "breakout" entry uses two rooms).
class BreakoutArea : public RoomArea {
public:
    explicit BreakoutArea(SimRoom &room);
    QString name() const override { return QStringLiteral("breakout"); }

    void entering(SimClient &client) override;
    void entered(SimClient &client) override;

    // False with `error` when a session already runs (start) or none does (stop).
    bool start(QString *error);
    bool stop(QString *error);

private:
    QStringList startArguments(const QJsonValue &distribution, int rooms, int roomId) const;

    QJsonObject m_session;
    bool m_started = false;
    bool m_running = false;
    int m_sessions = 0;
    // Owns the timers of this area, so none outlives it.
    QObject m_context;
};

} // namespace vz
