#pragma once

#include "basecontroller.h"
#include "platform/events/eventdispatcher.h"
#include "room/components/popupcomponent.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QQuickItem;

namespace vz {

class BroadcastConfigurationWindow;
class ColumnNavigation;
class Event;
class GiveFloorEvent;
class MainMenuActions;
class SwipeGestureEvent;
class SwipeGestureSource;

// The room's UI controller: the single pop-up slot with its kinds, and the room's layout and
// main menu. Made last of the eight controllers the room controller makes.
//
// The slot holds at most one pop-up. Each kind's opener sets the kind up in a pop-up (title,
// message, buttons, the handlers of "onOk" and "onCancel") and chooses what happens to a
// pop-up already open:
//  - new: a new pop-up is made, set up and opened on the room view (modal);
//  - take over: the open pop-up is set up anew in place (type, darkness and queue stay);
//  - queue: the set-up waits in the open pop-up's queue and runs when it is next closed,
//    reading the room state of that moment;
//  - replace: the open pop-up's queue is dropped, it is closed and forgotten, then new.
// Every set-up first detaches every handler an earlier set-up attached, so a kind that takes
// over never runs the previous kind's action.
class UIController : public BaseController {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    static inline const QString SKINS_URI = QStringLiteral("Vantrelzym.Room.Skins");
    // The block-out darkness of the exit and generic pop-ups; every other kind uses the common
    // BaseWindowStrokeAlpha.
    static constexpr qreal DarkBlockOutAlpha = 0.9;

    explicit UIController(RoomComponent *room);
    ~UIController() override;

    // --- layout and menu ----------------------------------------------------------------------

    // The room's first layout at every entry; also keeps the device awake until the room is
    // left.
    void initializeRoomLayout();
    // After the streaming windows changed: the split widths around the video window.
    void updateStreamsLayout();
    // The chat window full screen at once (a private conversation started).
    void setFocusOnChatWindow();
    // The minimum width of the window named `id` ("chatWindow", "videoWindow",
    // "whiteboardWindow") as the windows stand now.
    qreal getMinWindowWidth(const QString &id, qreal width) const;
    // One navigation step each, as a horizontal swipe makes them.
    void moveWindowColumnsLeft();
    void moveWindowColumnsRight();
    // Opens the main menu when it is closed, closes it when it is open.
    void showMainMenu();
    // Asks the server to start or to stop the recording, one request at a time.
    void toggleRec();

    // --- pop-up kinds -------------------------------------------------------------------------

    // Help: takes over an open pop-up, else new ("HelpPopup").
    void openHelpPopUp(bool actionRequired = false);
    // iOS warning: with an open pop-up, or the help pop-up just opened, it waits in the queue
    // when the pop-up waits for an answer or the help pop-up was opened, else takes over;
    // otherwise new ("HelpPopup").
    void openIosWarningPopup(bool actionRequired = false, bool helpShown = false);
    // Breakout message: as the iOS warning with either flag; new ones wait for an answer
    // ("BreakoutRoomsPopup").
    void openBreakoutRoomsPopUp(bool helpShown = false, bool iosWarningShown = false);
    // Broadcast configuration: as the breakout message; new ones do not wait
    // ("BroadcastConfigPopup"). Every call hides the own video tile at once.
    void openBroadcastConfigWindow(bool helpShown = false, bool iosWarningShown = false);
    // Rights changed: an open rights notice only gets its buttons anew; another open pop-up
    // queues it when it waits for an answer, else it takes over; otherwise new
    // ("PermissionsChangePopup").
    void openPermissionsChangedWindow();
    // Room closed: replaces ("RoomClosed"); its OK reports the leave and ends the room.
    void showRoomClosedMessage();
    // New connection: replaces ("NewConnectionPopup"); OK closes and switches, Cancel closes
    // and keeps the room.
    void askForNewConnection(Handler switchRoom, Handler keepRoom);
    // Generic: replaces ("GenericMessagePopup"); OK shows only with an OK handler, Cancel only
    // with a Cancel handler.
    void genericNotificationPopup(const QString &title, const QString &message,
                                  const QString &okLabel = QStringLiteral(""),
                                  Handler okHandler = {}, bool okWithLoading = false,
                                  const QString &cancelLabel = QStringLiteral(""),
                                  Handler cancelHandler = {}, qreal widthFactor = 0.5);

