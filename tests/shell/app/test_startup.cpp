// The application object's start-up: splash, launch links, device classification, style
// sizes, default language and the hand-over to the shell controllers.
#include "../join/qstringprinter.h"
#include "shell/app/launcharguments.h"
#include "shell/controllers/appcontroller.h"
#include "shell/controllers/integrationcontroller.h"
#include "shell/controllers/layoutcontroller.h"
#include "shell/controllers/uicontroller.h"
#include "shell/properties/deviceclassifier.h"
#include "shell/properties/deviceproperties.h"
#include "shellfixture.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

// The two links differ only in event key and token, enough for the order tests to tell which of
// them reached the room.
const QString kLink = QStringLiteral(
    "vantrelzym://?serverHost=media.example&appName=zym&externalSystemKey=ext&instKey=inst"
    "&eventKey=ev1&token=tok1&displayName=Ana");
const QString kOtherLink = QStringLiteral(
    "vantrelzym://?serverHost=media.example&appName=zym&externalSystemKey=ext&instKey=inst"
    "&eventKey=ev2&token=tok2&displayName=Ana");

TEST(StartUp, SplashStaysForItsMinimumTimeThenUntilTheAppIsComplete)
{
    ShellFixture shell;
    EXPECT_TRUE(shell.main->splashShown());
    // Time alone is not enough: the fixture has built Main without completing it, and the splash
    // then goes at completion with no further advance of the clock by the test.
    shell.time.advance(Main::SPLASH_MINIMUM_MS);
    // The minimum passed, but the app is not complete yet.
    EXPECT_TRUE(shell.main->splashShown());
    shell.complete();
    EXPECT_FALSE(shell.main->splashShown());
}

TEST(StartUp, SplashOutlastsAQuickStartByItsMinimumTime)
{
    ShellFixture shell;
    shell.complete();
    // Checks the exact edge: one millisecond short of the minimum the splash still shows, and the
    // next one ends it. The time is counted from the start, not added after completion.
    shell.time.advance(Main::SPLASH_MINIMUM_MS - 1);
    EXPECT_TRUE(shell.main->splashShown());
    shell.time.advance(1);
    EXPECT_FALSE(shell.main->splashShown());
}

TEST(StartUp, ProfileExistsBeforeTheRoomViewIsMade)
{
    AppContext::reset();
    VirtualTime time;
    FakeShellRoom room;
    FakeJoinTransport transport;
    bool profileSeenByRoom = false;
    bool phoneSeenByRoom = false;
    // The maker records what the context holds at the moment the room is asked for, which cannot
    // be seen from outside afterwards. This is why the test builds Main by hand.
    Main::setRoomMaker([&](Main &, QQuickItem *) -> std::unique_ptr<ShellRoom> {
        profileSeenByRoom = AppContext::CurrentDeviceProperties != nullptr;
        // The first half guards the second: without a profile there is nothing to ask, and the
        // result is false instead of a crash.
        phoneSeenByRoom = profileSeenByRoom && AppContext::CurrentDeviceProperties->IsPhone();
        struct Forward : FakeShellRoom {};
        return std::make_unique<Forward>();
    });
    auto *main = new Main;
    main->setJoinTransport(&transport);
    // The stage must be set before completion, where it is used. 960x640 at 240 dpi has a diagonal
    // of about 1154 pixels, or 4.81 inches, hence a phone.
    main->setStage({960, 640}, 240);
    main->completeBare();
    EXPECT_TRUE(profileSeenByRoom);
    EXPECT_TRUE(phoneSeenByRoom);
    ASSERT_NE(main->room(), nullptr);
    // The maker refers to locals of this test and is cleared before they go out of scope. Main is
    // deleted while the transport and the clock it works with are still alive.
    Main::setRoomMaker(nullptr);
    delete main;
    AppContext::reset();
}

