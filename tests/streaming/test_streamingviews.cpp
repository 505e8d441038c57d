// The streaming views skinned in the room offscreen at a phone size (390 x 844) and a tablet size
// (1024 x 768): the video window's grid with 1, 4, 5 and 7 tiles and the audio-only list in both
// states, the own tile beside two remote tiles, the own tile with its menu open, a remote tile's
// mute marks, the folded list floating above the main menu and a publisher name shown as typed.
// Images go to build/artifacts.
#include "gateway/entities/userdto.h"
#include "platform/i18n/texts.h"
#include "platform/media/audiocapture.h"
#include "platform/media/videocapture.h"
#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "room/components/overlaybasecomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "room/storage/appstoragemanager.h"
#include "room/ui/mainmenuwindow.h"
#include "shell/commons/commonuistyles.h"
#include "shell/properties/phoneproperties.h"
#include "shell/properties/tabletproperties.h"
#include "streaming/audiosubscriberitem.h"
#include "streaming/audiosubscribrerswindow.h"
#include "streaming/broadcastconfigurationwindow.h"
#include "streaming/camera.h"
#include "streaming/streamingcontroller.h"
#include "streaming/streamingdevicesmanager.h"
#include "streaming/streammingwindow.h"
#include "streaming/testpatternvideoview.h"
#include "streaming/videobroadcastcomponent.h"
#include "streaming/videobroadcastwindow.h"
#include "streaming/videomenucomponent.h"
#include "support/offscreenview.h"
#include "support/testenv.h"
#include "support/viewstyles.h"

#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vz;
using vz::test::kViewDevices;
using vz::test::sceneRect;
using vz::test::ViewDevice;

namespace {

// Builds a room in an offscreen window for one device of kViewDevices and lets the tests drive it
// through the streaming controller. SetUp resets the shared singletons, applies the device's
// styles, creates the RoomComponent and fetches the video window. A test then adds tiles with
// addTile, changes state by setters or events, and calls settle so that layout and fades run out
// in virtual time before it reads geometry or grabs an image. TearDown puts the shared state back
// for the next test.
class StreamingViewsTest : public ::testing::TestWithParam<ViewDevice> {
protected:
    void SetUp() override
    {
        const ViewDevice &d = GetParam();
        // The context, the event sources, the storage manager and the devices manager are shared
        // by the whole process and outlive a fixture, so they are set to a known state before the
        // room is built on them.
        RoomContext::resetForTesting();
        OverlayBaseComponent::forgetAllSources();
        AppStorageManager::Instance().setStorageDirectory(storage.path());
        StreamingDevicesManager::Instance()->setMicrophones({QStringLiteral("Built-in")});
        // The two branches create different types, so each is cast to the base to give the
        // conditional one type. The fixture keeps ownership; RoomContext is handed the bare
        // pointer, which TearDown clears before the profile dies.
        profile.reset(d.phone ? static_cast<DeviceProperties *>(new PhoneProperties)
                              : static_cast<DeviceProperties *>(new TabletProperties));
        RoomContext::setCurrentDeviceProperties(profile.get());
        test::applyStartupStyles(*profile, d.size);
        // A failed ASSERT here leaves SetUp at once. GoogleTest then skips the test body but still
        // runs TearDown, which copes with a room that was never created because deleting a null
        // pointer does nothing.
        ASSERT_TRUE(test::showWindow(window, d, QColor(0x59, 0x59, 0x5B)));
        room = ViewFactory::forEngine(&engine)->create<RoomComponent>(
            QStringLiteral("Vantrelzym.Room.Skins"), QStringLiteral("RoomComponent"), {},
            window.contentItem());
        ASSERT_NE(room, nullptr) << ViewFactory::forEngine(&engine)->errorString().toStdString();
        ui = room->uiController();
        ui->initializeRoomLayout();
        if (!d.phone)
            ui->moveWindowColumnsRight(); // the video window in front at full width
        settle();
        controller = room->streamingController();
        // A still test pattern in place of live pictures, so that the images can be compared.
        controller->setVideoViewFactory([](const QString &) {
            auto *view = new TestPatternVideoView;
            view->setSmoothing(true);
            return view;
        });
        video = qobject_cast<StreammingWindow *>(room->videoWindow());
        ASSERT_NE(video, nullptr);
        // addTile sizes its tiles from the controller's current width, while the tests expect
        // RoomContext's maximum. This check makes sure that the two agree before the first tile is
        // added.
        ASSERT_EQ(controller->VideoWidth(), RoomContext::VideosMaxWidth());
    }
    void TearDown() override
    {
        // The room goes first, while the styles, the device profile and the window it was built on
        // still exist. Posted events are flushed right after it, before the shared state below is
        // taken away.
        delete room;
        VirtualTime::flushPosted();
        StreamingDevicesManager::Instance()->setMicrophones({}, false);
        test::resetStyles();
        RoomContext::setCurrentDeviceProperties(nullptr);
        OverlayBaseComponent::forgetAllSources();
    }

