#pragma once

#include "room/controllers/basecontroller.h"

#include <QString>

namespace vz {

class NotifyCurrentParticipantsEvent;
class NotifyNewParticipantEvent;
class NotifyUserLeaveEvent;
class NotifyParticipantStatusChangedEvent;
class NotifyParticipantHandLoweredEvent;
class ParticipantsListWindow;
class PermissionsOptionsComponent;

// The controller of the participant roster and list. It keeps CurrentUsers of RoomContext in
// step with the server's participant notices and mirrors it into the list window, moves
// client ids between the breakout distribution lists as participants arrive, leave or move,
// lowers raised hands, and hands the teacher's pick to the permission panel. Made seventh of
// the room controllers, so its hand-lowered handler runs before the room controller's.
//
// Subscriptions: on ZymGateway the five participant notices; on the chat window the bubbling
// "notifyCreateNewPrivateChat" (stopped at once; opens the partner selection); on the list
// window "notifyUserSelected", "notifyPermitionsSettings" and
// "notifyPermitionsWithParticipantsList".
class ParticipantsController : public BaseController {
    Q_OBJECT
public:
    explicit ParticipantsController(RoomComponent *room);
    ~ParticipantsController() override;

    // Opens the general list.
    void openParticipantsList();
    // Closes the general list (its close effect; at its end the flag goes off).
    void closeParticipantsList();
    // Drops every row (the room's clean-up).
    void clearParticipantsList();
    // Lowers that participant's raised hand: only when the roster holds it with the hand up;
    // sends "conference.lowerUserHand" (participant id, own id, false).
    void lowerParticipantHand(const QString &clientId);
    // Moves the participant to another room in the roster and the distribution lists; an id
    // the roster does not hold changes nothing.
    void updateBreakoutOfClient(const QString &clientId, double roomId);

    void handleNotifyCurrentParticipants(const NotifyCurrentParticipantsEvent &event);
    void handleNotifyNewParticipant(const NotifyNewParticipantEvent &event);
    void handleNotifyUserLeave(const NotifyUserLeaveEvent &event);
    void handleNotifyParticipantStatusChanged(const NotifyParticipantStatusChangedEvent &event);
    void handleParticipantHandLowered(const NotifyParticipantHandLoweredEvent &event);

    // The breakout distribution: the id appended to its room's list (a room id from 0 to the
    // number of per-room lists minus 1), else to the main room's list.
    static void addToDistribution(const QString &clientId, double roomId);
    // Every occurrence of the id taken out of the list the room id names, as above.
    static void removeFromDistribution(const QString &clientId, double roomId);

private:
    ParticipantsListWindow *listWindow() const;
    PermissionsOptionsComponent *panel() const;
    void listen();
};

} // namespace vz
