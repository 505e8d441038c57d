#pragma once

#include "roomsim/roomarea.h"

#include <QJsonObject>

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
class BreakoutArea : public RoomArea {
public:
    explicit BreakoutArea(SimRoom &room);
    QString name() const override { return QStringLiteral("breakout"); }

    void entered(SimClient &client) override;

private:
    QJsonObject m_session;
    bool m_started = false;
};

} // namespace vz