    void notifyParticipantHandLowered(const QString &teacherFirstName);
    void notifyRecordingStartFailed();
    void notifyRecordingStopFailed();
    void notifyCannotBroadcastAudioAndVideo();

    // Closes the slot's pop-up: the slot empties when the pop-up is finished, and keeps it
    // when a queued set-up now shows. Nothing with an empty slot.
    void closePopup();
    void handleCloseNotification(Event *event = nullptr);
    // Empties the slot for good: the queue is dropped, the pop-up loses its handlers and its
    // content and fades out.
    void cleanPopup();

    // The pop-up in the slot, or none.
    PopUpComponent *notificationsPopup() const { return m_notificationsPopup; }

    ColumnNavigation *columns() const { return m_columns; }
    MainMenuActions *menuActions() const { return m_menuActions; }
    SwipeGestureSource *pointerSource() const { return m_pointer; }

private:
    PopUpComponent *makePopup(qreal blockOutAlpha);
    void openNew(PopUpComponent *popup, const QString &type, bool actionRequired);
    // Closes and forgets an open pop-up with its queue.
    void dropOpenPopup();
    bool slotIsOpen() const;
    bool slotIsWaiting() const;
    // The take-over, queue or new choice of the iOS warning, breakout message and broadcast
    // configuration.
    void openFollowUp(const std::function<void(PopUpComponent *)> &setUp, bool flagged,
                      const QString &type, bool actionRequired, qreal blockOutAlpha);

    void detachHandlers(PopUpComponent *popup);
    void onOk(PopUpComponent *popup, Handler handler);
    void onCancel(PopUpComponent *popup, Handler handler);
    void setTexts(PopUpComponent *popup, const QString &title, const QString &message);
    void setButtons(PopUpComponent *popup, const QString &okLabel, const QString &cancelLabel);

    void setUpHelp(PopUpComponent *popup);
    void setUpIosWarning(PopUpComponent *popup);
    void setUpBreakoutMessage(PopUpComponent *popup);
    void setUpBroadcastConfig(PopUpComponent *popup);
    // The broadcast configuration screen, made at the first opening and kept.
    BroadcastConfigurationWindow *broadcastConfigurationWindow();
    void setUpPermissionsChanged(PopUpComponent *popup);
    void setUpPermissionsButtons(PopUpComponent *popup);
    void breakoutAnswer();
    void notice(const QString &title, const QString &message);

    static bool isBroadcasting();

    // The exit confirmation, which only the main menu's exit entry opens: replaces.
    void openExitRoomPopUp();
    void setUpExitRoom(PopUpComponent *popup);
    // The swipe handler of the columns and the edge strips; the vertical part on the room.
    void columnsSwipeHandler(SwipeGestureEvent &event);
    void listenToRoom();
    void giveFloor(const GiveFloorEvent &event);
    // The own video tile is hidden while a broadcast configuration shows or waits in the
    // queue; whenever the slot changes, it shows again once neither holds.
    void hideOwnTileForConfig();
    void showOwnTileUnlessConfigPending();

    ColumnNavigation *m_columns = nullptr;
    SwipeGestureSource *m_pointer = nullptr;
    MainMenuActions *m_menuActions = nullptr;

    QPointer<PopUpComponent> m_notificationsPopup;
    // The handlers attached to the slot's pop-up, so a new set-up can detach them all.
    QPointer<PopUpComponent> m_handlersOn;
    std::vector<ListenerId> m_handlers;
    Handler m_callbackOnConnectToNewRoom;
    Handler m_callbackOnMantainThisRoom;
    bool m_configShowing = false;
    QPointer<BroadcastConfigurationWindow> m_broadcastConfiguration;
    int m_configQueued = 0;
    QPointer<QQuickItem> m_tileHiddenForConfig;
};

} // namespace vz
