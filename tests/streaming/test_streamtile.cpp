// A stream tile: its menu's quadrants by phase and flags, the menu's sizes, the body's menu
// life and mute flags, the mask, and the window's events.
#include "platform/i18n/texts.h"
#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "room/context/roomcontext.h"
#include "shell/commons/commonuistyles.h"
#include "shell/properties/phoneproperties.h"
#include "shell/properties/tabletproperties.h"
#include "streaming/mutestreamevent.h"
#include "streaming/testpatternvideoview.h"
#include "streaming/tilemaskshape.h"
#include "streaming/togglecameraevent.h"
#include "streaming/videobroadcastcomponent.h"
#include "streaming/videobroadcastwindow.h"
#include "streaming/videomenucomponent.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;

namespace {

// Gives the expected side of the label checks. A missing text comes back as an empty string, so
// comparing two missing texts would succeed.
QString text(const char *key)
{
    return Texts::Instance()->textOr(textKey(key), QString());
}

// A bare tile body with its name panel and video parts, as the skin declares them.
class TileBodyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RoomContext::resetForTesting();
        events.clear();
        body = std::make_unique<VideoBroadcastComponent>();
        body->setSize(QSizeF(300, 200));
        // The parts are found by object name and have to be there, with the holder sized, before
        // completeBare; the first mask takes its size from the holder.
        name = addPart("participantNameContainer");
        holder = addPart("videoHolder");
        holder->setSize(QSizeF(300, 200));
        addPart("videoMaskHolder");
        body->completeBare();
        body->setStreamName(QStringLiteral("stream7"));
        for (const QString &type :
             {MuteStreamEvent::EVENT_MUTEVIDEO, MuteStreamEvent::EVENT_MUTEAUDIO}) {
            // Mute events are logged as type, stream and state, with the bool written as 1 or 0:
            // "muteVideo stream7 1". The static cast relies on these two types being raised with a
            // MuteStreamEvent.
            body->addEventListener(type, [this](Event &e) {
                const auto &mute = static_cast<MuteStreamEvent &>(e);
                events << QStringLiteral("%1 %2 %3")
                              .arg(mute.type(), mute.StreamName())
                              .arg(mute.Muted());
            });
        }
        for (const QString &type : {ToggleCameraEvent::EVENT_TOGGLECAMERA,
                                    VideoBroadcastComponent::EVENT_OPENBROADCASTCONFIG})
            body->addEventListener(type, [this](Event &e) { events << e.type(); });
    }
    void TearDown() override
    {
        // Also called by hand between the rows of the quadrant test, so SetUp and TearDown must
        // work repeatedly on one fixture. The parts are children of the body and go with it; SetUp
        // assigns their pointers anew.
        body.reset();
        VirtualTime::flushPosted();
    }

    QQuickItem *addPart(const char *partName)
    {
        auto *item = new QQuickItem(body.get());
        item->setObjectName(QLatin1String(partName));
        return item;
    }

    void open()
    {
        body->showMenu();
        // Two units past the fade's length make sure that its end has been handled and the menu
        // counts as open.
        vt.advance(VideoBroadcastComponent::fadeDuration() + 2);
    }

    VirtualTime vt{1};
    std::unique_ptr<VideoBroadcastComponent> body;
    QQuickItem *name = nullptr;
    QQuickItem *holder = nullptr;
    QStringList events;
};

} // namespace