    void settle()
    {
        // 700 units of virtual time must outlast the layout changes and the menu fades:
        // OwnTileWithItsMenuOpen expects the menu to be fully open after a single settle.
        // settleWindow then brings the window itself up to date.
        vt.advance(700);
        test::settleWindow(vt, window);
    }

    static qreal padding() { return CommonUIStyles::Instance()->BaseContainerPadding(); }

    // Puts a tile into the grid by way of the controller, without a real stream behind it. Names,
    // view, size and mode are set before the insertion, so the layout receives a finished tile.
    // The returned pointer is for further setup; the fixture does not delete it.
    VideoBroadcastWindow *addTile(const QString &name, const QString &publisher, bool own = false)
    {
        VideoBroadcastWindow *tile = controller->makeVideoBroadcastWindow();
        tile->setStreamName(name);
        tile->setPublisherName(publisher);
        tile->setVideoView(controller->makeVideoView(name + StreamingController::VIDEONAMESUFIX));
        // The video is framed by the padding on both sides: a 160 x 120 video with a padding of 5
        // needs a tile of 170 x 130. The tests compute their expected maximum in the same way.
        tile->setSize(QSizeF(controller->VideoWidth() + 2 * padding(),
                             controller->VideoHeight() + 2 * padding()));
        // The own tile differs from a remote one in its flags and in its way into the grid. The
        // configuration button fills the menu's second quadrant, and the activity flag makes the
        // microphone meter visible; 60 gives the meter a level to draw.
        if (own) {
            tile->setBroadcastMode(true);
            tile->setShowConfigButton(true);
            tile->setShowMicActivity(true);
            tile->setMicActivityLevel(60);
            controller->insertOwnStreamingWindowToUI(tile);
        } else {
            controller->insertStreamingWindowToUI(tile);
        }
        // The count is raised by hand and the empty-state group hidden by hand, as no stream is
        // started here. The grid test also uses this count as the index of the next tile, so each
        // call must add exactly one.
        RoomContext::setCurrentPlayingVideosCount(RoomContext::CurrentPlayingVideosCount() + 1);
        video->setNoStreamingsShown(false);
        return tile;
    }

    // Shaders draw the masks only through the RHI (the Xvfb run); the software renderer's
    // images are kept apart.
    bool masked() const
    {
        return window.rendererInterface()->graphicsApi() != QSGRendererInterface::Software;
    }
    // Returns the picture as well as storing it, so that a test can sample colours. The tests
    // index it with scene coordinates, which needs one image pixel for each scene unit.
    QImage grab(const QString &what)
    {
        return test::grabWindow(vt, window, masked() ? what : what + QStringLiteral("-software"),
                                GetParam());
    }

    // Every grid tile lies inside the video window and no two overlap.
    void expectGridFits()
    {
        const QRectF area = sceneRect(video);
        const QList<QQuickItem *> tiles = controller->visibleStreamingWindows();
        for (qsizetype i = 0; i < tiles.size(); ++i) {
            const QRectF r = sceneRect(tiles[i]);
            // The window's area is widened by half a unit on each side, so that fractional
            // positions do not fail the check.
            EXPECT_TRUE(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r))
                << tiles[i]->objectName().toStdString();
            // Starting at i + 1 compares each pair once. The first rectangle is shrunk by half a
            // unit on each side, so tiles that share an edge pass: a tile from 0 to 100 is tested
            // as 0.5 to 99.5 against a neighbour that starts at 100.
            for (qsizetype j = i + 1; j < tiles.size(); ++j)
                EXPECT_FALSE(r.adjusted(0.5, 0.5, -0.5, -0.5).intersects(sceneRect(tiles[j])))
                    << tiles[i]->objectName().toStdString() << " "
                    << tiles[j]->objectName().toStdString();
        }
    }

