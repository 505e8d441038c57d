#pragma once

#include "platform/rtmp/rtmpserversession.h"
#include "roomsim/callanswer.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace vz {

class SimClient;
class SimRoom;

// One area of the server's behaviour in a room (conference, floor, chat,
// whiteboard, ...): the remote calls it answers and what it adds when a
// client enters or leaves. Each room makes its own instance of every area
// (RoomAreas::create), so an area keeps its room's state in its fields.
//
// A feature adds a file with its area and one line in roomareas.cpp; the
// room itself does not change.
class RoomArea {
public:
    using Call = rtmp::RtmpServerSession::IncomingCall;
    using Handler = std::function<CallAnswer(SimClient &caller, const Call &call)>;

    explicit RoomArea(SimRoom &room) : m_room(room) {}
    virtual ~RoomArea();
    RoomArea(const RoomArea &) = delete;
    RoomArea &operator=(const RoomArea &) = delete;

    virtual QString name() const = 0;
    // The remote methods this area answers, in the order they were added.
    const QList<std::pair<QString, Handler>> &calls() const { return m_calls; }

    // During "enterEventRoom", after the branding, the current user and the
    // roster and before the answer: the area's share of the room's state for
    // the newcomer (the stream list, the boards, ...).
    virtual void entering(SimClient &client) { Q_UNUSED(client) }
    // Roster entries of participants the area plays itself (no connection behind them),
    // appended to the "notifyCurrentParticipants" a newcomer gets.
    virtual void rosterEntries(QJsonArray &roster) const { Q_UNUSED(roster) }
    // After the answer and after the others heard of the newcomer.
    virtual void entered(SimClient &client) { Q_UNUSED(client) }
    // A client that had entered is gone; the others have been told.
    virtual void left(SimClient &client) { Q_UNUSED(client) }
    // Any connection to the room is gone, a plain player too (after left()).
    virtual void gone(SimClient &client) { Q_UNUSED(client) }
    // Media, data and user control messages of any connection to the room, and
    // the message streams it deleted.
    virtual void streamMessage(SimClient &client, const rtmp::RtmpMessage &message)
    {
        Q_UNUSED(client)
        Q_UNUSED(message)
    }
    virtual void streamDeleted(SimClient &client, quint32 streamId)
    {
        Q_UNUSED(client)
        Q_UNUSED(streamId)
    }

protected:
    void addCall(const QString &method, Handler handler)
    {
        m_calls.append({method, std::move(handler)});
    }
    SimRoom &room() const { return m_room; }

private:
    SimRoom &m_room;
    QList<std::pair<QString, Handler>> m_calls;
};

} // namespace vz