// Runs ten rows in three phases each. A tap must have its effect in the open phase and none during
// either fade.
TEST_F(TileBodyTest, QuadrantsActOnlyWhileTheMenuIsOpen)
{
    struct Flags {
        bool showingCamera, broadcastMode, showConfigButton, allowChangeCamera, videoMuted;
    };
    const Flags ownTile{true, true, true, false, false};
    const Flags preview{true, true, false, true, false};
    const Flags previewMuted{true, true, false, true, true};
    const Flags remote{true, false, false, false, false};
    const Flags noCamera{false, false, false, false, false};
    // The events and the flags afterwards describe the open phase only. In the two fading phases
    // the test expects no event and the flags as they were set.
    struct Row {
        const char *what;
        Flags flags;
        int quadrant;
        QStringList events;
        bool videoMutedAfter, audioMutedAfter;
    };
    const Row rows[] = {
        {"own tile: video", ownTile, 1, {"muteVideo stream7 1"}, true, false},
        {"own tile: configuration", ownTile, 2, {"openBroadcastConfig"}, false, false},
        {"own tile: audio", ownTile, 3, {"muteAudio stream7 1"}, false, true},
        {"own tile: back", ownTile, 4, {}, false, false},
        {"preview: camera switch", preview, 2, {"toggleCamera"}, false, false},
        {"preview muted: no camera switch", previewMuted, 2, {}, true, false},
        {"preview muted: unmute", previewMuted, 1, {"muteVideo stream7 0"}, false, false},
        {"remote: no second entry", remote, 2, {}, false, false},
        {"remote: audio", remote, 3, {"muteAudio stream7 1"}, false, true},
        {"no camera: the first quadrant ignores taps", noCamera, 1, {}, false, false},
    };
    enum Phase { FadingIn, Open, FadingOut };
    for (const Row &row : rows) {
        for (Phase phase : {FadingIn, Open, FadingOut}) {
            SCOPED_TRACE(QStringLiteral("%1, phase %2")
                             .arg(QLatin1String(row.what))
                             .arg(phase)
                             .toStdString());
            // GoogleTest builds the fixture once for the whole test, so each combination makes its
            // own fresh body and empty event log here.
            TearDown();
            SetUp();
            // The flags are set before showMenu because a new menu takes its starting state from
            // the body.
            body->setShowingCamera(row.flags.showingCamera);
            body->setBroadcastMode(row.flags.broadcastMode);
            body->setShowConfigButton(row.flags.showConfigButton);
            body->setAllowChangeCamera(row.flags.allowChangeCamera);
            body->setVideoMutedByClient(row.flags.videoMuted);
            body->showMenu();
            VideoMenuComponent *menu = body->menu();
            ASSERT_NE(menu, nullptr);
            // 100 units fall inside the fade-in. The fade-out phase first waits until the menu is
            // fully open, then goes 50 units into the closing.
            vt.advance(phase == FadingIn ? 100 : VideoBroadcastComponent::fadeDuration() + 2);
            if (phase == FadingOut) {
                body->hideMenu();
                vt.advance(50);
            }
            EXPECT_EQ(menu->isOpen(), phase == Open);
            // Calls the tap handler directly, so the result does not depend on where the quadrants
            // lie on the screen.
            menu->quadrantTapped(row.quadrant);
            if (phase != Open) {
                EXPECT_EQ(events, QStringList{});
                EXPECT_EQ(body->VideoMutedByClient(), row.flags.videoMuted);
                EXPECT_FALSE(body->AudioMutedByClient());
                continue;
            }
            EXPECT_EQ(events, row.events);
            EXPECT_EQ(body->VideoMutedByClient(), row.videoMutedAfter) << "followed back";
            EXPECT_EQ(menu->VideoMutedByClient(), row.videoMutedAfter);
            EXPECT_EQ(body->AudioMutedByClient(), row.audioMutedAfter);
            // A tap that mutes the video withdraws the camera switch and one that unmutes offers
            // it. Rows without an event changed nothing and are left out.
            if (row.quadrant == 1 && !row.events.isEmpty()) {
                EXPECT_EQ(menu->AllowChangeCamera(), !menu->VideoMutedByClient());
            }
            if (row.quadrant == 4) {
                // The menu stops being open at once but exists until the fade ends. It is read
                // before the clock moves on, as the pointer must not be used afterwards.
                EXPECT_FALSE(menu->isOpen()) << "back starts the fade-out";
                vt.advance(VideoBroadcastComponent::fadeDuration() + 2);
                EXPECT_EQ(body->menu(), nullptr);
            } else {
                vt.advance(1000);
                EXPECT_EQ(body->menu(), menu) << "the menu stays open";
            }
        }
    }
}