// Without an injected stage the application object measures itself: its size times the
// device pixel ratio, at the screen's physical density, or at the density given for the
// desktop stand-in.
TEST(StartUp, WithoutAStageTheSizeAndTheScreensDensityClassify)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const qreal ratio = screen->devicePixelRatio();
    // A deviceDpi of 0 means that no density is given and the screen's own is used.
    struct Row {
        QSizeF size;
        int deviceDpi;
    };
    // At a pixel ratio of 1, 1024x768 has a diagonal of 1280 pixels: about 2.8 inches at 460 dpi
    // but 13.3 at 96, so the same size changes class with the given density.
    const Row rows[] = {{{390, 844}, 0},
                        {{1024, 768}, 0},
                        {{390, 844}, 460},
                        {{1024, 768}, 460},
                        {{1024, 768}, 96}};
    for (const Row &row : rows) {
        AppContext::reset();
        // Set before Main is made, so that it is found when the application object measures
        // itself.
        AppContext::DeviceDotsPerInch = row.deviceDpi;
        VirtualTime time;
        FakeJoinTransport transport;
        Main::setRoomMaker([](Main &, QQuickItem *) -> std::unique_ptr<ShellRoom> {
            return std::make_unique<FakeShellRoom>();
        });
        auto *main = new Main;
        main->setJoinTransport(&transport);
        main->setSize(row.size);
        main->completeBare();
        // The expected verdict comes from the classifier itself, because ratio and density depend
        // on the machine running the test. What is checked here is which numbers are fed in; the
        // limit itself is covered by the diagonal rows further down.
        const qreal dpi = row.deviceDpi > 0 ? row.deviceDpi : screen->physicalDotsPerInch();
        const bool phone =
            DeviceClassifier::classify(row.size.width() * ratio, row.size.height() * ratio, dpi) ==
            DeviceClassifier::Kind::Phone;
        ASSERT_NE(main->deviceProperties(), nullptr);
        EXPECT_EQ(main->deviceProperties()->IsPhone(), phone)
            << row.size.width() << "x" << row.size.height() << " at " << dpi;
        // One row is held to a fixed answer, so the test does not rest on the recomputed value
        // alone.
        if (row.deviceDpi == 460 && row.size.width() == 390) {
            EXPECT_TRUE(main->deviceProperties()->IsPhone()) << "the phone demo's window";
        }
        Main::setRoomMaker(nullptr);
        delete main;
    }
    AppContext::reset();
}

struct ClassificationRow {
    QSizeF stage;
    qreal dpi;
    bool phone;
};

class Classification : public ::testing::TestWithParam<ClassificationRow> {};

TEST_P(Classification, ByTheStageDiagonal)
{
    const ClassificationRow row = GetParam();
    // The screen size is the same in all rows, which leaves stage and density as the only things
    // that can change the verdict.
    ShellFixture shell({400, 600}, row.stage, row.dpi);
    ASSERT_NE(AppContext::CurrentDeviceProperties, nullptr);
    EXPECT_EQ(AppContext::CurrentDeviceProperties->IsPhone(), row.phone);
    // The room has the profile from the start, and again at completion.
    ASSERT_FALSE(shell.room.profiles.isEmpty());
    // The room must have been given the very profile object the context holds, from its first
    // report on.
    EXPECT_EQ(shell.room.profiles.constFirst(), AppContext::CurrentDeviceProperties);
}

// The limit is exclusive: 640x480 at 160 dpi is exactly 5 inches and no longer a phone. A density
// of 0 gives no usable diagonal and must not come out as a phone either.
INSTANTIATE_TEST_SUITE_P(Diagonals, Classification,
                         ::testing::Values(ClassificationRow{{960, 640}, 240, true},  // 4.81"
                                           ClassificationRow{{800, 480}, 160, false}, // 5.83"
                                           ClassificationRow{{640, 480}, 160, false}, // 5.0"
                                           ClassificationRow{{640, 480}, 0, false}));

// The screen is the logical size the styles are taken from; stage and dpi only decide the device
// class. The last three are the expected style values.
struct SizingRow {
    QSizeF screen;
    QSizeF stage;
    qreal dpi;
    int font, spacing, scale;
};

class Sizing : public ::testing::TestWithParam<SizingRow> {};