    // Members are destroyed in reverse order, so the clock declared first outlives the window, the
    // engine and the profile.
    VirtualTime vt{16};
    QTemporaryDir storage;
    std::unique_ptr<DeviceProperties> profile;
    // Declared before the window, so the engine is still there while the window is destroyed.
    QQmlEngine engine;
    QQuickWindow window;
    // Deleted explicitly in TearDown. The three pointers below are obtained from the room and are
    // never deleted here, so they must not be used once it is gone.
    RoomComponent *room = nullptr;
    UIController *ui = nullptr;
    StreamingController *controller = nullptr;
    StreammingWindow *video = nullptr;
};

} // namespace

// The device's name becomes the last part of each test's name. GoogleTest accepts only letters,
// digits and underscores there, and the names must differ from one another.
INSTANTIATE_TEST_SUITE_P(Devices, StreamingViewsTest, ::testing::ValuesIn(kViewDevices),
                         [](const auto &info) { return std::string(info.param.name); });

// The tiles pile up from one count to the next instead of being rebuilt, so the run also covers a
// grid that grows while in use. Each count is checked maximized, then minimized.
TEST_P(StreamingViewsTest, VideoWindowGridInBothStates)
{
    grab(QStringLiteral("videowindow-0"));
    EXPECT_TRUE(video->partItem(QStringLiteral("noStreamingsGroup"))->isVisible());
    for (int n : {1, 4, 5, 7}) {
        SCOPED_TRACE(n);
        // Adds just the missing tiles: for n = 4 the count stands at 1, so the indexes 1, 2 and 3
        // are added. The single audio subscriber joins with the first tile and stays for all later
        // counts.
        while (RoomContext::CurrentPlayingVideosCount() < n) {
            const int i = RoomContext::CurrentPlayingVideosCount();
            addTile(QStringLiteral("s%1").arg(i), QStringLiteral("Participant %1").arg(i + 1));
            if (i == 0)
                controller->addNewAudioSubscriber(QStringLiteral("ears"),
                                                  QStringLiteral("Ana Listener"));
        }
        video->dispatchEvent(StreammingWindow::EVENT_MAXIMIZE);
        settle();
        EXPECT_EQ(video->skinState(), "horizontal");
        EXPECT_FALSE(video->partItem(QStringLiteral("noStreamingsGroup"))->isVisible());
        // The audio list takes a cell of its own until it folds at six videos. The grid therefore
        // holds 2, 5 and 6 items for 1, 4 and 5 videos, but 7 items for 7 videos, since the list
        // has left by then.
        const int inGrid = n + (controller->audioSubscribersWindowMinimized() ? 0 : 1);
        EXPECT_EQ(controller->visibleStreamingWindows().size(), inGrid);
        EXPECT_EQ(video->videosG1()->childItems().size(),
                  StreammingWindow::firstGroupCount(inGrid));
        EXPECT_EQ(controller->audioSubscribersWindowMinimized(), n >= 6);
        const QSizeF maximum(RoomContext::VideosMaxWidth() + 2 * padding(),
                             RoomContext::VideosMaxHeight() + 2 * padding());
        // The unfolded audio list is among these windows, so it too must have the full size of a
        // tile.
        for (QQuickItem *tile : controller->visibleStreamingWindows())
            EXPECT_EQ(tile->size(), maximum) << tile->objectName().toStdString();
        // Containment is asserted for up to five videos in this state and up to four in the
        // vertical one. For larger counts the sizes, the groups and the stored image are what the
        // test covers.
        if (n <= 5)
            expectGridFits();
        const QImage image = grab(QStringLiteral("videowindow-%1").arg(n));
        if (n == 1) {
            // The video's top corners are cut by the mask; inside, the test pattern shows.
            auto *tile =
                qobject_cast<VideoBroadcastWindow *>(controller->visibleStreamingWindows()[0]);
            const QRectF holder = sceneRect(tile->broadcastComponent()->videoHolder());
            const QColor bar = TestPatternVideoView::barColours().first();
            // The mask's radius is half the container radius, rounded up here to whole pixels. A
            // container radius of 10 gives r = 5, so the inner sample lies 7 pixels in from both
            // edges, past the curve, while the corner sample lies half a pixel in.
            const int r = int(std::ceil(CommonUIStyles::Instance()->BaseContainerRadius() * 0.5));
            const QPoint inside = (holder.topLeft() + QPointF(r + 2, r + 2)).toPoint();
            const QPoint corner = (holder.topLeft() + QPointF(0.5, 0.5)).toPoint();
            EXPECT_LT(test::colourDistance(image.pixelColor(inside), bar), 24);
            // With a radius below 2 the cut is too small to change the corner pixel reliably. In
            // that case, and under the software renderer, the corner is expected to show the bar's
            // colour like the inside.
            if (masked() && r >= 2) {
                EXPECT_GT(test::colourDistance(image.pixelColor(corner), bar), 60);
            } else {
                EXPECT_LT(test::colourDistance(image.pixelColor(corner), bar), 24);
            }
        }

        video->dispatchEvent(StreammingWindow::EVENT_MINIMIZE);
        settle();
        EXPECT_EQ(video->skinState(), "vertical");
        // Two columns, the first group's tiles stacked.
        const QList<QQuickItem *> first = video->videosG1()->childItems();
        // The first group may hold a single tile, and then there is no second one to compare with.
        if (first.size() > 1) {
            EXPECT_NEAR(sceneRect(first[0]).left(), sceneRect(first[1]).left(), 0.5);
        }
        if (n <= 4)
            expectGridFits();
        grab(QStringLiteral("videowindow-%1-vertical").arg(n));
    }
}

