#include "appcontroller.h"

#include "gateway/gateways/connectionparameters.h"
#include "integrationcontroller.h"
#include "layoutcontroller.h"
#include "platform/i18n/texts.h"
#include "room/events/changewallpaperevent.h"
#include "room/events/displaynamemissingevent.h"
#include "room/events/exitroomdueerrorevent.h"
#include "room/events/roomevent.h"
#include "room/events/successexitroomevent.h"
#include "shell/app/main.h"
#include "shell/app/shellroom.h"
#include "shell/context/appcontext.h"
#include "shell/join/localechain.h"
#include "shell/join/webaddress.h"
#include "uicontroller.h"

#include <QLocale>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAppController, "vz.shell.app")

namespace vz::shell {

AppController::AppController(Main *main) : BaseController(main)
{
    ShellRoom *room = main->room();
    if (!room) {
        qCWarning(lcAppController) << "no room view: the room's reports go unheard";
        return;
    }
    EventDispatcher &events = room->roomEvents();
    auto listen = [this, &events](const QString &type, void (AppController::*handler)(Event &)) {
        events.addEventListener(type, this, [this, handler](Event &e) { (this->*handler)(e); });
    };
    listen(RoomEvent::EVENT_CONNECTINGTOROOM, &AppController::onConnectingToRoom);
    listen(RoomEvent::EVENT_SUCCESSENTERROOM, &AppController::onSuccessEnterRoom);
    listen(RoomEvent::EVENT_CHANGEWALLPAPER, &AppController::onChangeWallpaper);
    listen(RoomEvent::EVENT_SUCCESSEXITROOM, &AppController::onSuccessExitRoom);
    listen(RoomEvent::EVENT_EXITROOMDUEERROR, &AppController::onExitRoomDueError);
    listen(RoomEvent::EVENT_CANTCONNECTTOROOM, &AppController::onCantConnectToRoom);
    listen(RoomEvent::EVENT_DISPLAYNAMEMISSING, &AppController::onDisplayNameMissing);
    listen(RoomEvent::EVENT_CONNECTIONPARAMETERSERROR, &AppController::onConnectionParametersError);
}

AppController::~AppController() = default;

// --- start ---------------------------------------------------------------------------------

void AppController::StartApp(Main *main, const QString &launchLink)
{
    InitControllers(main);
    SetDefaultLanguage();
    if (!launchLink.isEmpty() && main->room()) {
        main->room()->startRoomByURL(launchLink, AppContext::AppURLScheme);
        return;
    }
    main->layoutController->setLayout(JoinLayouts::LAYOUT_CONNECTIONURLFORM);
}

void AppController::InitControllers(Main *main)
{
    main->appController = new AppController(main);
    main->uiController = new UIController(main);
    main->layoutController = new LayoutController(main);
    main->integrationController = new IntegrationController(main);
}

QString AppController::localeForDeviceLanguage(const QString &languageCode)
{
    const QString language = languageCode.split(QLatin1Char('_')).constFirst();
    return Texts::defaultLocaleForLanguage(language);
}

QString AppController::deviceLanguageCode()
{
    return QLocale::system().name();
}

void AppController::SetDefaultLanguage()
{
    const QString locale = localeForDeviceLanguage(deviceLanguageCode());
    // The one locale of the device, then en_US for any key that locale lacks.
    QStringList chain{locale};
    if (locale != LocaleChain::FALLBACK_LOCALE)
        chain << LocaleChain::FALLBACK_LOCALE;
    Texts::Instance()->setLocaleChain(chain);
}

QString AppController::text(const QString &key) const
{
    return Texts::Instance()->text(key).value_or(QString());
}

// --- the room's reports ---------------------------------------------------------------------

void AppController::onConnectingToRoom(Event &)
{
    main->layoutController->setLayout(JoinLayouts::LAYOUT_CONNECTING);
}

void AppController::onSuccessEnterRoom(Event &)
{
    main->uiController->resetJoinNameForm();
    main->layoutController->setLayout(JoinLayouts::LAYOUT_ROOM);
}

void AppController::onChangeWallpaper(Event &event)
{
    const auto *e = dynamic_cast<ChangeWallpaperEvent *>(&event);
    main->setWallpaper(e ? e->WallpaperURL() : QString());
}

void AppController::onSuccessExitRoom(Event &event)
{
    const auto *e = dynamic_cast<SuccessExitRoomEvent *>(&event);
    const QString address = e ? e->SurveyURL() : QString();
    if (!address.isEmpty()) {
        // The address carries the user's token: it is checked, opened and never logged.
        if (WebAddress::isHttp(address))
            Main::openInBrowser(QUrl(address));
        else
            qCWarning(lcAppController) << "the after-meeting address is not http(s); not opened";
    }
    main->uiController->showConnectionUrlForm();
}

void AppController::onExitRoomDueError(Event &event)
{
    const auto *e = dynamic_cast<ExitRoomDueErrorEvent *>(&event);
    main->uiController->showInvalidLink(e ? e->Message() : QString());
}

void AppController::onCantConnectToRoom(Event &)
{
    main->uiController->showInvalidLink(text(textKey("message.error.conectionFailed")));
}

void AppController::onDisplayNameMissing(Event &event)
{
    const auto *e = dynamic_cast<DisplayNameMissingEvent *>(&event);
    if (!e || !e->ConnectionParams()) {
        main->uiController->showInvalidLink(text(textKey("message.error.connectionParamsError")));
        return;
    }
    const ConnectionParameters &params = *e->ConnectionParams();
    main->integrationController->setRoomParams(params.Event(), params.Token());
}

void AppController::onConnectionParametersError(Event &)
{
    main->uiController->showInvalidLink(text(textKey("message.error.connectionParamsError")));
}

} // namespace vz::shell
