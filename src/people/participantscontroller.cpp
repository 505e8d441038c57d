/*
 * Keeps the roster in RoomContext in step with the gateway's participant notices and passes each
 * change on to the list window; a leave also goes to the permission panel. Roster entries are
 * shared pointers: a handler that changes fields edits the entry in place, while one that adds or
 * drops a participant edits a copy of the map and puts it back with setCurrentUsers(). RoomContext
 * is updated before the window is told. The distribution lists follow an entry's room id, so an id
 * has to be taken out under the old room before the entry gets the new one. List window and panel
 * may be absent, so each use tests for them.
 */
#include "participantscontroller.h"

#include "chat/notifycreatenewprivatechatevent.h"
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/userdto.h"
#include "gateway/events/notifycurrentparticipantsevent.h"
#include "gateway/events/notifynewparticipantevent.h"
#include "gateway/events/notifyparticipanthandloweredevent.h"
#include "gateway/events/notifyparticipantstatuschangedevent.h"
#include "gateway/events/notifyuserleaveevent.h"
#include "gateway/gateways/streaminggateway.h"
#include "gateway/gateways/zymgateway.h"
#include "notifyhidepermitionssettingsevent.h"
#include "notifyhidepermitionswithparticipantslistevent.h"
#include "notifyuserselectedevent.h"
#include "participantslistwindow.h"
#include "permissionsoptionscomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"