TEST_P(StreamingViewsTest, TheOwnTileAndTwoRemoteTilesInOneRow)
{
    addTile(QStringLiteral("me"), QStringLiteral("Me"), true);
    addTile(QStringLiteral("a"), QStringLiteral("Alba"));
    addTile(QStringLiteral("b"), QStringLiteral("Bruno"));
    video->dispatchEvent(StreammingWindow::EVENT_MAXIMIZE);
    settle();
    EXPECT_EQ(video->skinState(), "horizontal");
    EXPECT_FALSE(video->partItem(QStringLiteral("noStreamingsGroup"))->isVisible());

    // Three tiles, all in the first group, in grid order: the own tile first.
    const QList<QQuickItem *> tiles = controller->visibleStreamingWindows();
    // Must stop the test on a mismatch, because the loops below index the three expected names and
    // publishers with the same counter.
    ASSERT_EQ(tiles.size(), 3);
    // Comparing the lists as a whole checks the order of the children as well as their membership.
    EXPECT_EQ(video->videosG1()->childItems(), tiles);
    EXPECT_TRUE(video->videosG2()->childItems().isEmpty());
    const QStringList order{"me-Video", "a-Video", "b-Video"};
    for (qsizetype i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(tiles[i]->objectName(), order[i]);

    // One row, left to right, at the maximum size, inside the window, none overlapping.
    const QSizeF maximum(RoomContext::VideosMaxWidth() + 2 * padding(),
                         RoomContext::VideosMaxHeight() + 2 * padding());
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->size(), maximum) << order[i].toStdString();
        if (i > 0) {
            EXPECT_NEAR(sceneRect(tiles[i]).top(), sceneRect(tiles[0]).top(), 0.5);
            EXPECT_GE(sceneRect(tiles[i]).left(), sceneRect(tiles[i - 1]).right() - 0.5);
        }
    }
    expectGridFits();

    // Only the own tile shows the microphone meter; each shows its publisher and its picture.
    const QImage image = grab(QStringLiteral("videowindow-own-two-remote"));
    const QColor bar = TestPatternVideoView::barColours().first();
    const int r = int(std::ceil(CommonUIStyles::Instance()->BaseContainerRadius() * 0.5));
    const QStringList publishers{"Me", "Alba", "Bruno"};
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(order[i].toStdString());
        VideoBroadcastComponent *body =
            qobject_cast<VideoBroadcastWindow *>(tiles[i])->broadcastComponent();
        EXPECT_EQ(body->partItem(QStringLiteral("micFeedbackContainer"))->isVisible(), i == 0);
        QQuickItem *panel = body->partItem(QStringLiteral("participantNameContainer"));
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->findChild<QObject *>(QStringLiteral("lblTitle"))->property("text"),
                  publishers[i]);
        const QRectF holder = sceneRect(body->videoHolder());
        const QPoint inside = (holder.topLeft() + QPointF(r + 2, r + 2)).toPoint();
        EXPECT_LT(test::colourDistance(image.pixelColor(inside), bar), 24);
        // The name panel follows the tile: a quarter of it at most, its line whole. Below the
        // middle of a remote tile's picture the video still shows.
        auto *label = panel->findChild<QQuickItem *>(QStringLiteral("lblTitle"));
        const QRectF shown = sceneRect(panel);
        // The panel may take a quarter of the tile plus half a unit for rounding: 50.5 on a tile
        // 200 high. The next two checks pin it to the full width and the bottom edge.
        EXPECT_LE(shown.height(), sceneRect(body).height() * 0.25 + 0.5);
        EXPECT_NEAR(shown.width(), sceneRect(body).width(), 0.5);
        EXPECT_NEAR(shown.bottom(), sceneRect(body).bottom(), 0.5);
        EXPECT_TRUE(shown.adjusted(-0.5, -0.5, 0.5, 0.5).contains(sceneRect(label)));
        if (i > 0) {
            // With a holder as tall as the body, 0.7 of its height lies below the middle and still
            // above the name panel, which covers at most the lowest quarter.
            const QPoint low = (holder.topLeft() + QPointF(r + 2, holder.height() * 0.7)).toPoint();
            EXPECT_LT(test::colourDistance(image.pixelColor(low), bar), 24);
        }
    }
}

