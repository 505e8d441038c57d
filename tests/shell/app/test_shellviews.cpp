// The link form, the name form and the room-not-available screen drawn by the application
// object's skin, offscreen at a phone's and a tablet's size; each image is written under
// build/artifacts/ for a person to look at.
#include "fakeshellroom.h"
#include "platform/i18n/texts.h"
#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "shell/app/main.h"
#include "shell/context/appcontext.h"
#include "shell/controllers/integrationcontroller.h"
#include "shell/controllers/layoutcontroller.h"
#include "shell/join/joinflow.h"
#include "shell/properties/deviceproperties.h"
#include "support/testenv.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;
using namespace vz::test;

namespace {

// One row of the size table at the foot of the file. The window is in logical units and sizes the
// scene, while stage and dpi are the pixel count and density from which the device is classified;
// phone is the verdict expected from these two. The name ends up in the test's name and in the
// image's file name.
struct Device {
    const char *name;
    QSize window;
    QSizeF stage;
    qreal dpi;
    bool phone;
};

class ShellViews : public ::testing::TestWithParam<Device> {
protected:
    void SetUp() override
    {
        // AppContext and the room maker are static and outlive a single test, so both are set
        // before Main is created; state left by an earlier test would otherwise leak into this
        // one.
        AppContext::reset();
        Texts::Instance()->setLocaleChain({QStringLiteral("en_US")});
        Main::setRoomMaker([](Main &, QQuickItem *) { return std::make_unique<FakeShellRoom>(); });
        const Device &device = GetParam();
        window.resize(device.window);
        ViewFactory *factory = ViewFactory::forEngine(&engine);
        // Size and stage are handed over with the creation, so they are known before
        // applicationComplete() below. The item gets the window's logical size, which lets
        // expectOnScreen() compare parts against the window.
        main = factory->create<Main>(QStringLiteral("Vantrelzym.Shell.App.Skins"),
                                     QStringLiteral("Main"),
                                     {{QStringLiteral("width"), device.window.width()},
                                      {QStringLiteral("height"), device.window.height()},
                                      {QStringLiteral("stageSize"), device.stage},
                                      {QStringLiteral("stageDotsPerInch"), device.dpi}},
                                     window.contentItem());
        // A fatal failure here skips the test body, but TearDown still runs; deleting the null
        // main is then harmless.
        ASSERT_NE(main, nullptr) << factory->errorString().toStdString();
        window.show();
        main->applicationComplete();
        // The splash goes once its minimum time has passed and the application is complete. Both
        // hold after this step, with 100 ms to spare, so each test starts on the screen behind the
        // splash. The clock is virtual and nobody really waits.
        time.advance(Main::SPLASH_MINIMUM_MS + 100);
    }
    void TearDown() override
    {
        // Main goes first, while the window, the engine and the clock still exist; as members of
        // the fixture they are destroyed only after TearDown.
        delete main;
        Main::setRoomMaker(nullptr);
        AppContext::reset();
    }

    // Usable only after applicationComplete(), which SetUp has called by the time a test body
    // runs.
    JoinFlow &flow() { return main->integrationController->flow(); }

    // The two expect helpers check the result for null; tests that use it directly rely on the
    // part being there.
    QQuickItem *part(const char *name) { return main->partItem(QString::fromLatin1(name)); }

    // The part is on screen: visible along its whole chain, of some size, inside the window.
    void expectOnScreen(const char *name)
    {
        QQuickItem *item = part(name);
        // This leaves only the helper. The calling test goes on and reports its other parts too.
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(item->isVisible()) << name;
        // Mapping to the scene applies each position and scale on the way up, so a part that a
        // parent shrinks to nothing fails the size checks as well.
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        EXPECT_GT(r.width(), 0) << name;
        EXPECT_GT(r.height(), 0) << name;
        const QRectF screen(QPointF(0, 0), QSizeF(window.size()));
        // Half a logical unit of slack absorbs fractional layout: in a window 360 wide, a part
        // from 0 to 360.4 passes and one reaching 360.6 fails.
        EXPECT_TRUE(screen.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r))
            << name << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
    // The part must exist, so a misspelt name cannot pass as hidden. Opacity does not count: a
    // part faded to zero is still visible to isVisible().
    void expectHidden(const char *name)
    {
        QQuickItem *item = part(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->isVisible()) << name;
    }

