#pragma once

#include "roomsim/roomarea.h"
#include "roomsim/roomdefinition.h"
#include "roomsim/scriptrule.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vz {

class RoomServer;
class SimClient;

// One room of the room server: decides the connects to its path, takes
// clients in ("enterEventRoom") and out, hands every call to the area that
// answers it, and runs the room file's script.
//
// Calls go, in this order: a scripted answer (error, ignore) when a rule of
// the script matches; else the handler of the area that registered the
// method; else a plain null result ("play" gets NetStream.Play.StreamNotFound,
// "getStreamLength" 0).
class SimRoom : public QObject {
    Q_OBJECT
public:
    using Call = RoomArea::Call;

    SimRoom(const RoomDefinition &definition, RoomServer &server, QObject *parent = nullptr);
    ~SimRoom() override;

    const RoomDefinition &definition() const { return m_definition; }
    RoomServer &server() const { return m_server; }

    // The clients in the room (entered), in the order they entered.
    const QList<SimClient *> &clients() const { return m_entered; }
    SimClient *client(const QString &clientId) const;
    // Sends a callback to every client in the room except `except`.
    void broadcast(const QString &method, const QStringList &texts,
                   const SimClient *except = nullptr);
    // The room is closed: "roomClosed" to every client in it except `except`.
    void closeRoom(const SimClient *except = nullptr);

    // An area of this room by type, or nullptr.
    template <class A> A *area() const
    {
        for (const auto &a : m_areas) {
            if (auto *found = dynamic_cast<A *>(a.get()))
                return found;
        }
        return nullptr;
    }

    // A connect to this room's path (the room takes the client over).
    void connectRequested(SimClient *client);

private:
    struct Route {
        RoomArea *area = nullptr; // null for the room's own calls
        RoomArea::Handler handler;
    };

    void addRoute(const QString &method, RoomArea *area, RoomArea::Handler handler);
    void admit(SimClient &client);
    void onCall(SimClient *client, const Call &call);
    void onGone(SimClient *client);
    CallAnswer dispatch(SimClient &client, const Call &call);
    CallAnswer enter(SimClient &client);
    CallAnswer closeEventRoom(SimClient &client);

    // Rules of the script for an event, in file order; each one returned has
    // been counted as fired.
    const ScriptRule *takeDecision(ScriptRule::Trigger on, const SimClient &client,
                                   const QString &method);
    QList<const ScriptRule *> takeOthers(ScriptRule::Trigger on, const SimClient &client,
                                         const QString &method);
    bool matches(int index, ScriptRule::Trigger on, const SimClient &client,
                 const QString &method) const;
    void schedule(const ScriptRule &rule, SimClient &client);
    void run(const ScriptRule &rule, SimClient &client);
    static amf::Value infoOf(const ScriptRule &rule, const QString &defaultCode,
                             const QString &defaultDescription);

    RoomDefinition m_definition;
    RoomServer &m_server;
    std::vector<std::unique_ptr<RoomArea>> m_areas;
    QHash<QString, Route> m_routes;
    QList<SimClient *> m_clients; // every connection to this room
    QList<SimClient *> m_entered;
    QList<int> m_fired;
};

} // namespace vz
