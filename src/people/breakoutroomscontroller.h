#pragma once

#include "room/controllers/basecontroller.h"

#include <QJsonArray>
#include <QString>

namespace vz {

class NotifyBreakoutRoomChangedEvent;
class NotifyBreakoutRoomsSessionStartedEvent;
class NotifyBreakoutRoomsSessionStoppedEvent;
class NotifyNewMessageInBreakoutRoomsEvent;
class NotifyUserMovedToBreakoutRoomEvent;
struct PermissionsDTO;

// The controller of breakout-room sessions. Made third of the room controllers. The client
// never starts, changes or ends a session: it follows the server's six notices, keeping the
// breakout state of RoomContext, the roster's room ids, the rights, the boards, the own
// broadcast and the public chat in step, and writes the breakout message that the room frame
// shows in its pop-up slot.
class BreakoutRoomsController : public BaseController {
    Q_OBJECT
public:
    // The room name while no session runs, as the server's other clients show it.
    static inline const QString NoBreakoutRoomName =
        QStringLiteral("No estas en ningun Breakout Room");

    explicit BreakoutRoomsController(RoomComponent *room);
    ~BreakoutRoomsController() override;

    void handleBreakoutRoomsSessionStarted(const NotifyBreakoutRoomsSessionStartedEvent &event);
    void handleBreakoutRoomsSessionStartDenied();
    void handleBreakoutRoomChanged(const NotifyBreakoutRoomChangedEvent &event);
    void handleUserMovedToBreakoutRoom(const NotifyUserMovedToBreakoutRoomEvent &event);
    void handleNewMessageInBreakoutRooms(const NotifyNewMessageInBreakoutRoomsEvent &event);
    void handleBreakoutRoomsSessionStopped(const NotifyBreakoutRoomsSessionStoppedEvent &event);

    // The text with the first "%breakoutRoomId%" replaced by the room id plus 1; a text
    // without the placeholder stays as it is.
    static QString withRoomNumber(const QString &text, double roomId);
    // Line feeds become blanks, then every run of blanks becomes one blank; carriage returns,
    // tabs and other white space stay.
    static QString normalizeMessage(const QString &message);

private:
    static bool userPresents();
    static bool userIsParticipant();
    static double mainRoomId();
    static QString roomName(double roomId);
    void applyOwnRights(const PermissionsDTO &rights);
    void applyOthersRights(const QList<QStringList> &rooms, const PermissionsDTO &rights);
    void applyDistribution(const QJsonArray &distribution);
    void clearDistribution();
    void showMessage();
    void stopOwnBroadcast();
    void resetPublicChat();
    void hideStrokesEditor();
    void setMaxUsersWithAudio(double value);
    void refreshParticipantRow(const QString &clientId);
    void hidePermissions();
    void rebuildRows();
};

} // namespace vz
