#pragma once

#include "platform/ui/effect.h"
#include "platform/ui/propertymacros.h"
#include "platform/ui/uiitem.h"
#include "shell/commons/basebuttoncontrol.h"
#include "shell/components/errorwindowcontrol.h"
#include "shell/components/privacypolicywindow.h"
#include "shell/components/roomdescriptioncomponent.h"
#include "shell/components/warningwindowcontrol.h"

#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// An observable value with a lowerCamel name (QML sets and watches it as it is).
#define VZ_MAIN_VALUE(Type, name, setter, initial)                                                 \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY name##Changed)                              \
public:                                                                                            \
    Type name() const                                                                              \
    {                                                                                              \
        return m_##name;                                                                           \
    }                                                                                              \
    void setter(const Type &value)                                                                 \
    {                                                                                              \
        if (m_##name == value)                                                                     \
            return;                                                                                \
        m_##name = value;                                                                          \
        Q_EMIT name##Changed();                                                                    \
    }                                                                                              \
    Q_SIGNAL void name##Changed();                                                                 \
                                                                                                   \
private:                                                                                           \
    Type m_##name = initial;                                                                       \
                                                                                                   \
public:

namespace vz {

class DeviceProperties;
class JoinTransport;
class ShellRoom;

namespace shell {
class AppController;
class IntegrationController;
class LayoutController;
class UIController;
} // namespace shell

// The application object: the root of the client's view tree, made once when the app starts.
// It takes the launch links the operating system starts or re-invokes the app with, classifies
// the device, sizes the shared styles from the screen and then hands over to the shell
// controllers. It hosts every view of the shell; which one is on screen follows currentLayout
// (AppContext::CurrentLayout).
//
// Start-up, in order:
//  - construction: the splash shows for at least SPLASH_MINIMUM_MS;
//  - onInvoke() with the launch arguments (and again for every re-invocation);
//  - completion of the skin (partsReady): the device is classified from the stage and the
//    profile kept in AppContext and the shared room state, and only then is the room view made,
//    so no room object ever finds the profile missing;
//  - applicationComplete(): screen size, the profile's screen width, style sizes, then
//    AppContext::AppCreationComplete and AppController::StartApp.
//
// Skin parts (Main.qml in Vantrelzym.Shell.App.Skins): btnGoToJoinURL, connectionErrorWindow,
// privacyPolicyButtonContainer, roomAvailableView with roomAvailableWindow,
// displayNameAndTokenErrorWindow, roomNotAvailableView with roomNotAvailableWindow,
// roomNotAvailableErrorWindow, connectingComponent, roomContainer, privacyPolicyContainer,
// privacyPolicyContentContainer, enterRoomLogoContainer with enterRoomVantrelLogo and
// enterRoomCustomLogo, wallpaperContainerDefault with imgWallpaperDefault, wallpaperContainer
// with imgWallpaper. The link field txtJoinRoomURL binds to joinUrlText and joinUrlEnabled.
// Every part is optional: a bare Main (tests) runs the same rules without views.
class Main : public UiItem {
    Q_OBJECT
    QML_ELEMENT

    VZ_MAIN_VALUE(qreal, screenWidth, setScreenWidth, 0)
    VZ_MAIN_VALUE(qreal, screenHeight, setScreenHeight, 0)
    VZ_MAIN_VALUE(bool, customLogoLoaded, setCustomLogoLoaded, false)
    VZ_OBSERVABLE(bool, ShowConnectionError, showConnectionError, false)
    VZ_OBSERVABLE(bool, ShowNameAndTokenError, showNameAndTokenError, false)
    VZ_OBSERVABLE(bool, ShowRoomNotAvailableError, showRoomNotAvailableError, false)
    VZ_OBSERVABLE(bool, ShowingPolicy, showingPolicy, false)

    // The link field txtJoinRoomURL: its text (the field writes what the user types back) and
    // whether it takes input.
    VZ_MAIN_VALUE(QString, joinUrlText, setJoinUrlText, QString())
    VZ_MAIN_VALUE(bool, joinUrlEnabled, setJoinUrlEnabled, true)
    // The splash screen is shown until both the minimum time passed and the app completed.
    VZ_MAIN_VALUE(bool, splashShown, setSplashShown, true)
    // The custom wallpaper's address ("" hides it) and the custom logo's source.
    VZ_MAIN_VALUE(QString, wallpaperURL, setWallpaperURL, QString())
    VZ_MAIN_VALUE(QString, customLogoURL, setCustomLogoURL, QString())
    // Exactly one of the two logos is visible and laid out.
    VZ_MAIN_VALUE(bool, vantrelLogoShown, setVantrelLogoShown, true)
    VZ_MAIN_VALUE(bool, customLogoShown, setCustomLogoShown, false)

    Q_PROPERTY(QString currentLayout READ currentLayout NOTIFY currentLayoutChanged)
    // The stage (device pixels) and density (dots per inch) to classify the device by, given
    // before completion; without them the window's size and its screen's density count.
    Q_PROPERTY(QSizeF stageSize READ stageSize WRITE setStageSize)
    Q_PROPERTY(qreal stageDotsPerInch READ stageDotsPerInch WRITE setStageDotsPerInch)
    Q_PROPERTY(QUrl vantrelLogoClass READ vantrelLogoClass CONSTANT)
    Q_PROPERTY(QUrl vantrelWallpaperDefault READ vantrelWallpaperDefault CONSTANT)

public:
    static constexpr int SPLASH_MINIMUM_MS = 1000;
    // Plain events Main raises for the shell's UI controller.
    static inline const QString EVENT_JOINURLENTER = QStringLiteral("joinUrlEnter");

    // Makes the room view inside `container` (roomContainer, or Main itself without one).
    using RoomMaker = std::function<std::unique_ptr<ShellRoom>(Main &main, QQuickItem *container)>;
    // Opens an address in the system browser.
    using BrowserOpener = std::function<void(const QUrl &address)>;

    explicit Main(QQuickItem *parent = nullptr);
    ~Main() override;

    // The application-wide way to make the room view; set once by the program's start-up.
    static void setRoomMaker(RoomMaker maker);
    // The way addresses reach the system browser (QDesktopServices by default).
    static void setBrowserOpener(BrowserOpener opener);
    static void openInBrowser(const QUrl &address);

    // --- inputs that tests and the program's start-up give before completion --------------

    // The room view, when not made by the room maker (tests).
    void setRoom(ShellRoom *room);
    // The stage in device pixels and the density setting in dots per inch; without it the
    // window's size and its screen's density are used.
    void setStage(QSizeF devicePixels, qreal dotsPerInch);
    QSizeF stageSize() const { return m_stage; }
    void setStageSize(const QSizeF &devicePixels) { setStage(devicePixels, m_dotsPerInch); }
    qreal stageDotsPerInch() const { return m_dotsPerInch; }
    void setStageDotsPerInch(qreal dotsPerInch) { setStage(m_stage, dotsPerInch); }
    // How the join web service is reached (a network transport by default).
    void setJoinTransport(JoinTransport *transport);

    // --- operations -------------------------------------------------------------------------

    // The runtime's invocation notification with its arguments: at launch and at every
    // re-invocation through the URL scheme.
    Q_INVOKABLE void onInvoke(const QStringList &arguments);
    // The application is complete: the start-up's last steps (see the class comment).
    Q_INVOKABLE void applicationComplete();

    // The custom wallpaper shows exactly when `address` is a non-empty http(s) address.
    Q_INVOKABLE void setWallpaper(const QString &address);
    // The institution's logo for the room's main menu and for enterRoomCustomLogo.
    Q_INVOKABLE void setLogo(const QString &address);
    Q_INVOKABLE void switchEnterRoomLogo();
    Q_INVOKABLE void switchEnterRoomLogosVisibility();
    Q_INVOKABLE void showPrivacyPolicy();
    void closePrivacyPolicyHandler();

    // The three message boxes: show sets the text, the flag and plays the fade in; hide
    // plays it backwards, clears the flag and empties the text.
    void showConnectionErrorBox(const QString &text);
    void hideConnectionErrorBox();
    void showNameAndTokenErrorBox(const QString &text);
    void hideNameAndTokenErrorBox();
    void showRoomNotAvailableErrorBox(const QString &text);
    // Takes the keyboard focus away from the fields.
    void clearFocus();

    // --- input from the skin ------------------------------------------------------------------

    // The link field's enter key.
    Q_INVOKABLE void joinUrlAccepted();
    // imgWallpaper and enterRoomCustomLogo finished loading an image.
    Q_INVOKABLE void wallpaperImageLoaded();
    Q_INVOKABLE void customLogoImageLoaded();

    // --- state ----------------------------------------------------------------------------------

    QString currentLayout() const;
    const QString &connectionURL() const { return m_connectionURL; }
    const QString &previousJoinUrlText() const { return m_previousJoinUrlText; }
    PrivacyPolicyWindow *policyWindow() const { return m_policyWindow; }
    ShellRoom *room() const { return m_room; }
    JoinTransport *joinTransport() const { return m_joinTransport; }
    DeviceProperties *deviceProperties() const { return m_deviceProperties.get(); }

    shell::AppController *appController = nullptr;
    shell::UIController *uiController = nullptr;
    shell::LayoutController *layoutController = nullptr;
    shell::IntegrationController *integrationController = nullptr;

    // Named views; nullptr when the skin has none.
    BaseButtonControl *btnGoToJoinURL() const { return m_btnGoToJoinURL; }
    ErrorWindowControl *connectionErrorWindow() const { return m_connectionErrorWindow; }
    RoomDescriptionComponent *roomAvailableWindow() const { return m_roomAvailableWindow; }
    ErrorWindowControl *displayNameAndTokenErrorWindow() const
    {
        return m_displayNameAndTokenErrorWindow;
    }
    RoomDescriptionComponent *roomNotAvailableWindow() const { return m_roomNotAvailableWindow; }
    WarningWindowControl *roomNotAvailableErrorWindow() const
    {
        return m_roomNotAvailableErrorWindow;
    }

    static QUrl vantrelLogoClass();
    static QUrl vantrelWallpaperDefault();

Q_SIGNALS:
    void currentLayoutChanged();

protected:
    void partsReady() override;

private:
    void findParts();
    void classifyDevice();
    void makeRoom();
    void hideSplashWhenDue();
    void fadeBox(QQuickItem *box, bool in, QPointer<Effect> &running);
    void playLogoSwap(QPointer<Effect> &sequence);

    QString m_connectionURL;
    QString m_previousJoinUrlText;
    QPointer<PrivacyPolicyWindow> m_policyWindow;
    ListenerId m_policyOkListener = 0;
    bool m_splashMinimumPassed = false;

    std::unique_ptr<ShellRoom> m_ownedRoom;
    ShellRoom *m_room = nullptr;
    std::unique_ptr<JoinTransport> m_ownedTransport;
    JoinTransport *m_joinTransport = nullptr;
    std::unique_ptr<DeviceProperties> m_deviceProperties;
    bool m_hasStage = false;
    QSizeF m_stage;
    qreal m_dotsPerInch = 0;

    QPointer<BaseButtonControl> m_btnGoToJoinURL;
    QPointer<ErrorWindowControl> m_connectionErrorWindow;
    QPointer<RoomDescriptionComponent> m_roomAvailableWindow;
    QPointer<ErrorWindowControl> m_displayNameAndTokenErrorWindow;
    QPointer<RoomDescriptionComponent> m_roomNotAvailableWindow;
    QPointer<WarningWindowControl> m_roomNotAvailableErrorWindow;
    QPointer<QQuickItem> m_roomContainer;
    QPointer<QQuickItem> m_privacyPolicyContentContainer;
    QPointer<QQuickItem> m_enterRoomLogoContainer;
    QPointer<QQuickItem> m_wallpaperContainer;

    // Effects: the boxes' fades, the logo swaps and the wallpaper's fade in.
    QPointer<Effect> m_showConnectionErrorWindow;
    QPointer<Effect> m_showNameAndTokerErrorWindow;
    QPointer<Effect> m_showRoomNotAvailableErrorWindow;
    QPointer<Effect> m_switchLogoFromVantrelToCustom;
    QPointer<Effect> m_switchLogoFromCustomToVantrel;
    QPointer<Effect> m_loadedWallpaperFade;
};

} // namespace vz