namespace vz {

namespace {

// The breakout room a room id names: its position among the per-room lists, or -1 for the
// main room (any other id, the main room's own included).
int breakoutIndex(double roomId)
{
    const int count = static_cast<int>(RoomContext::BreakoutRoomsClientsDistribution().size());
    // Written as a negated range test so that a NaN id, which fails every comparison, also ends at
    // -1 and never reaches the cast below.
    if (!(roomId >= 0 && roomId < count))
        return -1;
    const int index = static_cast<int>(roomId);
    // Only whole ids name a room. With three lists, 2 gives index 2, 1.5 is cut to 1 and no longer
    // equals the id, so it gives -1, and 3 has already failed the range test.
    return index == roomId ? index : -1;
}

// The roster's entry of the participant a notice names; none for a notice without one or an
// id the roster does not hold.
std::shared_ptr<ParticipantUserDTO> rosterEntryOf(const std::shared_ptr<ParticipantUserDTO> &notice)
{
    // Both failures come back as a null pointer, so a handler needs a single test. The result is
    // the roster's own object, and setting a field on it changes the roster.
    return notice ? RoomContext::CurrentUsers().value(notice->ClientId()) : nullptr;
}

} // namespace

ParticipantsController::ParticipantsController(RoomComponent *room) : BaseController(room)
{
    // The only call of listen(), so each subscription is made once for the controller's lifetime.
    listen();
}

ParticipantsController::~ParticipantsController() = default;

ParticipantsListWindow *ParticipantsController::listWindow() const
{
    // The cast gives null for a missing window as well as for an item of another type, so callers
    // test the result before using it. Nothing is cached: the room is asked again on every call.
    return qobject_cast<ParticipantsListWindow *>(room->participantsListWindow());
}

PermissionsOptionsComponent *ParticipantsController::panel() const
{
    // Null under the same conditions as listWindow().
    return qobject_cast<PermissionsOptionsComponent *>(room->permissionSettings());
}

void ParticipantsController::listen()
{
    ZymGateway &gateway = ZymProxy();
    gateway.on<NotifyCurrentParticipantsEvent>(
        NotifyCurrentParticipantsEvent::EVENT_NOTIFYCURRENTPARTICIPANTS, this,
        [this](NotifyCurrentParticipantsEvent &e) { handleNotifyCurrentParticipants(e); });
    gateway.on<NotifyNewParticipantEvent>(
        NotifyNewParticipantEvent::EVENT_NOTIFYNEWPARTICIPANT, this,
        [this](NotifyNewParticipantEvent &e) { handleNotifyNewParticipant(e); });
    gateway.on<NotifyUserLeaveEvent>(NotifyUserLeaveEvent::EVENT_NOTIFYUSERLEAVE, this,
                                     [this](NotifyUserLeaveEvent &e) { handleNotifyUserLeave(e); });
    gateway.on<NotifyParticipantStatusChangedEvent>(
        NotifyParticipantStatusChangedEvent::EVENT_NOTIFYPARTICIPANTSTATUSCHANGED, this,
        [this](NotifyParticipantStatusChangedEvent &e) {
            handleNotifyParticipantStatusChanged(e);
        });
    gateway.on<NotifyParticipantHandLoweredEvent>(
        NotifyParticipantHandLoweredEvent::EVENT_NOTIFYPARTICIPANTHANDLOWERED, this,
        [this](NotifyParticipantHandLoweredEvent &e) { handleParticipantHandLowered(e); });

    // The chat and list windows are subscribed to only if the room already has them at this point.
    // A window made later would get none of these handlers, because listen() does not run again.
    if (BaseLayoutWindow *chat = room->chatWindow()) {
        chat->addEventListener(NotifyCreateNewPrivateChatEvent::EVENT_NOTIFYCREATENEWPRIVATECHAT,
                               this, [this](Event &e) {
                                   // Comes before the window lookup, so the event is stopped even
                                   // when there is no list to open the selection in.
                                   e.stopImmediatePropagation();
                                   if (ParticipantsListWindow *list = listWindow())
                                       list->initPrivateChatParticipantSelectionList();
                               });
    }
    if (ParticipantsListWindow *list = listWindow()) {
        list->on<NotifyUserSelectedEvent>(NotifyUserSelectedEvent::EVENT_NOTIFYUSERSELECTED, this,
                                          [this](NotifyUserSelectedEvent &e) {
                                              // The panel is looked up when the event arrives, not
                                              // when the handler is installed, so it may be
                                              // created after this controller.
                                              if (PermissionsOptionsComponent *options = panel()) {
                                                  options->initializeOptions(e.UserSelected());
                                                  options->showPermissions(room->screenWidth());
                                              }
                                          });
        list->addEventListener(NotifyHidePermitionsSettingsEvent::EVENT_NOTIFYPERMITIONSSETTINGS,
                               this, [this](Event &) {
                                   if (PermissionsOptionsComponent *options = panel())
                                       options->hidePermissions();
                               });
        list->addEventListener(NotifyHidePermitionsWithParticipantsListEvent::
                                   EVENT_NOTIFYPERMITIONSWITHPARTICIPANTSLIST,
                               this, [this](Event &) {
                                   if (PermissionsOptionsComponent *options = panel())
                                       options->hidePermissionsWithParticipantsList();
                               });
    }
}

// --- what the frame calls -------------------------------------------------------------------

void ParticipantsController::openParticipantsList()
{
    // The window sets the flag itself as part of opening. Without a window the flag is set here,
    // so the shared state still says that the list is open.
    if (ParticipantsListWindow *list = listWindow())
        list->initParticipantsList();
    else
        RoomContext::setShowingParticipantsList(true);
}

void ParticipantsController::closeParticipantsList()
{
    // With a window the flag stays on until the closing effect has ended; without one there is no
    // effect to wait for and it goes off at once.
    if (ParticipantsListWindow *list = listWindow())
        list->closeParticipantsList();
    else
        RoomContext::setShowingParticipantsList(false);
}

void ParticipantsController::clearParticipantsList()
{
    ParticipantsListWindow *list = listWindow();
    if (!list)
        return;
    // A partner selection still waiting to show would open over the next room.
    if (list->isPrivateChatListPending())
        list->closePrivateChatParticipantSelectionList();
    // Empties only the window: its rows, its selection and the remembered pick. The roster in
    // RoomContext stays as it is.
    list->clearList();
}

// --- hands and rooms ------------------------------------------------------------------------

void ParticipantsController::lowerParticipantHand(const QString &clientId)
{
    const auto participant = RoomContext::CurrentUsers().value(clientId);
    if (!participant || !participant->IsRaisingHand())
        return;
    // The entry is changed before the request goes out, so a second call for the same hand stops
    // at the test above and sends nothing.
    participant->setIsRaisingHand(false);
    if (ParticipantsListWindow *list = listWindow())
        list->updateParticipant(*participant);
    const auto &user = RoomContext::CurrentUser();
    // Without a current user the own id is sent as an empty string.
    StreamingProxy().notifyLowerUserHand(clientId, user ? user->ClientId() : QString(), false);
}

void ParticipantsController::updateBreakoutOfClient(const QString &clientId, double roomId)
{
    const auto participant = RoomContext::CurrentUsers().value(clientId);
    if (!participant)
        return;
    // The entry still holds the old room id here, and that id picks the list to clean. If
    // setRoomId() ran first, the client id would be searched for in the new room's list and stay
    // behind in the old one. Moving from room 0 to room 2 takes the id out of list 0, appends it
    // to list 2 and then sets the entry to 2.
    removeFromDistribution(clientId, participant->RoomId());
    addToDistribution(clientId, roomId);
    participant->setRoomId(roomId);
    // The current user is held apart from the roster, so an own move has to be written there too.
    // The list window takes the viewer's room for its breakout filter from that object.
    const auto &user = RoomContext::CurrentUser();
    if (user && !clientId.isEmpty() && user->ClientId() == clientId)
        user->setRoomId(roomId);
}

void ParticipantsController::addToDistribution(const QString &clientId, double roomId)
{
    // Any id that names no breakout room, such as -1, files the client under the main room.
    const int index = breakoutIndex(roomId);
    if (index >= 0) {
        // The lists are changed as a copy and handed back whole, so the change passes through the
        // context's setter.
        RoomContext::ClientIdLists lists = RoomContext::BreakoutRoomsClientsDistribution();
        lists[index].append(clientId);
        RoomContext::setBreakoutRoomsClientsDistribution(lists);
    } else {
        RoomContext::setMainRoomClientsDistribution(RoomContext::MainRoomClientsDistribution() +
                                                    QStringList{clientId});
    }
}

void ParticipantsController::removeFromDistribution(const QString &clientId, double roomId)
{
    // The room id has to be the one the client was filed under. With another id a different list
    // is searched, and the client stays where it is.
    const int index = breakoutIndex(roomId);
    if (index >= 0) {
        RoomContext::ClientIdLists lists = RoomContext::BreakoutRoomsClientsDistribution();
        lists[index].removeAll(clientId);
        RoomContext::setBreakoutRoomsClientsDistribution(lists);
    } else {
        QStringList main = RoomContext::MainRoomClientsDistribution();
        main.removeAll(clientId);
        RoomContext::setMainRoomClientsDistribution(main);
    }
}

// --- roster notices -------------------------------------------------------------------------

void ParticipantsController::handleNotifyCurrentParticipants(
    const NotifyCurrentParticipantsEvent &event)
{
    // Starts from an empty map that then replaces the whole roster, so participants the notice
    // does not name drop out. Null entries are skipped.
    RoomContext::ParticipantMap roster;
    for (const auto &participant : event.Users()) {
        if (participant)
            roster.insert(participant->ClientId(), participant);
    }
    RoomContext::setCurrentUsers(roster);
    // The window reads CurrentUsers itself to build its rows, so the new roster has to be in place
    // before this call.
    if (ParticipantsListWindow *list = listWindow())
        list->updateParticipantsList();
}

void ParticipantsController::handleNotifyNewParticipant(const NotifyNewParticipantEvent &event)
{
    const auto &participant = event.User();
    if (!participant)
        return;
    RoomContext::ParticipantMap roster = RoomContext::CurrentUsers();
    // The roster takes the notice's own object, and later status and hand notices are written into
    // that object.
    roster.insert(participant->ClientId(), participant);
    RoomContext::setCurrentUsers(roster);
    // Distribution lists are kept up only while breakout rooms are active; the room id the
    // participant arrives with decides the list.
    if (RoomContext::BreakoutRoomsActive())
        addToDistribution(participant->ClientId(), participant->RoomId());
    if (ParticipantsListWindow *list = listWindow())
        list->addParticipant(*participant);
}

void ParticipantsController::handleNotifyUserLeave(const NotifyUserLeaveEvent &event)
{
    const QString &clientId = event.ClientId();
    // A notice without a client id names nobody.
    if (clientId.isEmpty())
        return;
    RoomContext::ParticipantMap roster = RoomContext::CurrentUsers();
    if (const auto participant = roster.value(clientId)) {
        // The entry's room id tells which distribution list holds the client, so it is read before
        // the entry leaves the roster.
        if (RoomContext::BreakoutRoomsActive())
            removeFromDistribution(clientId, participant->RoomId());
        roster.remove(clientId);
        RoomContext::setCurrentUsers(roster);
    }
    // Outside the roster test on purpose of reach: a row or an open panel for this id goes even
    // when the roster no longer holds it.
    if (ParticipantsListWindow *list = listWindow())
        list->removeParticipant(clientId);
    if (PermissionsOptionsComponent *options = panel())
        options->hidePermissionsOfClient(clientId);
}

void ParticipantsController::handleNotifyParticipantStatusChanged(
    const NotifyParticipantStatusChangedEvent &event)
{
    const auto &notice = event.User();
    const auto participant = rosterEntryOf(notice);
    if (!participant)
        return;
    // Only the four permissions and the raised hand are copied into the entry. Its other fields,
    // the room id among them, keep the roster's values.
    participant->setIsAllowedToBroadcastAudio(notice->IsAllowedToBroadcastAudio());
    participant->setIsAllowedToBroadcastAudioAndVideo(notice->IsAllowedToBroadcastAudioAndVideo());
    participant->setIsAllowedToPublicChat(notice->IsAllowedToPublicChat());
    participant->setIsAllowedToWriteInWhiteboard(notice->IsAllowedToWriteInWhiteboard());
    participant->setIsRaisingHand(notice->IsRaisingHand());
    if (ParticipantsListWindow *list = listWindow())
        list->updateParticipant(*notice);
}

void ParticipantsController::handleParticipantHandLowered(
    const NotifyParticipantHandLoweredEvent &event)
{
    // The notice only serves to name the participant; the row below is rebuilt from the roster's
    // entry.
    const auto participant = rosterEntryOf(event.User());
    if (!participant)
        return;
    participant->setIsRaisingHand(false);
    // If the row already shows the hand down and nothing else differs, as it can after
    // lowerParticipantHand(), the model finds an equal record and announces no change.
    if (ParticipantsListWindow *list = listWindow())
        list->updateParticipant(*participant);
}

} // namespace vz
