#pragma once

#include "basecontroller.h"

#include <QString>

namespace vz {
class Event;
}

namespace vz::shell {

// Starts the shell, sets the default language and turns every report of the room view into
// a layout and a message:
//
//   "connectingToRoom"               -> the connecting screen
//   "successEnterRoom"               -> the name form reset, then the room layout
//   "changeWallpaper"                -> Main::setWallpaper with the event's address
//   "successExitRoom"                -> the after-meeting address (http or https only) opened
//                                       in the system browser, then the link form
//   "exitRoomDueError"               -> the link form with the event's message
//   "cantConnectToRoom"              -> the link form with "message.error.conectionFailed"
//   "displayNameMissing"             -> the join web service asked by event id and token
//   "connectionParametersErrorEvent" -> the link form with "message.error.connectionParamsError"
//
// "leavingRoom" is not heard.
class AppController : public BaseController {
    Q_OBJECT
public:
    // Subscribes to the room view's events.
    explicit AppController(Main *main);
    ~AppController() override;

    // Called once by the application object when it is complete, with the launch link it
    // stored (or none): makes the controllers, sets the default language, then starts the
    // room from the link or shows the link form.
    static void StartApp(Main *main, const QString &launchLink);
    // Makes the four shell controllers, in the order app, UI, layout, integration.
    static void InitControllers(Main *main);

    // The locale for the device's language code as the runtime reports it ("es_MX" gives
    // es_AR, "pt_BR" pt_PT, anything else en_US; "pt-BR" is one piece and gives en_US).
    static QString localeForDeviceLanguage(const QString &languageCode);
    // The device's language code (QLocale's name of the system locale).
    static QString deviceLanguageCode();

private:
    static void SetDefaultLanguage();
    QString text(const QString &key) const;

    void onConnectingToRoom(Event &event);
    void onSuccessEnterRoom(Event &event);
    void onChangeWallpaper(Event &event);
    void onSuccessExitRoom(Event &event);
    void onExitRoomDueError(Event &event);
    void onCantConnectToRoom(Event &event);
    void onDisplayNameMissing(Event &event);
    void onConnectionParametersError(Event &event);
};

} // namespace vz::shell