TEST_P(StreamingViewsTest, OwnTileWithItsMenuOpen)
{
    VideoBroadcastWindow *own = addTile(QStringLiteral("me"), QStringLiteral("Me"), true);
    addTile(QStringLiteral("a"), QStringLiteral("Alba"));
    settle();
    VideoBroadcastComponent *body = own->broadcastComponent();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->partItem(QStringLiteral("micFeedbackContainer"))->isVisible());
    // Only starts the fade-in; the menu counts as open when the fade has ended, so settle has to
    // come before the isOpen check.
    body->showMenu();
    settle();
    VideoMenuComponent *menu = body->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(menu->size(), body->size());
    EXPECT_TRUE(menu->partItem(QStringLiteral("second_quadrant"))->isVisible());
    const qreal p = padding();
    // Each pair names a quadrant's container and the icon in it. The icon is a square fitted to
    // the shorter side: in a container of 100 x 60 it is 0.7 * 60 = 42 wide.
    for (auto names : {std::pair{"iconVideoContainer", "muteVideoIcon"},
                       std::pair{"iconConfigChangeContainer", "iconConfigChange"},
                       std::pair{"iconAudioContainer", "muteAudioIcon"},
                       std::pair{"iconReturnContainer", "iconReturn"}}) {
        QQuickItem *area = menu->partItem(QLatin1String(names.first));
        QQuickItem *picture = menu->partItem(QLatin1String(names.second));
        ASSERT_TRUE(area && picture) << names.first;
        EXPECT_NEAR(picture->width(), 0.7 * std::min(area->width(), area->height()), 0.01);
    }
    // The label starts one padding above the container's lower end, so a container 60 high with a
    // padding of 5 puts it at y = 55.
    EXPECT_NEAR(menu->partItem(QStringLiteral("first_quadrant_label"))->y(),
                menu->partItem(QStringLiteral("iconVideoContainer"))->height() - p, 0.01);
    EXPECT_DOUBLE_EQ(body->partItem(QStringLiteral("participantNameContainer"))->opacity(), 0);
    grab(QStringLiteral("owntile-menu"));
}

TEST_P(StreamingViewsTest, RemoteTileShowsSenderAndLocalMuteMarks)
{
    VideoBroadcastWindow *tile = addTile(QStringLiteral("r"), QStringLiteral("Remo"));
    VideoBroadcastComponent *body = tile->broadcastComponent();
    // One mark comes from the sender's flag and one from the local flag, so a single image shows
    // both colours.
    body->setVideoMutedBySender(true);
    body->setAudioMutedByClient(true);
    settle();
    QQuickItem *cam = body->partItem(QStringLiteral("camMutedIcon"));
    QQuickItem *audio = body->partItem(QStringLiteral("audioMutedIcon"));
    ASSERT_TRUE(cam && audio);
    EXPECT_TRUE(cam->isVisible());
    EXPECT_TRUE(audio->isVisible());
    const QImage image = grab(QStringLiteral("remotetile-muted"));
    // The sender's mark is red, the local one dark; sampled beside the pictures' centres.
    const QPointF camAt = sceneRect(cam).center() + QPointF(0, sceneRect(cam).height() * 0.4);
    const QPointF audioAt = sceneRect(audio).center() + QPointF(0, sceneRect(audio).height() * 0.4);
    // The limits leave a gap: the sender's mark must be within 40 of the error colour, the local
    // one more than 80 away from it, so no single colour can satisfy both.
    EXPECT_LT(
        test::colourDistance(image.pixelColor(camAt.toPoint()), CommonUIStyles::ErrorTextColor),
        40);
    EXPECT_GT(
        test::colourDistance(image.pixelColor(audioAt.toPoint()), CommonUIStyles::ErrorTextColor),
        80);
}

