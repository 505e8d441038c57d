#include "main.h"

#include "launcharguments.h"
#include "platform/events/eventdispatcher.h"
#include "platform/time/timer.h"
#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"
#include "platform/ui/viewfactory.h"
#include "shell/commons/basebuttoncontrol.h"
#include "shell/commons/commonuistyles.h"
#include "shell/components/errorwindowcontrol.h"
#include "shell/components/privacypolicywindow.h"
#include "shell/components/roomdescriptioncomponent.h"
#include "shell/components/warningwindowcontrol.h"
#include "shell/context/appcontext.h"
#include "shell/controllers/appcontroller.h"
#include "shell/controllers/integrationcontroller.h"
#include "shell/controllers/layoutcontroller.h"
#include "shell/controllers/uicontroller.h"
#include "shell/join/networkjointransport.h"
#include "shell/join/webaddress.h"
#include "shell/properties/deviceclassifier.h"
#include "shell/properties/deviceproperties.h"
#include "shellroom.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

Q_LOGGING_CATEGORY(lcMain, "vz.shell.main")

namespace vz {

namespace {

// The skins of the join screens and message boxes.
const QString kShellSkins = QStringLiteral("Vantrelzym.Shell.Skins");

Main::RoomMaker &roomMaker()
{
    static Main::RoomMaker maker;
    return maker;
}

Main::BrowserOpener &browserOpener()
{
    static Main::BrowserOpener opener = [](const QUrl &address) {
        QDesktopServices::openUrl(address);
    };
    return opener;
}

// Stands in when the program made no room view: the shell still runs, and every join ends
// where it began.
class DetachedRoom : public ShellRoom, public EventDispatcher {
public:
    EventDispatcher &roomEvents() override { return *this; }
    void startRoomByURL(const QString &, const QString &) override { missing(); }
    void startRoomByConnectionParameters(const ConnectionParameters &) override { missing(); }
    void setDeviceProperties(DeviceProperties *) override {}
    void setLogo(const QString &) override {}
    void setScreenSize(qreal, qreal) override {}

private:
    static void missing() { qCWarning(lcMain) << "no room view: the join goes nowhere"; }
};

} // namespace

Main::Main(QQuickItem *parent) : UiItem(parent)
{
    connect(AppContext::Instance(), &AppContext::CurrentLayoutChanged, this,
            &Main::currentLayoutChanged);
    // The platform shows no splash of its own here: ours stays for its minimum time.
    Timer::callLater(SPLASH_MINIMUM_MS, this, [this] {
        m_splashMinimumPassed = true;
        hideSplashWhenDue();
    });
}

Main::~Main()
{
    // The controllers hold references into the room and the transport.
    delete integrationController;
    integrationController = nullptr;
    delete layoutController;
    layoutController = nullptr;
    delete uiController;
    uiController = nullptr;
    delete appController;
    appController = nullptr;
}

void Main::setRoomMaker(RoomMaker maker)
{
    roomMaker() = std::move(maker);
}

void Main::setBrowserOpener(BrowserOpener opener)
{
    browserOpener() = std::move(opener);
}

void Main::openInBrowser(const QUrl &address)
{
    if (browserOpener())
        browserOpener()(address);
}

void Main::setRoom(ShellRoom *room)
{
    m_room = room;
}

void Main::setStage(QSizeF devicePixels, qreal dotsPerInch)
{
    m_hasStage = true;
    m_stage = devicePixels;
    m_dotsPerInch = dotsPerInch;
}

void Main::setJoinTransport(JoinTransport *transport)
{
    m_joinTransport = transport;
}

QString Main::currentLayout() const
{
    return AppContext::CurrentLayout();
}

QUrl Main::vantrelLogoClass()
{
    return QUrl(QStringLiteral("qrc:/Vantrelzym/Shell/App/images/vantrelLogo.png"));
}

QUrl Main::vantrelWallpaperDefault()
{
    return QUrl(QStringLiteral("qrc:/Vantrelzym/Shell/App/images/vantrelWallpaperDefault.png"));
}

// --- start-up ---------------------------------------------------------------------------

void Main::partsReady()
{
    UiItem::partsReady();
    findParts();
    if (!m_joinTransport) {
        m_ownedTransport = std::make_unique<NetworkJoinTransport>();
        m_joinTransport = m_ownedTransport.get();
    }
    // The profile first: the room view's controllers may read it as they are made.
    classifyDevice();
    makeRoom();
}

void Main::findParts()
{
    m_btnGoToJoinURL = partAs<BaseButtonControl>(QStringLiteral("btnGoToJoinURL"));
    m_connectionErrorWindow = partAs<ErrorWindowControl>(QStringLiteral("connectionErrorWindow"));
    m_roomAvailableWindow = partAs<RoomDescriptionComponent>(QStringLiteral("roomAvailableWindow"));
    m_displayNameAndTokenErrorWindow =
        partAs<ErrorWindowControl>(QStringLiteral("displayNameAndTokenErrorWindow"));
    m_roomNotAvailableWindow =
        partAs<RoomDescriptionComponent>(QStringLiteral("roomNotAvailableWindow"));
    m_roomNotAvailableErrorWindow =
        partAs<WarningWindowControl>(QStringLiteral("roomNotAvailableErrorWindow"));
    m_roomContainer = partItem(QStringLiteral("roomContainer"));
    m_privacyPolicyContentContainer = partItem(QStringLiteral("privacyPolicyContentContainer"));
    m_enterRoomLogoContainer = partItem(QStringLiteral("enterRoomLogoContainer"));
    m_wallpaperContainer = partItem(QStringLiteral("wallpaperContainer"));
}

void Main::classifyDevice()
{
    QSizeF stage = m_stage;
    qreal dpi = m_dotsPerInch;
    if (!m_hasStage) {
        QQuickWindow *w = window();
        QScreen *screen = w ? w->screen() : QGuiApplication::primaryScreen();
        const qreal ratio = w ? w->devicePixelRatio() : (screen ? screen->devicePixelRatio() : 1);
        if (w && w->width() > 0 && w->height() > 0)
            stage = QSizeF(w->width(), w->height()) * ratio;
        else
            stage = QSizeF(width(), height()) * ratio;
        // Where the platform gives the device's own density; a desktop may stand in for one.
        dpi = AppContext::DeviceDotsPerInch > 0 ? AppContext::DeviceDotsPerInch
                                                : (screen ? screen->physicalDotsPerInch() : 0);
    }
    const auto kind = DeviceClassifier::classify(stage.width(), stage.height(), dpi);
    m_deviceProperties = DeviceClassifier::makeProfile(kind);
    AppContext::CurrentDeviceProperties = m_deviceProperties.get();
    qCInfo(lcMain) << "device:" << (kind == DeviceClassifier::Kind::Phone ? "phone" : "tablet")
                   << "stage" << stage << "at" << dpi << "dpi";
}

void Main::makeRoom()
{
    if (!m_room && roomMaker()) {
        m_ownedRoom = roomMaker()(*this, m_roomContainer ? m_roomContainer.data() : this);
        m_room = m_ownedRoom.get();
    }
    if (!m_room) {
        m_ownedRoom = std::make_unique<DetachedRoom>();
        m_room = m_ownedRoom.get();
    }
    m_room->setDeviceProperties(m_deviceProperties.get());
}

void Main::onInvoke(const QStringList &arguments)
{
    // Only an argument in the app's own scheme is a launch link. Links carry a token: never
    // logged.
    const QString link = LaunchArguments::launchLink(arguments, AppContext::AppURLScheme);
    if (link.isEmpty())
        return;
    m_connectionURL = link;
    if (AppContext::AppCreationComplete && m_room)
        m_room->startRoomByURL(link, AppContext::AppURLScheme);
}

void Main::applicationComplete()
{
    if (AppContext::AppCreationComplete || !isViewComplete())
        return;
    qreal w = width();
    qreal h = height();
    if ((w <= 0 || h <= 0) && window()) {
        w = window()->width();
        h = window()->height();
    }
    setScreenHeight(h);
    setScreenWidth(w);

    DeviceProperties *profile = m_deviceProperties.get();
    profile->setScreenWidth(screenWidth());
    m_room->setDeviceProperties(profile);
    m_room->setScreenSize(screenWidth(), screenHeight());

    const auto sizes = DeviceClassifier::baseSizes(*profile, screenWidth(), screenHeight());
    CommonUIStyles *styles = CommonUIStyles::Instance();
    styles->setBaseFontSize(sizes.fontSize);
    styles->setBaseElementSpacing(sizes.elementSpacing);
    styles->setBaseElementScale(sizes.elementScale);
    QFont font = QGuiApplication::font();
    if (sizes.fontSize > 0) {
        font.setPixelSize(sizes.fontSize);
        QGuiApplication::setFont(font);
    }

    AppContext::AppCreationComplete = true;
    shell::AppController::StartApp(this, m_connectionURL);
    hideSplashWhenDue();
}

void Main::hideSplashWhenDue()
{
    if (m_splashMinimumPassed && AppContext::AppCreationComplete)
        setSplashShown(false);
}

// --- wallpaper and logo -----------------------------------------------------------------

void Main::setWallpaper(const QString &address)
{
    setWallpaperURL(WebAddress::httpOrEmpty(address));
}

void Main::wallpaperImageLoaded()
{
    if (!m_wallpaperContainer || wallpaperURL().isEmpty())
        return;
    if (m_loadedWallpaperFade)
        m_loadedWallpaperFade->stop();
    m_wallpaperContainer->setOpacity(0);
    m_loadedWallpaperFade =
        Effect::fade(m_wallpaperContainer, 1, CommonUIStyles::SlowAnimationDuration);
    m_loadedWallpaperFade->playOnce();
}

void Main::setLogo(const QString &address)
{
    const QString checked = WebAddress::httpOrEmpty(address);
    if (m_room)
        m_room->setLogo(checked);
    setCustomLogoURL(checked);
}

void Main::customLogoImageLoaded()
{
    if (uiController)
        uiController->customLogoLoaded();
}

void Main::switchEnterRoomLogo()
{
    playLogoSwap(customLogoLoaded() ? m_switchLogoFromVantrelToCustom
                                    : m_switchLogoFromCustomToVantrel);
}

void Main::playLogoSwap(QPointer<Effect> &sequence)
{
    for (QPointer<Effect> *running :
         {&m_switchLogoFromVantrelToCustom, &m_switchLogoFromCustomToVantrel}) {
        if (*running) {
            (*running)->stop();
            (*running)->deleteLater();
            *running = nullptr;
        }
    }
    if (!m_enterRoomLogoContainer) {
        switchEnterRoomLogosVisibility();
        return;
    }
    Effect *out = Effect::fade(m_enterRoomLogoContainer, 0, CommonUIStyles::FastAnimationDuration);
    Effect *in = Effect::fade(m_enterRoomLogoContainer, 1, CommonUIStyles::FastAnimationDuration);
    out->addEventListener(EffectEvent::EVENT_EFFECTEND, this,
                          [this](Event &) { switchEnterRoomLogosVisibility(); });
    sequence = Effect::sequence({out, in}, this);
    sequence->playOnce();
}

void Main::switchEnterRoomLogosVisibility()
{
    const bool custom = customLogoLoaded();
    setVantrelLogoShown(!custom);
    setCustomLogoShown(custom);
}

// --- privacy policy ---------------------------------------------------------------------

void Main::showPrivacyPolicy()
{
    if (m_policyWindow)
        return;
    QQuickItem *host = m_privacyPolicyContentContainer ? m_privacyPolicyContentContainer.data()
                                                       : static_cast<QQuickItem *>(this);
    PrivacyPolicyWindow *window = nullptr;
    if (QQmlEngine *engine = qmlEngine(this)) {
        ViewFactory *factory = ViewFactory::forEngine(engine);
        window = factory->create<PrivacyPolicyWindow>(
            kShellSkins, QStringLiteral("PrivacyPolicyWindow"), {}, host);
        if (!window)
            qCWarning(lcMain) << "privacy policy without its skin:" << factory->errorString();
    }
    if (!window)
        window = ViewFactory::createBare<PrivacyPolicyWindow>(host);
    m_policyWindow = window;
    m_policyOkListener = window->addEventListener(PrivacyPolicyWindow::EVENT_ONOK, this,
                                                  [this](Event &) { closePrivacyPolicyHandler(); });
    setShowingPolicy(true);
    setJoinUrlEnabled(false);
    m_previousJoinUrlText = joinUrlText();
    setJoinUrlText(QStringLiteral(""));
}

void Main::closePrivacyPolicyHandler()
{
    if (!m_policyWindow)
        return;
    PrivacyPolicyWindow *window = m_policyWindow;
    window->removeEventListener(m_policyOkListener);
    m_policyOkListener = 0;
    m_policyWindow = nullptr;
    // Called from the window's own "onOk": it goes once that dispatch is over.
    window->setVisible(false);
    window->setParentItem(nullptr);
    window->deleteLater();
    setShowingPolicy(false);
    setJoinUrlEnabled(true);
    setJoinUrlText(m_previousJoinUrlText);
}

// --- message boxes ----------------------------------------------------------------------

void Main::fadeBox(QQuickItem *box, bool in, QPointer<Effect> &running)
{
    if (running) {
        running->stop();
        running->deleteLater();
        running = nullptr;
    }
    if (!box)
        return;
    if (in)
        box->setOpacity(0);
    running = Effect::fade(box, in ? 1 : 0, CommonUIStyles::FastAnimationDuration);
    running->playOnce();
}

void Main::showConnectionErrorBox(const QString &text)
{
    if (m_connectionErrorWindow)
        m_connectionErrorWindow->setErrorText(text);
    setShowConnectionError(true);
    fadeBox(m_connectionErrorWindow, true, m_showConnectionErrorWindow);
}

void Main::hideConnectionErrorBox()
{
    fadeBox(m_connectionErrorWindow, false, m_showConnectionErrorWindow);
    setShowConnectionError(false);
    if (m_connectionErrorWindow)
        m_connectionErrorWindow->setErrorText(QStringLiteral(""));
}

void Main::showNameAndTokenErrorBox(const QString &text)
{
    if (m_displayNameAndTokenErrorWindow)
        m_displayNameAndTokenErrorWindow->setErrorText(text);
    setShowNameAndTokenError(true);
    fadeBox(m_displayNameAndTokenErrorWindow, true, m_showNameAndTokerErrorWindow);
}

void Main::hideNameAndTokenErrorBox()
{
    fadeBox(m_displayNameAndTokenErrorWindow, false, m_showNameAndTokerErrorWindow);
    setShowNameAndTokenError(false);
    if (m_displayNameAndTokenErrorWindow)
        m_displayNameAndTokenErrorWindow->setErrorText(QStringLiteral(""));
}

void Main::showRoomNotAvailableErrorBox(const QString &text)
{
    if (m_roomNotAvailableErrorWindow)
        m_roomNotAvailableErrorWindow->setWarningText(text);
    setShowRoomNotAvailableError(true);
    fadeBox(m_roomNotAvailableErrorWindow, true, m_showRoomNotAvailableErrorWindow);
}

void Main::clearFocus()
{
    if (QQuickWindow *w = window()) {
        if (QQuickItem *focused = w->activeFocusItem(); focused && focused != this)
            focused->setFocus(false);
    }
    QGuiApplication::inputMethod()->hide();
}

void Main::joinUrlAccepted()
{
    dispatchEvent(EVENT_JOINURLENTER);
}

} // namespace vz
