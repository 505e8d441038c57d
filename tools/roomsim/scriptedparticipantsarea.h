#pragma once

#include "roomsim/roomarea.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vz {

// Participants that roomsim plays itself: the clients see them as ordinary participants
// (in the roster of every newcomer, notifyNewParticipant when they join, notifyUserLeave
// when they leave, notifyParticipantStatusChanged when they raise a hand or change status),
// though no connection stands behind them.
//
// The room file lists them under "participants":
//
//   {"name": "Sam Script", "role": "student", "clientId": "scripted-sam",
//    "afterEntries": 1, "joinMs": 500, "leaveMs": 20000,
//    "user": {"isConnectedFromPhone": true},
//    "actions": [{"atMs": 1000, "do": "raise"},
//                {"atMs": 3000, "do": "status", "values": {"hasLowBandwidth": true}},
//                {"atMs": 4000, "do": "lower"},
//                {"atMs": 5000, "do": "say", "text": "Hello all"},
//                {"atMs": 6000, "do": "whisper", "to": "Zor Deru", "text": "Psst"},
//                {"atMs": 7000, "do": "load", "key": "welcome.pdf"},
//                {"atMs": 8000, "do": "draw", "points": [[80, 200], [240, 260], [400, 210]],
//                 "color": 16711680, "weight": 6},
//                {"atMs": 9000, "do": "page", "page": 2}]}
//
// The board actions act on the current board as a client's calls would, and everyone hears
// of them (no connection stands behind the participant to leave out): "load" puts a document
// of the library on it, "page" turns its document's page, "draw" draws a freehand stroke
// through the points (content units) with the room's next stroke counter.
//
// A participant joins `joinMs` after the room first holds `afterEntries` clients (0, the
// default: from the start); `leaveMs` and every action's `atMs` count from its join. Without
// `leaveMs` it stays. `clientId` defaults to "scripted-" and its position from 1.
//
// A person running the demo steers them with control lines on standard input (Control).
class ScriptedParticipantsArea : public RoomArea {
public:
    // One control line: "join NAME [teacher|student]", "leave NAME", "raise NAME [on|off]",
    // "invoke METHOD [JSON-ARRAY]" (a callback with one JSON text an element, to every client).
    // NAME is a display name or a client id; a display name of two words is given in quotes
    // ("Sam Script") or with its words joined by "_".
    struct Control {
        enum class Kind { Join, Leave, Raise, Invoke };
        Kind kind = Kind::Join;
        QString name;
        bool teacher = false;
        bool raised = true;
        QString method;
        QStringList texts;
    };
    // The parsed line, or none with `error` set.
    static std::optional<Control> parseControl(const QString &line, QString *error);
    // The room-file entries under "participants" checked; an empty text when they are sound.
    static QString checkDefinitions(const QJsonValue &participants);

    explicit ScriptedParticipantsArea(SimRoom &room);
    ~ScriptedParticipantsArea() override;
    QString name() const override { return QStringLiteral("scriptedParticipants"); }

    void rosterEntries(QJsonArray &roster) const override;
    void entered(SimClient &client) override;

    // Carries out a parsed control line in this room; false with `error` when it names
    // nobody here.
    bool apply(const Control &control, QString *error);

    // The participants in the room now, as roster entries.
    QList<QJsonObject> present() const;

private:
    struct Scripted {
        QJsonObject record;
        QJsonArray actions;
        int afterEntries = 0;
        qint64 joinMs = 0;
        qint64 leaveMs = -1;
        bool scheduled = false;
        bool present = false;
    };

    QJsonObject makeRecord(const QString &name, bool teacher, const QString &clientId,
                           const QJsonObject &overrides) const;
    Scripted *find(const QString &name);
    void schedule(int index);
    void join(int index);
    void leave(int index);
    void changeStatus(int index, const QJsonObject &values);

    QList<Scripted> m_scripted;
    int m_entries = 0;
};

} // namespace vz