    // Lets the fades end and the positioners lay out, then writes the image.
    QString grab(const char *screen)
    {
        time.advance(400);
        // The first image is thrown away. Rendering it carries out pending layout work, and
        // whatever that moves is drawn in place by the second grab.
        window.grabWindow();
        const QImage image = window.grabWindow();
        // The image is in device pixels: at a ratio of 2 the 360x640 window gives 720x1280.
        EXPECT_EQ(image.size(), window.size() * window.devicePixelRatio());
        // The device name keeps the sizes apart, as in shell_linkform_phone.png and
        // shell_linkform_tablet.png.
        const QString path =
            QDir(artifactsDir())
                .filePath(QStringLiteral("shell_%1_%2.png")
                              .arg(QLatin1String(screen), QLatin1String(GetParam().name)));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
        return path;
    }

    // Declared first, so the virtual clock is in place before the engine and window are built and
    // is destroyed after them.
    VirtualTime time;
    QQmlEngine engine;
    QQuickWindow window;
    Main *main = nullptr;
};

const QVariantMap kDetails{{QStringLiteral("title"), QStringLiteral("Physics 101: waves")},
                           {QStringLiteral("organizedBy"), QStringLiteral("Ana Teacher")},
                           {QStringLiteral("date"), QStringLiteral("2026-12-26")},
                           {QStringLiteral("startHour"), QStringLiteral("10:00")},
                           {QStringLiteral("endHour"), QStringLiteral("11:30")},
                           {QStringLiteral("timeZone"), QStringLiteral("GMT-03:00")}};

TEST_P(ShellViews, TheDeviceProfileFitsTheSize)
{
    ASSERT_NE(main->deviceProperties(), nullptr);
    EXPECT_EQ(main->deviceProperties()->IsPhone(), GetParam().phone);
    EXPECT_FALSE(main->splashShown());
    expectHidden("splashScreen");
}

TEST_P(ShellViews, LinkForm)
{
    ASSERT_EQ(main->currentLayout(), QStringLiteral("ConnectionUrlForm"));
    main->setJoinUrlText(QStringLiteral("https://rooms.example/physics-101"));
    // Grabbing comes before the geometry checks on purpose: it advances the clock and renders, so
    // the parts have their final places when they are measured.
    grab("linkform");
    expectOnScreen("enterRoomLogoContainer");
    expectOnScreen("txtJoinRoomURL");
    expectOnScreen("btnGoToJoinURL");
    expectOnScreen("privacyPolicyButtonContainer");
    expectHidden("connectionErrorWindow");
    expectHidden("roomAvailableView");
    expectHidden("roomNotAvailableView");
    expectHidden("roomContainer");
    EXPECT_EQ(part("txtJoinRoomURL")->property("text").toString(),
              QStringLiteral("https://rooms.example/physics-101"));
    // The logo sits above the form.
    const QQuickItem *logo = part("enterRoomLogoContainer");
    const QQuickItem *field = part("txtJoinRoomURL");
    // The logo's bottom edge is compared with the field's top edge, both in scene coordinates
    // since the two have different origins. Touching edges pass.
    EXPECT_LE(logo->mapToScene(QPointF(0, logo->height())).y(), field->mapToScene({0, 0}).y());

    // An empty message still opens the error window, and the rejected link is cleared from the
    // field.
    flow().showInvalidLink(QString());
    grab("linkform_error");
    expectOnScreen("connectionErrorWindow");
    EXPECT_EQ(part("txtJoinRoomURL")->property("text").toString(), QString());
}

// Nothing ticks while the link form waits for the user: the connecting screen's turning image
// runs only while that screen shows.
TEST_P(ShellViews, NoAnimationRunsAtRestOnTheLinkForm)
{
    ASSERT_EQ(main->currentLayout(), QStringLiteral("ConnectionUrlForm"));
    // One second lets start-up transitions run out, so that an animation still running afterwards
    // is one that would never stop by itself.
    time.advance(1000);
    EXPECT_FALSE(time.animationsRunning());

    // The layout is written straight into the context, without a join attempt; the screen has to
    // follow it in both directions.
    AppContext::setCurrentLayout(QStringLiteral("Connecting"));
    time.advance(100);
    expectOnScreen("connectingComponent");
    EXPECT_TRUE(time.animationsRunning()) << "the connecting image turns while shown";

    AppContext::setCurrentLayout(QStringLiteral("ConnectionUrlForm"));
    time.advance(100);
    EXPECT_FALSE(time.animationsRunning());
}

TEST_P(ShellViews, LinkFieldWritesWhatIsTypedBack)
{
    part("txtJoinRoomURL")->setProperty("text", QStringLiteral("typed"));
    // A programmatic write is not an edit; typing is simulated through the field's signal.
    QMetaObject::invokeMethod(part("txtJoinRoomURL"), "textEdited");
    EXPECT_EQ(main->joinUrlText(), QStringLiteral("typed"));
    // The way back must still work after an edit: a value set on main reaches the field even
    // though the field's own text was written in between.
    main->setJoinUrlText(QStringLiteral(""));
    EXPECT_EQ(part("txtJoinRoomURL")->property("text").toString(), QString());
}

TEST_P(ShellViews, NameForm)
{
    flow().showRoomDetails(kDetails);
    // Building the form does not finish the job; showLastBuildedLayout() makes it the current
    // layout, which is why the assertion follows that call.
    flow().buildNameAndTokenForm(true);
    main->layoutController->showLastBuildedLayout();
    ASSERT_EQ(main->currentLayout(), QStringLiteral("DisplayNameAndTokenForm"));
    grab("nameform");
    expectOnScreen("roomAvailableWindow");
    expectOnScreen("txtDisplayUserName");
    expectOnScreen("txtAccesCode");
    expectHidden("connectionUrlForm");
    // Masking lets the field carry further hints without failing. The two required ones tell the
    // keyboard not to store the access code and not to suggest words for it.
    const int hints = part("txtAccesCode")->property("inputMethodHints").toInt();
    EXPECT_EQ(hints & (Qt::ImhSensitiveData | Qt::ImhNoPredictiveText),
              Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);

    flow().showNameAndTokenError(QString());
    grab("nameform_error");
    expectOnScreen("displayNameAndTokenErrorWindow");
}

TEST_P(ShellViews, RoomNotAvailable)
{
    flow().showRoomDetails(kDetails);
    // If the text key is not found the message is empty, and the checks below still apply because
    // they look at the windows and not at the wording.
    flow().buildRoomAccessError(
        Texts::Instance()->textOr(QStringLiteral("message.error.meetingNotStarted"), QString()),
        true);
    main->layoutController->showLastBuildedLayout();
    ASSERT_EQ(main->currentLayout(), QStringLiteral("RoomNotAvailable"));
    grab("roomnotavailable");
    expectOnScreen("roomNotAvailableWindow");
    expectOnScreen("roomNotAvailableErrorWindow");
    expectHidden("roomAvailableView");
}

TEST_P(ShellViews, PrivacyPolicyOverTheLinkForm)
{
    // A link is filled in first so that the test can follow it: the field is emptied and disabled
    // while the policy is open, and gets the same link back once it closes.
    main->setJoinUrlText(QStringLiteral("https://rooms.example/physics-101"));
    main->showPrivacyPolicy();
    PrivacyPolicyWindow *policy = main->policyWindow();
    ASSERT_NE(policy, nullptr);
    // The skinned overlay, inside its container, over the whole application object.
    EXPECT_NE(policy->part(QStringLiteral("okButton")), nullptr);
    EXPECT_EQ(policy->parentItem(), part("privacyPolicyContentContainer"));
    grab("privacypolicy");
    expectOnScreen("privacyPolicyContentContainer");
    EXPECT_EQ(policy->width(), main->width());
    EXPECT_FALSE(part("txtJoinRoomURL")->isEnabled());
    EXPECT_EQ(part("txtJoinRoomURL")->property("text").toString(), QString());

    policy->okTapped();
    time.advance(50);
    expectHidden("privacyPolicyContainer");
    EXPECT_TRUE(part("txtJoinRoomURL")->isEnabled());
    EXPECT_EQ(part("txtJoinRoomURL")->property("text").toString(),
              QStringLiteral("https://rooms.example/physics-101"));
}

// The diagonals fall well on either side of the limit: 1080x1920 pixels at 480 dpi measure about
// 4.6 inches, 1536x2048 at 264 dpi about 9.7. The names become part of the test names, so they may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, ShellViews,
                         ::testing::Values(Device{"phone", {360, 640}, {1080, 1920}, 480, true},
                                           Device{"tablet", {768, 1024}, {1536, 2048}, 264, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
