#pragma once

#include <QString>
#include <QStringList>

namespace vz {

// One scripted behaviour of a room: when something happens (a connect, a
// call, an entry), after an optional delay, do something (answer differently,
// drop the connection, send a callback). The room file format is described in
// tools/roomsim/README.md.
struct ScriptRule {
    enum class Trigger { Connect, Call, Entry };
    enum class Action {
        Reject,     // connect: answer with "_error" (with "application" when given)
        Ignore,     // connect or call: never answer
        Error,      // call: answer with "_error"
        Drop,       // close the connection
        Disconnect, // invoke "disconnectUserFromRoom"
        CloseRoom,  // invoke "roomClosed" on every client in the room
        Invoke,     // invoke `method` with `args`
    };
    enum class Target { Self, Others, All };

    Trigger on = Trigger::Entry;
    Action action = Action::Invoke;
    // Call: the remote method that triggers the rule ("" for any).
    QString callMethod;
    // Invoke: the callback and one JSON text per argument.
    QString method;
    QStringList args;
    Target to = Target::Self;
    qint64 afterMs = 0;
    // How many times the rule may fire; -1 for every time.
    int count = -1;
    // When not empty, the rule applies only to clients with this display name.
    QString displayName;
    // Reject and error: entries of the info object, each sent only when set
    // (a null QString is not set).
    QString application;
    QString description;
    QString message;
    QString parameters;
    QString code;

    // Reject, ignore and error decide the answer; the others run beside it.
    bool decidesAnswer() const
    {
        return action == Action::Reject || action == Action::Ignore || action == Action::Error;
    }
};

} // namespace vz