TEST_F(TileBodyTest, PreviewMenuOffersTheCameraSwitchAgainWhenUnmuted)
{
    body->setBroadcastMode(true);
    body->setAllowChangeCamera(true);
    open();
    VideoMenuComponent *menu = body->menu();
    EXPECT_TRUE(menu->secondQuadrantOffered());
    menu->quadrantTapped(VideoMenuComponent::First);
    // No time passes between the tap and this check, so the change cannot depend on a fade.
    EXPECT_FALSE(menu->secondQuadrantOffered()) << "muted: the switch is hidden at once";
    EXPECT_EQ(menu->firstLabelText(), text("message.video.unmute"));
    menu->quadrantTapped(VideoMenuComponent::First);
    EXPECT_TRUE(menu->secondQuadrantOffered());
    EXPECT_EQ(menu->firstLabelText(), text("message.video.mute"));
    EXPECT_EQ(menu->secondLabelText(), text("message.video.switchCamera"));
}

TEST(VideoMenu, LabelFontsAndTexts)
{
    PhoneProperties phone;
    TabletProperties tablet;
    struct Row {
        qreal height;
        bool onPhone;
        qreal font, second;
    };
    // The expected sizes fit 0.055 of the height with a floor of 9: 400 gives 22, while 160 gives
    // 8.8 and is raised to 9. On a phone the second label is 0.95 of that, so 22 becomes 20.9 and
    // 9 becomes 8.55.
    for (const Row &row : {Row{100, false, 9, 9}, Row{100, true, 9, 8.55}, Row{400, false, 22, 22},
                           Row{400, true, 22, 20.9}, Row{160, true, 9, 8.55}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(row.height).arg(row.onPhone).toStdString());
        RoomContext::setCurrentDeviceProperties(row.onPhone
                                                    ? static_cast<DeviceProperties *>(&phone)
                                                    : static_cast<DeviceProperties *>(&tablet));
        VideoMenuComponent menu;
        menu.setSize(QSizeF(300, row.height));
        menu.completeBare();
        EXPECT_NEAR(menu.labelFontSize(), row.font, 1e-9);
        EXPECT_NEAR(menu.secondLabelFontSize(), row.second, 1e-9);
    }
    // Both profiles are locals of this test, so the shared pointer is cleared before they go out
    // of scope.
    RoomContext::setCurrentDeviceProperties(nullptr);

    VideoMenuComponent menu;
    menu.completeBare();
    EXPECT_EQ(menu.firstLabelText(), text("message.video.mute"));
    EXPECT_EQ(menu.secondLabelText(), text("message.video.switchCamera"));
    EXPECT_EQ(menu.thirdLabelText(), text("message.video.mute"));
    EXPECT_EQ(menu.fourthLabelText(), text("message.video.goBack"));
    EXPECT_FALSE(menu.fourthLabelText().isEmpty());
    // Without a camera picture the first label offers to unmute, although the local video flag was
    // never set.
    menu.setShowingCamera(false);
    menu.setShowConfigButton(true);
    menu.setAudioMutedByClient(true);
    EXPECT_EQ(menu.firstLabelText(), text("message.video.unmute"));
    EXPECT_EQ(menu.secondLabelText(), text("message.video.config"));
    EXPECT_EQ(menu.thirdLabelText(), text("message.video.unmute"));
}