TEST_P(StreamingViewsTest, FoldedListFloatsAboveTheMainMenu)
{
    // Six videos are the count from which the list folds; the grid test relies on the same limit.
    for (int i = 0; i < 6; ++i)
        addTile(QStringLiteral("v%1").arg(i), QStringLiteral("Video %1").arg(i + 1));
    controller->addNewAudioSubscriber(StreamingController::AUDIOSTREAMPUBLISHEDNAME,
                                      QStringLiteral("Your transmission"), true);
    controller->addNewAudioSubscriber(QStringLiteral("ears"), QStringLiteral("Ana Listener"));
    settle();
    MainMenuWindow *menu = room->mainMenuWindow();
    ASSERT_TRUE(controller->audioSubscribersWindowMinimized());
    EXPECT_TRUE(menu->audioSubscribersShown());
    EXPECT_TRUE(menu->audioFeedbackShown());
    // The event is raised on the menu but its effect is read from the controller, which has to
    // react to it by floating the folded list.
    menu->dispatchEvent(MainMenuWindow::EVENT_SHOWAUDIOSUBSCRIBERSWINDOW);
    settle();
    AudioSubscribrersWindow *list = controller->audioSubscribersWindow();
    ASSERT_TRUE(controller->audioSubscribersWindowFloating());
    const QRectF box = sceneRect(list);
    // The list sits in the corner above the menu, one padding from the window's right edge and one
    // from the menu's top. With a window 390 wide and a padding of 5, its right edge is at 385.
    EXPECT_NEAR(box.right(), window.width() - padding(), 0.5);
    EXPECT_NEAR(box.bottom(), sceneRect(menu).top() - padding(), 0.5);
    EXPECT_DOUBLE_EQ(list->BackgroundAlpha(), StreamingController::FoldedListAlpha);
    // The size is asserted before first() is called, because first() on an empty list is not
    // allowed. The own transmission must lead the remote listener.
    ASSERT_EQ(list->items().size(), 2);
    EXPECT_EQ(list->items().first()->objectName(), "currentUserAudioStream_item");
    grab(QStringLiteral("audiolist-floating"));
}