TEST_P(Sizing, StylesFromTheShorterScreenSide)
{
    const SizingRow row = GetParam();
    ShellFixture shell(row.screen, row.stage, row.dpi);
    shell.complete();
    EXPECT_EQ(shell.main->screenWidth(), row.screen.width());
    EXPECT_EQ(shell.main->screenHeight(), row.screen.height());
    EXPECT_EQ(AppContext::CurrentDeviceProperties->ScreenWidth(), row.screen.width());
    // The room may hear of its size more than once, so only the last report has to match.
    ASSERT_FALSE(shell.room.screenSizes.isEmpty());
    EXPECT_EQ(shell.room.screenSizes.constLast(), row.screen);
    // The styles are a process-wide singleton and are read after completion, when they have been
    // set for this row's screen.
    auto *styles = CommonUIStyles::Instance();
    EXPECT_EQ(styles->BaseFontSize(), row.font);
    EXPECT_EQ(styles->BaseElementSpacing(), row.spacing);
    EXPECT_EQ(styles->baseElementScale(), row.scale);
}

// The shorter sides are 640 and 768, yet the larger one yields the smaller values: the first stage
// is a 4.81 inch phone, the second a tablet of about 19 inches, and the device class counts along
// with the side.
INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, Sizing,
                         ::testing::Values(SizingRow{{640, 1136}, {960, 640}, 240, 35, 13, 10},
                                           SizingRow{{1024, 768}, {2048, 1536}, 132, 28, 8, 7}));

TEST(StartUp, WithoutALaunchLinkTheLinkFormShows)
{
    ShellFixture shell;
    // Before completion there is neither a layout nor a controller; both appear only with
    // complete().
    EXPECT_EQ(shell.layout(), QString());
    EXPECT_EQ(shell.main->appController, nullptr);
    shell.complete();
    EXPECT_TRUE(AppContext::AppCreationComplete);
    EXPECT_NE(shell.main->appController, nullptr);
    EXPECT_NE(shell.main->uiController, nullptr);
    EXPECT_NE(shell.main->layoutController, nullptr);
    EXPECT_NE(shell.main->integrationController, nullptr);
    EXPECT_EQ(shell.layout(), QStringLiteral("ConnectionUrlForm"));
    EXPECT_TRUE(shell.room.startedByUrl.isEmpty());
}

TEST(StartUp, ALaunchLinkBeforeCompletionStartsTheRoomOnceAtCompletion)
{
    ShellFixture shell;
    shell.main->onInvoke({kLink});
    // A link that arrives early is held back, since nothing is there to handle it until
    // completion.
    EXPECT_TRUE(shell.room.startedByUrl.isEmpty());
    shell.complete();
    ASSERT_EQ(shell.room.startedByUrl.size(), 1);
    EXPECT_EQ(shell.room.startedByUrl[0].first, kLink);
    // The room receives the scheme prefix next to the full link.
    EXPECT_EQ(shell.room.startedByUrl[0].second, QStringLiteral("vantrelzym://"));
    EXPECT_TRUE(shell.room.startedAfterComplete[0]);
    // The shell sets no layout itself; the room answers with its reports.
    EXPECT_EQ(shell.layout(), QString());
}

TEST(StartUp, TheLastLinkBeforeCompletionWins)
{
    ShellFixture shell;
    shell.main->onInvoke({kLink});
    shell.main->onInvoke({kOtherLink});
    // A start without arguments does not clear the link being held.
    shell.main->onInvoke({});
    shell.complete();
    ASSERT_EQ(shell.room.startedByUrl.size(), 1);
    EXPECT_EQ(shell.room.startedByUrl[0].first, kOtherLink);
}

TEST(StartUp, EveryLinkAfterCompletionGoesToTheRoomAtOnce)
{
    ShellFixture shell;
    shell.main->onInvoke({kLink});
    shell.complete();
    shell.main->onInvoke({kLink});
    shell.main->onInvoke({});
    shell.main->onInvoke({QStringLiteral("/home/user/notes.txt")});
    shell.main->onInvoke({kOtherLink});
    // One start comes from the link held until completion and two from later calls. The empty list
    // and the file path are ignored, while the repeated link counts again: duplicates are not
    // filtered.
    ASSERT_EQ(shell.room.startedByUrl.size(), 3);
    EXPECT_EQ(shell.room.startedByUrl[1].first, kLink);
    EXPECT_EQ(shell.room.startedByUrl[2].first, kOtherLink);
    EXPECT_EQ(shell.main->connectionURL(), kOtherLink);
}