TEST_F(TileBodyTest, NoSecondMenuWhileOneFadesOutAndFlagsReachAnOpenMenu)
{
    open();
    VideoMenuComponent *first = body->menu();
    body->showMenu();
    EXPECT_EQ(body->menu(), first);
    body->hideMenu();
    vt.advance(50);
    body->showMenu();
    EXPECT_EQ(body->menu(), first) << "no second menu while one fades out";
    EXPECT_TRUE(body->showingMenu()) << "true through the fade-out";
    // 50 units of the fade-out have already passed, so one full fade length is more than enough to
    // reach its end.
    vt.advance(VideoBroadcastComponent::fadeDuration());
    EXPECT_FALSE(body->showingMenu());

    // Local flags written on the body reach an open menu; sender flags leave it alone.
    open();
    VideoMenuComponent *menu = body->menu();
    body->setVideoMutedByClient(true);
    body->setAudioMutedByClient(true);
    EXPECT_TRUE(menu->VideoMutedByClient());
    EXPECT_TRUE(menu->AudioMutedByClient());
    // Switching the sender's flag off and on would disturb the menu's local flag if the two were
    // mixed up; it has to stay true.
    body->setVideoMutedBySender(false);
    body->setVideoMutedBySender(true);
    body->setAudioMutedBySender(true);
    EXPECT_TRUE(menu->VideoMutedByClient());
    body->setVideoMutedByClient(false);
    EXPECT_FALSE(menu->VideoMutedByClient());
    EXPECT_TRUE(body->VideoMutedBySender()) << "unmuting locally keeps the sender's mute";
    EXPECT_EQ(events, QStringList{}) << "writing a flag raises nothing";

    // Without a menu a flag only changes the body; the next menu starts from it.
    body->hideMenu();
    vt.advance(VideoBroadcastComponent::fadeDuration() + 2);
    // Changed while no menu exists, so the next menu can only learn the new value from the body.
    body->setAudioMutedByClient(false);
    open();
    EXPECT_FALSE(body->menu()->AudioMutedByClient());
    EXPECT_FALSE(body->menu()->VideoMutedByClient());
}

TEST_F(TileBodyTest, NamePanelGivesWayToTheMenuUnlessTheNameIsHidden)
{
    open();
    EXPECT_DOUBLE_EQ(name->opacity(), 0);
    body->hideMenu();
    vt.advance(VideoBroadcastComponent::fadeDuration() + 2);
    EXPECT_DOUBLE_EQ(name->opacity(), 1);

    body->setShowPublisherName(false);
    // 0.4 is neither of the values that the fades end on, so the panel keeps it only if opening
    // and closing leave its opacity alone.
    name->setOpacity(0.4);
    open();
    EXPECT_DOUBLE_EQ(name->opacity(), 0.4);
    body->hideMenu();
    vt.advance(VideoBroadcastComponent::fadeDuration() + 2);
    EXPECT_DOUBLE_EQ(name->opacity(), 0.4);
}

TEST_F(TileBodyTest, ARemovedBodyStopsItsFades)
{
    open();
    body->hideMenu();
    vt.advance(50);
    // Destroys the body in the middle of the fade-out. The test passes if advancing the clock
    // afterwards runs nothing that still points to it.
    body.reset();
    vt.advance(1000); // the fade-out's end would reach a deleted body
    SUCCEED();
}

TEST_F(TileBodyTest, MaskIsRebuiltAtTheHoldersSizeWithRoundedTopCorners)
{
    TileMaskShape *first = body->maskShape();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), QSizeF(300, 200));
    EXPECT_DOUBLE_EQ(first->radius(), CommonUIStyles::Instance()->BaseContainerRadius() * 0.5);
    EXPECT_EQ(first->parentItem()->objectName(), "videoMaskHolder");
    // Resizing the holder replaces the shape instead of changing it. The old one is still read
    // below for its radius, so it may leave the holder's children at once but must not be deleted
    // before posted events run.
    holder->setSize(QSizeF(120, 90));
    TileMaskShape *second = body->maskShape();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->size(), QSizeF(120, 90));
    EXPECT_DOUBLE_EQ(second->radius(), first->radius());
    EXPECT_EQ(body->partItem(QStringLiteral("videoMaskHolder"))->childItems(),
              QList<QQuickItem *>{second});

    QImage painted(120, 90, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is cleared first; otherwise the alpha values at
    // the corners would mean nothing.
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    second->paint(&painter);
    painter.end();
    EXPECT_EQ(qAlpha(painted.pixel(0, 0)), 0) << "top-left corner cut";
    EXPECT_EQ(qAlpha(painted.pixel(119, 0)), 0) << "top-right corner cut";
    EXPECT_EQ(qAlpha(painted.pixel(0, 89)), 255) << "bottom corners square";
    EXPECT_EQ(qAlpha(painted.pixel(119, 89)), 255);
}

