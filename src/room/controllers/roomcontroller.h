#pragma once

#include "basecontroller.h"
#include "devicefacts.h"
#include "platform/events/eventdispatcher.h"
#include "platform/time/scheduler.h"

#include <QString>

#include <memory>

namespace vz {

class AppStorageManager;
class CallFailedEvent;
class ConnectionExceptionEvent;
class ConnectionParameters;
class FloorGivenEvent;
class GiveFloorDeniedEvent;
class GUIDataEvent;
class NotifyParticipantHandLoweredEvent;
class SetCurrentParticipantEvent;

// The room controller: made by the room view once its parts exist, it makes the other room
// controllers, in the order streaming, whiteboard, breakout rooms, polls, chat, documents,
// participants, room UI, and stores each in its field of the room view; it subscribes to the
// gateway events after them, so a controller that hears the same event handles it first.
//
// It drives the room from a join request to the moment the user is inside it (connect, the
// entry request, the current user and the branding, the entry pop-ups), reacts to the
// server's notices in the room (floor, recording, hand lowered, refused publish), and takes
// the room out again by every way there is (exit, a teacher's close, the server's close, a
// switch to another room, each failure of the connection), each ending in one clean-up with
// its report to the shell.
//
// Every join switches the gateway's retries back on before it connects, and a join that
// arrives while an attempt is under way drops that attempt first, so nothing of an earlier
// room reaches the next one.
class RoomController : public BaseController {
    Q_OBJECT
public:
    // The wait for the server's answer to a teacher's close request; without an answer the
    // room ends as if it had closed.
    static constexpr qint64 CloseRoomAnswerTimeoutMs = 10000;
    // The recording notices' delays: the menu toggle, and the border flash.
    static constexpr qint64 RecordingMenuToggleMs = 300;
    static constexpr qint64 RecordingBorderFlashMs = 600;

    explicit RoomController(RoomComponent *room);
    ~RoomController() override;

    // --- joining ------------------------------------------------------------------------------

    // Joins from a launch link; the scheme's length tells where the query begins.
    void startRoomByURL(const QString &link, const QString &urlScheme);
    // The parameters a launch link carries, or none when its query cannot be decoded.
    static std::shared_ptr<ConnectionParameters>
    setConnectionArgumentsByURL(const QString &link, const QString &urlScheme);
    // Joins with ready parameters.
    void startRoomByConnectionParameters(std::shared_ptr<ConnectionParameters> parameters);
    // Connects with the held parameters.
    void connect();
    // The answer "keep this room" to the new-connection question.
    void handleKeepCurrentConnection();

    // The entry pop-ups, each opened when its rule says so; true when it was opened.
    bool showHelpPopupOnConnect();
    bool showIosWarningPopupOnConnect(bool helpShown);
    void showBroadcastConfigPopupOnConnect(bool helpShown, bool iosWarningShown);
    void showBreakoutRoomsPopupOnConnect(bool helpShown, bool iosWarningShown);

    // The entry pop-ups' check boxes, stored at once.
    void SetShowHelpPopupOnConnect(bool show);
    void SetDontShowIosWarningOnConnect(bool dontShow);

    // --- leaving ------------------------------------------------------------------------------

    // The exit pop-up's OK, after "leavingRoom".
    void exitRoom();
    // The room-closed pop-up's OK, after "leavingRoom"; the answer to this user's close.
    void roomClosed();
    // The new-connection pop-up's OK, after the pop-up closed.
    void handleChangeConnection();
    void closeRoomConnection();
    // Closes the media-server connection at once, through the gateway's close, which raises
    // nothing; the retry flag and the room stay as they are.
    void forceCloseRoomConnection();
    // The gateway's retry request.
    void prepareRoomForReconnectionAndReconnect();

    // The after-meeting address of the room's branding, with the user's token; none without
    // branding, "" when the branding has none or it is not a web address.
    static QString afterMeetingURL();

    // What the platform says about the device; tests give their own.
    const DeviceFacts &deviceFacts() const { return m_deviceFacts; }
    void setDeviceFacts(const DeviceFacts &facts);

private:
    void subscribe();
    void prepareNewJoin();
    // The clean-up every way out ends with. It cancels this room's timers and pop-ups; only
    // the exit that sent a close request keeps that request and its wait.
    void cleanRoom(bool keepCloseRequest = false);
    void cancelRoomTimers();
    void cancelCloseWait();

    void onConnectionSuccess();
    void onRoomEntered();
    void onGuiData(const GUIDataEvent &event);
    void onCurrentParticipant(const SetCurrentParticipantEvent &event);
    void onConnectionException(const ConnectionExceptionEvent &event);
    void onConnectionFailed();
    void onConnectionClosed();
    void onRoomClosed();
    void onCallFailed(const CallFailedEvent &event);
    void onFloorGiven(const FloorGivenEvent &event);
    void onGiveFloorDenied(const GiveFloorDeniedEvent &event);
    void onRecordingStarted();
    void onRecordingStartFailed();
    void onRecordingStoped();
    void onRecordingStopFailed();
    void onShowRecordingDot();
    void onHandLowered(const NotifyParticipantHandLoweredEvent &event);
    void onStreamPublishDenied();

    void stopBroadcasting();
    void closeMenuAfterRecordingAction();

    AppStorageManager &appStorageManager;
    DeviceFacts m_deviceFacts;
    // Counts rooms: a question or a timer of an earlier room does nothing in a later one.
    quint64 m_roomSerial = 0;
    TaskId m_menuToggle = 0;
    TaskId m_borderFlash = 0;
    TaskId m_closeWait = 0;
    ListenerId m_recordingDotListener = 0;
};

} // namespace vz