TEST(StartUp, AnEmptyOrForeignArgumentIsNoLaunchLink)
{
    ShellFixture shell;
    shell.main->onInvoke({QStringLiteral("")});
    // Neither argument is kept, so completion finds no link and falls back to the link form, just
    // as with no arguments at all.
    shell.main->onInvoke({QStringLiteral("https://rooms.example/r1")});
    shell.complete();
    EXPECT_TRUE(shell.room.startedByUrl.isEmpty());
    EXPECT_EQ(shell.layout(), QStringLiteral("ConnectionUrlForm"));
}

TEST(StartUp, CompletesOnce)
{
    ShellFixture shell;
    shell.complete();
    auto *first = shell.main->appController;
    // A second completion must change nothing. Were the controllers built again, the pointer would
    // differ and the room could be started twice.
    shell.complete();
    EXPECT_EQ(shell.main->appController, first);
}

TEST(StartUp, DefaultLanguageFromTheDevice)
{
    ShellFixture shell;
    shell.complete();
    // The machine's language is not known in advance, so the expected locale is worked out with
    // the controller's own functions. en_US closes the chain as the fallback; on an English device
    // both ends are en_US.
    const QString expected =
        shell::AppController::localeForDeviceLanguage(shell::AppController::deviceLanguageCode());
    ASSERT_FALSE(Texts::Instance()->localeChain().isEmpty());
    EXPECT_EQ(Texts::Instance()->localeChain().constFirst(), expected);
    EXPECT_EQ(Texts::Instance()->localeChain().constLast(), QStringLiteral("en_US"));
}

struct LanguageRow {
    const char *code;
    const char *locale;
};

class DefaultLanguage : public ::testing::TestWithParam<LanguageRow> {};

TEST_P(DefaultLanguage, FirstPieceOfTheCode)
{
    EXPECT_EQ(shell::AppController::localeForDeviceLanguage(QString::fromLatin1(GetParam().code)),
              QString::fromLatin1(GetParam().locale));
}

// Only an underscore divides the code: es_MX gives es and so es_AR, while pt-BR stays in one
// piece, matches nothing and falls back to en_US, as do unknown and empty codes.
INSTANTIATE_TEST_SUITE_P(Codes, DefaultLanguage,
                         ::testing::Values(LanguageRow{"es", "es_AR"},
                                           LanguageRow{"es_MX", "es_AR"},
                                           LanguageRow{"pt_BR", "pt_PT"},
                                           LanguageRow{"pt-BR", "en_US"},
                                           LanguageRow{"en_GB", "en_US"},
                                           LanguageRow{"fr", "en_US"}, LanguageRow{"", "en_US"}));

// An empty link stands for no launch link among the arguments.
struct ArgumentsRow {
    QStringList arguments;
    QString link;
};

class LaunchLinkFilter : public ::testing::TestWithParam<ArgumentsRow> {};

TEST_P(LaunchLinkFilter, OnlyArgumentsInTheAppsScheme)
{
    EXPECT_EQ(LaunchArguments::launchLink(GetParam().arguments, QStringLiteral("vantrelzym://")),
              GetParam().link);
}

// The scheme is matched without regard to case, but the argument is returned as written. It may
// follow other arguments, yet must stand at the very start of its own: a link inside a query, a
// single slash or a leading space does not count.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LaunchLinkFilter,
    ::testing::Values(
        ArgumentsRow{{}, QString()}, ArgumentsRow{{QStringLiteral("")}, QString()},
        ArgumentsRow{{QStringLiteral("vantrelzym://?eventKey=a")},
                     QStringLiteral("vantrelzym://?eventKey=a")},
        ArgumentsRow{{QStringLiteral("VantrelZym://?eventKey=a")},
                     QStringLiteral("VantrelZym://?eventKey=a")},
        ArgumentsRow{{QStringLiteral("notes.txt"), QStringLiteral("vantrelzym://?eventKey=b")},
                     QStringLiteral("vantrelzym://?eventKey=b")},
        ArgumentsRow{{QStringLiteral("https://rooms.example/?x=vantrelzym://")}, QString()},
        ArgumentsRow{{QStringLiteral("vantrelzym:/?eventKey=a")}, QString()},
        ArgumentsRow{{QStringLiteral(" vantrelzym://?eventKey=a")}, QString()}));

} // namespace