TEST(VideoBroadcastWindowTest, NameSettersAndEventsPassedOn)
{
    VirtualTime vt{1};
    VideoBroadcastWindow window;
    window.setSize(QSizeF(200, 150));
    window.completeBare();
    VideoBroadcastComponent *body = window.broadcastComponent();
    ASSERT_NE(body, nullptr);
    window.setStreamName(QStringLiteral("pub9"));
    EXPECT_EQ(window.objectName(), "pub9-Video");
    EXPECT_EQ(body->streamPublishedName(), "pub9");
    window.setPublisherName(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(body->publisherName(), "<b>x</b>");
    window.setBroadcastMode(true);
    window.setVideoMutedBySender(true);
    window.setLoading(true);
    EXPECT_TRUE(body->BroadcastMode());
    EXPECT_TRUE(body->VideoMutedBySender());
    EXPECT_TRUE(body->Loading());
    window.setMicActivityLevel(42);
    EXPECT_DOUBLE_EQ(body->MicActivityLevel(), 42);
    EXPECT_DOUBLE_EQ(window.MicActivityLevel(), 42);

    auto *view = new TestPatternVideoView;
    window.setVideoView(view);
    EXPECT_EQ(view->size(), body->size());
    window.setSize(QSizeF(300, 220));
    EXPECT_EQ(view->size(), body->size()) << "the view follows its holder";

    QStringList raised;
    for (const QString &type : {MuteStreamEvent::EVENT_MUTEVIDEO, MuteStreamEvent::EVENT_MUTEAUDIO,
                                ToggleCameraEvent::EVENT_TOGGLECAMERA,
                                VideoBroadcastComponent::EVENT_OPENBROADCASTCONFIG})
        window.addEventListener(type, [&](Event &e) {
            // One listener serves all four types here, and only the mute events carry a stream and
            // a state, so the cast decides how each one is logged.
            const auto *mute = dynamic_cast<const MuteStreamEvent *>(&e);
            raised << (mute ? QStringLiteral("%1 %2 %3")
                                  .arg(e.type(), mute->StreamName())
                                  .arg(mute->Muted())
                            : e.type());
        });
    body->dispatchEvent(MuteStreamEvent(MuteStreamEvent::EVENT_MUTEVIDEO, "pub9", true));
    body->dispatchEvent(MuteStreamEvent(MuteStreamEvent::EVENT_MUTEAUDIO, "pub9", false));
    body->dispatchEvent(ToggleCameraEvent());
    body->dispatchEvent(VideoBroadcastComponent::EVENT_OPENBROADCASTCONFIG);
    // Four events are raised on the body but three arrive at the window: the camera switch is not
    // passed on.
    EXPECT_EQ(raised, (QStringList{"muteVideo pub9 1", "muteAudio pub9 0", "openBroadcastConfig"}));

    body->showMenu();
    vt.advance(VideoBroadcastComponent::fadeDuration() + 2);
    // The flag travels from the window to the body and on to the open menu.
    window.setVideoMutedByClient(true);
    EXPECT_TRUE(body->menu()->VideoMutedByClient()) << "a flag set on the window";
    window.closeMenu();
    vt.advance(VideoBroadcastComponent::fadeDuration() + 2);
    EXPECT_FALSE(body->showingMenu());
    // This test has no fixture to clean up after it, so posted events are flushed while the window
    // still exists.
    VirtualTime::flushPosted();
}