TEST_P(StreamingViewsTest, PublisherNameIsShownAsTyped)
{
    // The text looks like rich text on purpose. A Qt Quick Text left at its default format would
    // detect the tags, style the letter and try to load the image.
    const QString typed = QStringLiteral("<b>x</b><img src=\"file:///etc/passwd\">");
    VideoBroadcastWindow *tile = addTile(QStringLiteral("n"), typed);
    controller->addNewAudioSubscriber(QStringLiteral("ears"), typed);
    settle();
    QQuickItem *panel =
        tile->broadcastComponent()->partItem(QStringLiteral("participantNameContainer"));
    ASSERT_NE(panel, nullptr);
    QObject *label = panel->findChild<QObject *>(QStringLiteral("lblTitle"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString(), typed);
    // The text property returns the raw string whatever the format is, so comparing the text alone
    // would not show that the tags are drawn as typed. The format has to be checked too.
    EXPECT_EQ(label->property("textFormat").toInt(), int(Qt::PlainText));
    QObject *row = controller->audioSubscribersWindow()->items().first()->findChild<QObject *>(
        QStringLiteral("lblName"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->property("text").toString(), typed);
    EXPECT_EQ(row->property("textFormat").toInt(), int(Qt::PlainText));
    grab(QStringLiteral("publishername-plain"));
}

TEST_P(StreamingViewsTest, TheConfigurationPopUpWithTheTestCameraItsHintMenuAndMessages)
{
    StreamingDevicesManager *devices = StreamingDevicesManager::Instance();
    // The factories replace the capture devices with generated picture and sound, so the pop-up
    // can run without a camera or a microphone.
    devices->setCaptureFactories(
        [](int, QObject *parent) { return new media::TestVideoCapture(parent); },
        [](int, QObject *parent) { return new media::TestAudioCapture(440, 0.5, parent); });
    devices->setCameras({{QStringLiteral("front"), Camera::Position::Front},
                         {QStringLiteral("back"), Camera::Position::Back}});
    // Only the right to send video varies; the right to send audio alone stays granted. The
    // message for a user who is not allowed thus depends on the first flag.
    const auto user = [](bool right) {
        RoomContext::setCurrentUser(std::make_shared<UserDTO>(
            QJsonObject{{QStringLiteral("broadcastId"), QStringLiteral("b-me")},
                        {QStringLiteral("isAllowedToBroadcastAudioAndVideo"), right},
                        {QStringLiteral("isAllowedToBroadcastAudio"), true}}));
    };
    user(true);
    ui->openBroadcastConfigWindow();
    settle();
    // Found through the object tree of the UI controller. The pointer is used again after each
    // closing and reopening, so the test relies on the same window object being kept.
    auto *screen = ui->findChild<BroadcastConfigurationWindow *>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->isVisible());
    EXPECT_GT(screen->width(), 0);
    ASSERT_NE(screen->broadcastComponent(), nullptr);
    EXPECT_TRUE(screen->hintShown());
    EXPECT_TRUE(screen->partItem(QStringLiteral("lblTapToConfigure"))->isVisible());
    const QRectF area = sceneRect(screen->partItem(QStringLiteral("cameraContainer")));
    const QRectF preview = sceneRect(screen->broadcastComponent());
    EXPECT_TRUE(area.adjusted(-1, -1, 1, 1).contains(preview)) << "the preview fits its area";
    EXPECT_NE(screen->volumeControl(), nullptr);
    EXPECT_NE(screen->partItem(QStringLiteral("volumeControl"))
                  ->findChild<QQuickItem *>(QStringLiteral("volumeTrack")),
              nullptr);
    grab(QStringLiteral("broadcastconfig"));

    screen->helpTapped();
    settle();
    EXPECT_TRUE(screen->broadcastComponent()->showingMenu());
    EXPECT_FALSE(screen->hintShown());
    grab(QStringLiteral("broadcastconfig-menu"));
    ui->closePopup();
    settle();

    // The messages: no camera with the right, no right with cameras.
    devices->setCameras({}, false);
    ui->openBroadcastConfigWindow();
    settle();
    EXPECT_EQ(screen->noCameraMessage(),
              Texts::Instance()->textOr(BroadcastConfigurationWindow::NO_CAMERAS_KEY, {}));
    // The expected text falls back to an empty string, so a missing text could match an empty
    // message. This check rules that out.
    EXPECT_FALSE(screen->noCameraMessage().isEmpty());
    grab(QStringLiteral("broadcastconfig-nocamera"));
    ui->closePopup();
    settle();
    // A camera is offered again, which leaves the withheld right as the only reason for a message.
    devices->setCameras({{QStringLiteral("front"), Camera::Position::Front}});
    user(false);
    ui->openBroadcastConfigWindow();
    settle();
    EXPECT_EQ(screen->noCameraMessage(),
              Texts::Instance()->textOr(BroadcastConfigurationWindow::NOT_ALLOWED_KEY, {}));
    const QImage notAllowed = grab(QStringLiteral("broadcastconfig-notallowed"));
    // The message is readable: its light text stands on a dark ground.
    QQuickItem *message = screen->partItem(QStringLiteral("lblNoCameraMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    // One pixel inside the label's corner shows the ground rather than a letter.
    const QPoint beside = sceneRect(message).topLeft().toPoint() + QPoint(1, 1);
    EXPECT_GT(test::colourDistance(notAllowed.pixelColor(beside),
                                   message->property("color").value<QColor>()),
              100);
    ui->closePopup();
    settle();
    // The devices manager outlives the test and TearDown empties only the microphones, so the
    // cameras and the factories are put back here.
    devices->setCameras({}, false);
    devices->setCaptureFactories({}, {});
}
