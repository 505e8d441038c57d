#pragma once

#include "joinanswer.h"
#include "joinrequest.h"
#include "joinwebservice.h"
#include "platform/i18n/texts.h"
#include "platform/time/scheduler.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace vz {

class ConnectionParameters;
class JoinLayouts;
class JoinRoom;
class JoinScreens;
class JoinTexts;

// The join flow, from a typed link (or a launch link without a display name)
// to the connection parameters of a room: the link request and its answer,
// the name and access-code form, the request by event id, the
// room-not-available screen with Retry, the logo wait and the locale switch on
// every answer. It holds the rules; the views, the layout switching, the text
// bundle, the room and the web service are given to it.
//
// The operations keep the names of the shell's integration controller
// (validateJoinRoomURL, confirmJoinRoomParams, setRoomParams) and of its UI
// controller (showInvalidLink, showConnectionUrlForm, hideErrorMessages,
// buildRoomAccessError, buildNameAndTokenForm, showNameAndTokenError,
// showRoomDetails, setLogoAndWait, setWallpaper), so both controllers can
// forward to it.
class JoinFlow : public QObject {
    Q_OBJECT
public:
    // Text keys of the bundle "global".
    static inline const QString KEY_INVALID_URL = textKey("message.error.invalidUrl");
    static inline const QString KEY_GENERIC_PROBLEM = textKey("message.error.genericProblem");
    static inline const QString KEY_CONNECTION_FAILED = textKey("message.error.conectionFailed");
    static inline const QString KEY_INVALID_DISPLAY_NAME =
        textKey("message.error.invalidDisplayName");
    static inline const QString KEY_EMPTY_SECURITY_TOKEN =
        textKey("message.error.emptySecurityToken");
    static inline const QString KEY_INVALID_SECURITY_TOKEN =
        textKey("message.error.invalidSecurityToken");
    static inline const QString KEY_SUBSCRIPTION_EXPIRED =
        textKey("message.error.subscriptionExpired");
    static inline const QString KEY_MEETING_FINISHED = textKey("message.error.meetingFinished");
    static inline const QString KEY_MEETING_CANCELED = textKey("message.error.meetingCanceled");
    static inline const QString KEY_MEETING_NOT_STARTED =
        textKey("message.error.meetingNotStarted");
    static inline const QString KEY_SEARCHING = textKey("searching.message");
    static inline const QString KEY_BUTTON_CONNECT = textKey("button.connect");
    static inline const QString KEY_BUTTON_JOIN = textKey("button.join");
    static inline const QString KEY_BUTTON_JOINING = textKey("button.joining");
    static inline const QString KEY_BUTTON_RETRY = textKey("button.retry");
    static inline const QString KEY_BUTTON_RETRYING = textKey("button.retrying");

    JoinFlow(JoinScreens &screens, JoinLayouts &layouts, JoinTexts &texts, JoinRoom &room,
             JoinWebService &service, QObject *parent = nullptr);
    ~JoinFlow() override;

    // The Connect step: the link form's Connect button or its enter key.
    void connectStep();

    // Sends the link request; its answer builds the name form or the
    // room-not-available screen.
    void validateJoinRoomURL(const QString &link);
    // Keeps the name and code, asks by event id; the answer starts the room or
    // shows an error on the name form.
    void confirmJoinRoomParams(const QString &displayName, const QString &participantCode);
    // A launch link without a display name: asks by event id and handles the
    // answer as a link answer.
    void setRoomParams(const QString &eventKey, const QString &token);

    // The link form with an error (a missing or empty message shows the
    // connection-failed text); the form is ready again and the name form reset.
    void showInvalidLink(const QString &message);
    // The link form, empty and ready, without an error.
    void showConnectionUrlForm();
    // Hides the link form's and the name form's error boxes (called by the
    // layout controller's setLayout).
    void hideErrorMessages();
    void buildRoomAccessError(const QString &message, bool retry = false, bool cancelled = false,
                              bool finished = false, bool expired = false);
    void buildNameAndTokenForm(bool askAccessCode);
    void showNameAndTokenError(const QString &message);
    void showRoomDetails(const QVariantMap &details);
    void setLogoAndWait(const QString &address);
    void setWallpaper(const QString &address);

    // Input from the views.
    void nameFormOk();
    void nameFormCancel();
    void roomNotAvailableOk();
    void roomNotAvailableCancel();
    // The custom logo image finished loading.
    void customLogoLoaded();
    // The name form reset (ResetWindow) and taking input again: the room's entry report.
    void resetNameForm();

    // State, for the views' adapters and for tests.
    bool isSearching() const { return m_searching; }
    bool isNameFormBlocked() const { return m_nameFormBlocked; }
    bool isRoomNotAvailableBlocked() const { return m_roomNotAvailableBlocked; }
    bool asksAccessCode() const { return m_nameOk == NameOk::NameAndCode; }
    bool offersRetry() const { return m_retryAttached; }
    // The request whose answer built the current join screen.
    const JoinRequest &screenRequest() const { return m_screenRequest; }

    // The details record of a link answer.
    static QVariantMap roomDetails(const JoinAnswer &answer);
    // The parameters of a room from a by-event-id answer and the display name
    // as the user typed it.
    static ConnectionParameters connectionParameters(const JoinAnswer &answer,
                                                     const QString &displayName);

private:
    enum class NameOk { None, NameOnly, NameAndCode };

    QString text(const QString &key) const;
    void switchLocale(const QString &language);
    void showConnectingLook();
    void sendLinkRequest(const JoinRequest &request);
    void retry();
    void validateJoinRoomURLRequestComplete(const JoinWebService::Result &result);
    void confirmJoinRoomParamsRequestComplete(const JoinWebService::Result &result);
    void hideConnectionError();
    void hideNameFormError();
    void setNameFormBlocked(bool blocked);
    void back();

    JoinScreens &m_screens;
    JoinLayouts &m_layouts;
    JoinTexts &m_texts;
    JoinRoom &m_room;
    JoinWebService &m_service;

    bool m_searching = false;
    bool m_connectionErrorShown = false;
    bool m_nameErrorShown = false;
    bool m_nameFormBlocked = false;
    bool m_roomNotAvailableBlocked = false;
    NameOk m_nameOk = NameOk::None;
    bool m_nameBackAttached = false;
    bool m_retryAttached = false;
    bool m_roomNotAvailableBackAttached = false;
    JoinRequest m_screenRequest;
    bool m_logoSubscribed = false;
    TaskId m_logoWait = 0;
};

} // namespace vz
