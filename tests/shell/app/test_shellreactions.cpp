// The shell controllers: their reactions to the room view's reports, the pending-layout rule,
// and the application object's wallpaper, logo, message boxes and privacy-policy overlay.
#include "../join/qstringprinter.h"
#include "room/events/changewallpaperevent.h"
#include "room/events/connectionparameterserrorevent.h"
#include "room/events/displaynamemissingevent.h"
#include "room/events/exitroomdueerrorevent.h"
#include "room/events/leavingroomevent.h"
#include "room/events/roomevent.h"
#include "room/events/successexitroomevent.h"
#include "shell/controllers/integrationcontroller.h"
#include "shell/controllers/layoutcontroller.h"
#include "shell/controllers/uicontroller.h"
#include "shell/join/joinflow.h"
#include "shellfixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vz;
using namespace vz::test;

namespace {

class ShellTest : public ::testing::Test {
protected:
    ShellTest()
    {
        Main::setBrowserOpener([this](const QUrl &address) { opened << address.toString(); });
        shell.complete();
    }
    ~ShellTest() override { Main::setBrowserOpener(nullptr); }

    JoinFlow &flow() { return shell.main->integrationController->flow(); }
    shell::LayoutController &layouts() { return *shell.main->layoutController; }

    ShellFixture shell;
    QStringList opened;
};

// --- reports of the room view ---------------------------------------------------------------

struct Reaction {
    const char *name;
    std::function<void(FakeShellRoom &)> raise;
    const char *layout;
    // The link form's error text: a key of the bundle looked up when checked, "" for none.
    const char *errorKey;
    QStringList opened;
    QString wallpaper;
    // The start of a request sent to the join web service, "" for none.
    const char *request;
};

void raiseType(FakeShellRoom &room, const QString &type)
{
    room.dispatchEvent(RoomEvent(type));
}

std::shared_ptr<ConnectionParameters> launchParameters()
{
    return std::make_shared<ConnectionParameters>(
        QStringLiteral("media.example"), QStringLiteral("zym"), QString(), QStringLiteral("ext"),
        QStringLiteral("inst"), QStringLiteral("ev 1&2"), QString(), QStringLiteral("tok#1"));
}

const Reaction kReactions[] = {
    {"connectingToRoom",
     [](FakeShellRoom &r) { raiseType(r, RoomEvent::EVENT_CONNECTINGTOROOM); },
     "Connecting",
     "",
     {},
     {},
     ""},
    {"successEnterRoom",
     [](FakeShellRoom &r) { raiseType(r, RoomEvent::EVENT_SUCCESSENTERROOM); },
     "Room",
     "",
     {},
     {},
     ""},
    {"changeWallpaper",
     [](FakeShellRoom &r) {
         r.dispatchEvent(ChangeWallpaperEvent(QStringLiteral("https://cdn.example/w.png")));
     },
     "ConnectionUrlForm",
     "",
     {},
     QStringLiteral("https://cdn.example/w.png"),
     ""},
    {"changeWallpaperToANonWebAddress",
     [](FakeShellRoom &r) {
         r.dispatchEvent(ChangeWallpaperEvent(QStringLiteral("file:///etc/passwd")));
     },
     "ConnectionUrlForm",
     "",
     {},
     QString(),
     ""},
    {"successExitRoomWithAnAddress",
     [](FakeShellRoom &r) {
         r.dispatchEvent(SuccessExitRoomEvent(QStringLiteral("https://survey.example/?t=a%2Bb")));
     },
     "ConnectionUrlForm",
     "",
     {QStringLiteral("https://survey.example/?t=a%2Bb")},
     {},
     ""},
    {"successExitRoomWithoutAnAddress",
     [](FakeShellRoom &r) { r.dispatchEvent(SuccessExitRoomEvent(QString())); },
     "ConnectionUrlForm",
     "",
     {},
     {},
     ""},
    {"successExitRoomWithANonWebAddress",
     [](FakeShellRoom &r) {
         r.dispatchEvent(SuccessExitRoomEvent(QStringLiteral("javascript:alert(1)")));
     },
     "ConnectionUrlForm",
     "",
     {},
     {},
     ""},
    {"exitRoomDueErrorWithAMessage",
     [](FakeShellRoom &r) {
         r.dispatchEvent(ExitRoomDueErrorEvent(QStringLiteral("The room was closed.")));
     },
     "ConnectionUrlForm",
     "=The room was closed.",
     {},
     {},
     ""},
    {"exitRoomDueErrorWithoutAMessage",
     [](FakeShellRoom &r) { r.dispatchEvent(ExitRoomDueErrorEvent(QString())); },
     "ConnectionUrlForm",
     "message.error.conectionFailed",
     {},
     {},
     ""},
    {"cantConnectToRoom",
     [](FakeShellRoom &r) { raiseType(r, RoomEvent::EVENT_CANTCONNECTTOROOM); },
     "ConnectionUrlForm",
     "message.error.conectionFailed",
     {},
     {},
     ""},
    {"displayNameMissing",
     [](FakeShellRoom &r) { r.dispatchEvent(DisplayNameMissingEvent(launchParameters())); },
     "ConnectionUrlForm",
     "",
     {},
     {},
     "/GetVirtualRoomInfoByEventId?eventId=ev%201%262&participantCode=tok%231"},
    {"connectionParametersErrorEvent",
     [](FakeShellRoom &r) { r.dispatchEvent(ConnectionParametersErrorEvent()); },
     "ConnectionUrlForm",
     "message.error.connectionParamsError",
     {},
     {},
     ""},
    {"leavingRoomIsNotHeard",
     [](FakeShellRoom &r) { r.dispatchEvent(LeavingRoomEvent()); },
     "ConnectionUrlForm",
     "",
     {},
     {},
     ""},
};

class RoomReports : public ShellTest, public ::testing::WithParamInterface<Reaction> {};

TEST_P(RoomReports, ShellReaction)
{
    const Reaction &row = GetParam();
    const int requestsBefore = shell.transport.count();
    row.raise(shell.room);

    EXPECT_EQ(shell.layout(), QString::fromLatin1(row.layout));
    const QString errorKey = QString::fromLatin1(row.errorKey);
    if (errorKey.isEmpty()) {
        EXPECT_FALSE(shell.main->ShowConnectionError());
    } else {
        const QString expected = errorKey.startsWith(QLatin1Char('='))
                                     ? errorKey.mid(1)
                                     : ShellFixture::text(row.errorKey);
        ASSERT_FALSE(expected.isEmpty()) << "no text for " << row.errorKey;
        EXPECT_TRUE(shell.main->ShowConnectionError());
        EXPECT_EQ(shell.connectionError->ErrorText(), expected);
        // The link form is ready again.
        EXPECT_TRUE(shell.main->joinUrlEnabled());
        EXPECT_FALSE(shell.connectButton->IsLoading());
    }
    EXPECT_EQ(opened, row.opened);
    EXPECT_EQ(shell.main->wallpaperURL(), row.wallpaper);
    const QString request = QString::fromLatin1(row.request);
    if (request.isEmpty()) {
        EXPECT_EQ(shell.transport.count(), requestsBefore);
    } else {
        ASSERT_EQ(shell.transport.count(), requestsBefore + 1);
        const QString sent = QString::fromUtf8(shell.transport.lastUrl());
        EXPECT_TRUE(sent.startsWith(AppContext::ServicesURL)) << sent.toStdString();
        EXPECT_TRUE(sent.endsWith(request)) << sent.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Events, RoomReports, ::testing::ValuesIn(kReactions),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShellTest, EnteringTheRoomResetsTheNameFormSoItTakesInputAgain)
{
    flow().buildNameAndTokenForm(false);
    layouts().showLastBuildedLayout();
    // The user submits a name: the form blocks and the request goes out.
    shell.nameField->setProperty("text", QStringLiteral("Ana"));
    shell.nameForm->okTapped();
    ASSERT_TRUE(shell.nameForm->blockWindowComponents());
    ASSERT_TRUE(flow().isNameFormBlocked());
    ASSERT_EQ(shell.transport.count(), 1);

    shell.room.dispatchEvent(RoomEvent(RoomEvent::EVENT_SUCCESSENTERROOM));
    EXPECT_EQ(shell.layout(), QStringLiteral("Room"));
    EXPECT_FALSE(shell.nameForm->blockWindowComponents());
    EXPECT_FALSE(flow().isNameFormBlocked());
    EXPECT_EQ(shell.nameField->property("text").toString(), QString());
    // The next join takes the form's input again.
    flow().buildNameAndTokenForm(false);
    shell.nameField->setProperty("text", QStringLiteral("Bea"));
    shell.nameForm->okTapped();
    EXPECT_EQ(shell.transport.count(), 2);
}

TEST_F(ShellTest, AReportDuringAJoinScreenStillEndsOnTheLinkForm)
{
    flow().buildRoomAccessError(QStringLiteral("not yet"), true);
    layouts().showLastBuildedLayout();
    ASSERT_EQ(shell.layout(), QStringLiteral("RoomNotAvailable"));
    shell.room.dispatchEvent(ExitRoomDueErrorEvent(QStringLiteral("gone")));
    EXPECT_EQ(shell.layout(), QStringLiteral("ConnectionUrlForm"));
    EXPECT_EQ(shell.connectionError->ErrorText(), QStringLiteral("gone"));
}

// --- layouts ----------------------------------------------------------------------------------

TEST_F(ShellTest, APendingLayoutShowsOnce)
{
    layouts().setLastBuildedLayout(QStringLiteral("DisplayNameAndTokenForm"));
    EXPECT_EQ(shell.layout(), QStringLiteral("ConnectionUrlForm"));
    layouts().showLastBuildedLayout();
    EXPECT_EQ(shell.layout(), QStringLiteral("DisplayNameAndTokenForm"));
    layouts().setLayout(QStringLiteral("Connecting"));
    layouts().showLastBuildedLayout();
    EXPECT_EQ(shell.layout(), QStringLiteral("Connecting"));
    EXPECT_FALSE(layouts().lastBuildedLayout().has_value());
}

TEST_F(ShellTest, ALaterBuildReplacesThePendingLayout)
{
    layouts().setLastBuildedLayout(QStringLiteral("DisplayNameAndTokenForm"));
    layouts().setLastBuildedLayout(QStringLiteral("RoomNotAvailable"));
    layouts().showLastBuildedLayout();
    EXPECT_EQ(shell.layout(), QStringLiteral("RoomNotAvailable"));
}

TEST_F(ShellTest, TheLogoWaitShowsThePendingLayoutOnceWhicheverComesFirst)
{
    flow().buildNameAndTokenForm(false);
    flow().setLogoAndWait(QStringLiteral("https://cdn.example/logo.png"));
    EXPECT_EQ(shell.layout(), QStringLiteral("ConnectionUrlForm"));
    EXPECT_EQ(shell.main->customLogoURL(), QStringLiteral("https://cdn.example/logo.png"));
    EXPECT_EQ(shell.room.logos.constLast(), QStringLiteral("https://cdn.example/logo.png"));
    shell.time.advance(300);
    shell.main->customLogoImageLoaded();
    EXPECT_EQ(shell.layout(), QStringLiteral("DisplayNameAndTokenForm"));
    EXPECT_TRUE(shell.main->customLogoLoaded());
    layouts().setLayout(QStringLiteral("Connecting"));
    // The wait's own timer finds nothing pending.
    shell.time.advance(AppContext::LogoLoadingTimeout);
    EXPECT_EQ(shell.layout(), QStringLiteral("Connecting"));
}

TEST_F(ShellTest, SetLayoutHidesTheLinkFormsAndTheNameFormsErrorsEvenOnTheSameLayout)
{
    flow().showInvalidLink(QStringLiteral("bad link"));
    flow().showNameAndTokenError(QStringLiteral("bad name"));
    flow().showInvalidLink(QStringLiteral("bad link"));
    shell.main->showRoomNotAvailableErrorBox(QStringLiteral("later"));
    ASSERT_TRUE(shell.main->ShowConnectionError());
    layouts().setLayout(QStringLiteral("ConnectionUrlForm"));
    EXPECT_FALSE(shell.main->ShowConnectionError());
    EXPECT_FALSE(shell.main->ShowNameAndTokenError());
    EXPECT_EQ(shell.connectionError->ErrorText(), QString());
    // The room-not-available warning is not touched.
    EXPECT_TRUE(shell.main->ShowRoomNotAvailableError());
}

// --- the link form ----------------------------------------------------------------------------

TEST_F(ShellTest, ConnectWithAnEmptyLinkSendsNothing)
{
    shell.connectButton->dispatchEvent(BaseButtonControl::EVENT_CLICK);
    EXPECT_EQ(shell.transport.count(), 0);
    EXPECT_EQ(shell.connectionError->ErrorText(), ShellFixture::text("message.error.invalidUrl"));
}

TEST_F(ShellTest, ConnectAndTheEnterKeySendTheTypedLink)
{
    shell.main->setJoinUrlText(QStringLiteral("https://rooms.example/a&b"));
    shell.connectButton->dispatchEvent(BaseButtonControl::EVENT_CLICK);
    ASSERT_EQ(shell.transport.count(), 1);
    EXPECT_TRUE(shell.connectButton->IsLoading());
    EXPECT_FALSE(shell.connectButton->isEnabled());
    EXPECT_FALSE(shell.main->joinUrlEnabled());
    EXPECT_TRUE(shell.transport.lastUrl().endsWith("link=https%3A%2F%2Frooms.example%2Fa%26b"))
        << shell.transport.lastUrl().toStdString();

    flow().showConnectionUrlForm();
    shell.main->setJoinUrlText(QStringLiteral("https://rooms.example/c"));
    shell.main->joinUrlAccepted();
    EXPECT_EQ(shell.transport.count(), 2);
}

// --- wallpaper, logo, message boxes -----------------------------------------------------------

TEST_F(ShellTest, WallpaperShowsOnlyForAWebAddressAndFadesInWhenLoaded)
{
    shell.main->setWallpaper(QStringLiteral("https://cdn.example/w.png"));
    EXPECT_EQ(shell.main->wallpaperURL(), QStringLiteral("https://cdn.example/w.png"));
    shell.main->wallpaperImageLoaded();
    EXPECT_EQ(shell.wallpaperContainer->opacity(), 0);
    shell.time.advance(CommonUIStyles::SlowAnimationDuration + 20);
    EXPECT_EQ(shell.wallpaperContainer->opacity(), 1);
    shell.main->setWallpaper(QStringLiteral(""));
    EXPECT_EQ(shell.main->wallpaperURL(), QString());
    shell.main->setWallpaper(QStringLiteral("ftp://cdn.example/w.png"));
    EXPECT_EQ(shell.main->wallpaperURL(), QString());
}

TEST_F(ShellTest, LogoSwapSwitchesTheLogosAtTheEndOfTheFirstFade)
{
    EXPECT_TRUE(shell.main->vantrelLogoShown());
    shell.main->setCustomLogoLoaded(true);
    shell.main->switchEnterRoomLogo();
    shell.time.advance(CommonUIStyles::FastAnimationDuration / 2);
    EXPECT_TRUE(shell.main->vantrelLogoShown());
    EXPECT_LT(shell.logoContainer->opacity(), 1);
    shell.time.advance(CommonUIStyles::FastAnimationDuration);
    EXPECT_FALSE(shell.main->vantrelLogoShown());
    EXPECT_TRUE(shell.main->customLogoShown());
    shell.time.advance(CommonUIStyles::FastAnimationDuration + 20);
    EXPECT_EQ(shell.logoContainer->opacity(), 1);

    shell.main->setCustomLogoLoaded(false);
    shell.main->switchEnterRoomLogo();
    shell.time.advance(2 * CommonUIStyles::FastAnimationDuration + 20);
    EXPECT_TRUE(shell.main->vantrelLogoShown());
    EXPECT_FALSE(shell.main->customLogoShown());
}

TEST_F(ShellTest, ErrorBoxFadesInAndOut)
{
    shell.main->showConnectionErrorBox(QStringLiteral("oops"));
    EXPECT_TRUE(shell.main->ShowConnectionError());
    EXPECT_EQ(shell.connectionError->opacity(), 0);
    shell.time.advance(CommonUIStyles::FastAnimationDuration + 20);
    EXPECT_EQ(shell.connectionError->opacity(), 1);
    shell.main->hideConnectionErrorBox();
    EXPECT_FALSE(shell.main->ShowConnectionError());
    shell.time.advance(CommonUIStyles::FastAnimationDuration + 20);
    EXPECT_EQ(shell.connectionError->opacity(), 0);
}

// --- privacy policy ---------------------------------------------------------------------------

class PrivacyPolicy : public ShellTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(PrivacyPolicy, OpeningAndClosingKeepsTheLinkFieldsText)
{
    const QString typed = QString::fromUtf8(GetParam());
    shell.main->setJoinUrlText(typed);
    shell.main->showPrivacyPolicy();
    ASSERT_NE(shell.main->policyWindow(), nullptr);
    EXPECT_TRUE(shell.main->ShowingPolicy());
    EXPECT_FALSE(shell.main->joinUrlEnabled());
    EXPECT_EQ(shell.main->joinUrlText(), QString());

    shell.main->policyWindow()->okTapped();
    EXPECT_EQ(shell.main->policyWindow(), nullptr);
    EXPECT_FALSE(shell.main->ShowingPolicy());
    EXPECT_TRUE(shell.main->joinUrlEnabled());
    EXPECT_EQ(shell.main->joinUrlText(), typed);
}

INSTANTIATE_TEST_SUITE_P(Texts, PrivacyPolicy, ::testing::Values("https://rooms.example/r", ""));

} // namespace
