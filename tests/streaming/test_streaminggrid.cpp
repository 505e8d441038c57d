// The streaming controller's grid: the split of the tiles between the two groups, the tile
// sizes, the audio-only list with its folding into the main menu and its floating box, and the
// minimise and maximise animations, in virtual time.
#include "streamingroomfixture.h"

#include "room/context/roomcontext.h"
#include "shell/commons/commonuistyles.h"
#include "shell/properties/phoneproperties.h"
#include "shell/properties/tabletproperties.h"
#include "streaming/audiosubscriberitem.h"
#include "streaming/audiosubscribrerswindow.h"
#include "streaming/videobroadcastcomponent.h"

#include <QStringList>

using namespace vz;
using vz::test::StreamingRoomTest;

namespace {

qreal padding()
{
    return CommonUIStyles::Instance()->BaseContainerPadding();
}

} // namespace

// Up to three tiles share the first group, and four split evenly into 2 + 2. From five on the
// first group stays at three and the second takes the rest, so eight give 3 + 5.
TEST(StreammingWindowSplit, FirstAndSecondGroupForEachCount)
{
    struct Row {
        int n, first, second;
    };
    for (const Row &row : {Row{0, 0, 0}, Row{1, 1, 0}, Row{2, 2, 0}, Row{3, 3, 0}, Row{4, 2, 2},
                           Row{5, 3, 2}, Row{6, 3, 3}, Row{7, 3, 4}, Row{8, 3, 5}}) {
        SCOPED_TRACE(row.n);
        // A fresh window for each row keeps tiles of the previous count out of the groups. It is
        // the QObject parent of the groups and tiles, so they are freed with it.
        StreammingWindow window;
        auto *g1 = new QQuickItem(&window);
        // The object names are what tells the window which child is which group, as no call hands
        // the groups over. They are set before completeBare().
        g1->setObjectName(QStringLiteral("videosG1"));
        auto *g2 = new QQuickItem(&window);
        g2->setObjectName(QStringLiteral("videosG2"));
        window.completeBare();
        QList<QQuickItem *> tiles;
        for (int i = 0; i < row.n; ++i)
            tiles << new QQuickItem(&window);
        window.arrangeTiles(tiles);
        EXPECT_EQ(StreammingWindow::firstGroupCount(row.n), row.first);
        // Comparing whole lists checks the order as well as the counts: the first group has to
        // hold the leading tiles, in the order they were passed.
        EXPECT_EQ(g1->childItems(), tiles.mid(0, row.first));
        EXPECT_EQ(g2->childItems(), tiles.mid(row.first));
        EXPECT_EQ(row.first + row.second, row.n);
    }
}

class StreamingSizesTest : public StreamingRoomTest {};

TEST_F(StreamingSizesTest, ScreensGiveTheFormulasSizesAndNeverLessThanOnePixel)
{
    // Title row 60, padding and spacing 10: H = height - 80, W = width - 40.
    ASSERT_EQ(padding(), 10);
    // The expected sizes below are worked out for a padding and spacing of 10, so other style
    // values stop the test here instead of failing every row.
    ASSERT_EQ(CommonUIStyles::Instance()->BaseElementSpacing(), 10);
    struct Row {
        QSizeF screen;
        double ratio;
        double maxW, maxH, minW, minH;
    };
    // Worked for 1024x768 at 4:3: W = 984, so the maximum width is (984 - 80) / 3 = 301.33 and the
    // height 301.33 * 3 / 4 = 226; the minimum width is (984 - 100) / 4 = 221. At 844x390 the
    // height is the tighter limit: H = 310 gives (310 - 50) / 2 = 130 high and 173.33 wide, and
    // (310 - 80) / 3 = 76.67 for the minimum. At 100x100 the width would be (60 - 80) / 3, which
    // is negative, so all four values stop at 1.
    const Row rows[] = {
        {{1024, 768}, 4.0 / 3, 301.33, 226, 221, 165.75},
        {{390, 844}, 4.0 / 3, 90, 67.5, 62.5, 46.875},
        {{844, 390}, 4.0 / 3, 173.33, 130, 102.22, 76.67},
        {{768, 1024}, 4.0 / 3, 216, 162, 157, 117.75},
        {{1024, 768}, 148.0 / 128, 301.33, 260.61, 221, 191.14},
        {{100, 100}, 4.0 / 3, 1, 1, 1, 1},
        {{20, 20}, 148.0 / 128, 1, 1, 1, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(QStringLiteral("%1x%2 r=%3")
                         .arg(row.screen.width())
                         .arg(row.screen.height())
                         .arg(row.ratio)
                         .toStdString());
        room->setScreenWidth(row.screen.width());
        room->setScreenHeight(row.screen.height());
        // The ratio and the resulting sizes are static state of RoomContext, so the screen and the
        // ratio must be set before calculateVideoSizes() and the results are read back from there.
        RoomContext::setVideosAspectRatio(row.ratio);
        controller->calculateVideoSizes();
        EXPECT_NEAR(RoomContext::VideosMaxWidth(), row.maxW, 0.01);
        EXPECT_NEAR(RoomContext::VideosMaxHeight(), row.maxH, 0.01);
        EXPECT_NEAR(RoomContext::VideosMinWidth(), row.minW, 0.01);
        EXPECT_NEAR(RoomContext::VideosMinHeight(), row.minH, 0.01);
    }
}

TEST_F(StreamingSizesTest, CurrentSizeIsTheMaximumOnlyAtFullWidthInTheCentreOrOnAPhone)
{
    PhoneProperties phone;
    TabletProperties tablet;
    RoomContext::setVideosMaxWidth(300);
    RoomContext::setVideosMaxHeight(200);
    RoomContext::setVideosMinWidth(150);
    RoomContext::setVideosMinHeight(100);
    struct Row {
        const char *what;
        qreal width;
        bool centre;
        DeviceProperties *device;
        bool maximum;
    };
    // Full width is required in every case; beyond that either the centre position or a phone is
    // enough. A phone narrowed to 512 therefore still gets the minimum, although it is in the
    // centre.
    const Row rows[] = {
        {"full width, centre, tablet", 1024, true, &tablet, true},
        {"full width, centre, phone", 1024, true, &phone, true},
        {"full width, left column, phone", 1024, false, &phone, true},
        {"full width, left column, tablet", 1024, false, &tablet, false},
        {"narrowed, centre, tablet", 512, true, &tablet, false},
        {"narrowed, centre, phone", 512, true, &phone, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        RoomContext::setCurrentDeviceProperties(row.device);
        video->setWidth(row.width);
        room->setCenterWindow(row.centre ? static_cast<BaseLayoutWindow *>(video) : nullptr);
        EXPECT_EQ(controller->VideoWidth(), row.maximum ? 300 : 150);
        EXPECT_EQ(controller->VideoHeight(), row.maximum ? 200 : 100);
    }
    // The context holds a pointer to phone or tablet, both locals of this test, so it is cleared
    // before they go out of scope.
    RoomContext::setCurrentDeviceProperties(nullptr);
}

class StreamingGridTest : public StreamingRoomTest {
protected:
    // Runs a script of changes: "+a" a remote tile, "*a" the own tile, "-a" a video removed,
    // "~x" a sound-only row added, "!x" a sound-only row removed.
    void run(const QString &script)
    {
        // Steps run strictly from left to right, and the character after the sign is the start of
        // the name, so "+a ~x" adds tile a first and then a sound-only row x. An unknown sign
        // fails the test and ends the script.
        for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString name = step.mid(1);
            switch (step.at(0).toLatin1()) {
            case '+':
                addRemote(name);
                break;
            case '*':
                addOwn(name);
                break;
            case '-':
                removeVideo(name);
                break;
            case '~':
                controller->addNewAudioSubscriber(name, name);
                break;
            case '!':
                removeAudio(name);
                break;
            default:
                FAIL() << step.toStdString();
            }
        }
    }
};

TEST_F(StreamingGridTest, ChangesKeepTheOrderAndTheSplit)
{
    struct Row {
        const char *script;
        QStringList first, second;
        bool folded;
    };
    // L marks the audio-only list, which counts as a tile while it is in the grid: "+a +b ~x +c"
    // makes four entries, split 2 + 2 with the list last. The sixth video tile folds the list
    // away, leaving 3 + 3 videos; removing f brings the list back as the sixth entry. The own tile
    // goes to the front whenever it is added, and dropping from four tiles to three empties the
    // second group.
    const Row rows[] = {
        {"+a +b +c *own", {"own", "a"}, {"b", "c"}, false},
        {"+a +b +c +d +e", {"a", "b", "c"}, {"d", "e"}, false},
        {"+a +b +c +d +e +f +g", {"a", "b", "c"}, {"d", "e", "f", "g"}, false},
        {"+a +b ~x +c", {"a", "b"}, {"c", "L"}, false},
        {"+a +b +c +d +e ~x +f", {"a", "b", "c"}, {"d", "e", "f"}, true},
        {"+a +b +c +d +e ~x +f -f", {"a", "b", "c"}, {"d", "e", "L"}, false},
        {"+a +b +c +d +e ~x *own", {"own", "a", "b"}, {"c", "d", "e"}, true},
        {"+a +b +c +d -a", {"b", "c", "d"}, {}, false},
        {"+a +b +c +d -c", {"a", "b", "d"}, {}, false},
        {"+a ~x !x +b", {"a", "b"}, {}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.script);
        // Each row needs an empty room, so the fixture is rebuilt by hand. The calls stay
        // balanced: gtest's own SetUp() ran before the first row, and its TearDown() follows the
        // last one.
        TearDown();
        SetUp();
        run(QLatin1String(row.script));
        EXPECT_EQ(names(g1), row.first);
        EXPECT_EQ(names(g2), row.second);
        EXPECT_EQ(controller->audioSubscribersWindowMinimized(), row.folded);
        // A folded list must not be counted among the visible windows: six videos and a folded row
        // x give 6, not 7.
        EXPECT_EQ(int(controller->visibleStreamingWindows().size()),
                  int(row.first.size() + row.second.size()));
    }
}

TEST_F(StreamingGridTest, ATileMovesOnlyAcrossTheBorderAndLeavesHiddenAndUnheard)
{
    run("+a +b +c");
    QQuickItem *a = controller->visibleStreamingWindows().at(0);
    QQuickItem *c = controller->visibleStreamingWindows().at(2);
    run("+d");
    EXPECT_EQ(a->parentItem(), g1) << "a stays where it was";
    // With three tiles all were in the first group; the fourth makes the split 2 + 2, so only c
    // changes its parent.
    EXPECT_EQ(c->parentItem(), g2) << "c crossed the border";

    VideoBroadcastWindow *b =
        qobject_cast<VideoBroadcastWindow *>(controller->visibleStreamingWindows().at(1));
    int heard = 0;
    controller->listenOnTile(b, QStringLiteral("muteVideo"), [&](Event &) { ++heard; });
    b->dispatchEvent(QStringLiteral("muteVideo"));
    EXPECT_EQ(heard, 1);
    // The QPointer turns null when the tile is deleted, which makes the deletion visible without
    // touching freed memory.
    QPointer<VideoBroadcastWindow> gone(b);
    controller->deleteStreamingWindowFromUI(QStringLiteral("b-Video"));
    // The tile is hidden at once but deleted later, which is why b may still be used here and in
    // the next dispatch. It must not be used after flushPosted().
    EXPECT_FALSE(b->isVisible());
    b->dispatchEvent(QStringLiteral("muteVideo"));
    EXPECT_EQ(heard, 1) << "a tile that left is no longer heard";
    VirtualTime::flushPosted();
    EXPECT_TRUE(gone.isNull()) << "a video tile that left is discarded";
    controller->deleteStreamingWindowFromUI(QStringLiteral("nobody-Video")); // nothing happens
    EXPECT_EQ(names(g1), (QStringList{"a", "c", "d"}));
}

TEST_F(StreamingGridTest, TheListIsMadeInTheGridBelowSixVideoTilesAndFoldedFromSix)
{
    run("+a");
    controller->addNewAudioSubscriber(QStringLiteral("x"), QStringLiteral("Xavier"));
    AudioSubscribrersWindow *list = controller->audioSubscribersWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), "audioSubscribersWindow");
    EXPECT_FALSE(controller->audioSubscribersWindowMinimized());
    EXPECT_TRUE(list->isVisible());
    EXPECT_DOUBLE_EQ(list->BackgroundAlpha(), CommonUIStyles::BaseWindowAlpha);
    // The list is as wide as a video tile with the padding on both sides, so that it lines up with
    // the other tiles in the grid.
    EXPECT_DOUBLE_EQ(list->width(), controller->VideoWidth() + 2 * padding());
    EXPECT_EQ(RoomContext::CurrentPlayingAudiosCount(), 1);
    // Tile a and the list make two streaming windows, while the audio count covers just the one
    // row.
    EXPECT_EQ(RoomContext::CurrentStreamingWindowsCount(), 2);
    EXPECT_FALSE(menu->audioSubscribersShown());

    TearDown();
    SetUp();
    run("+a +b +c +d +e +f");
    controller->addNewAudioSubscriber(StreamingController::AUDIOSTREAMPUBLISHEDNAME,
                                      QStringLiteral("You"), true);
    // Rebuilding the fixture made the earlier pointer useless, so the list is fetched again. With
    // six videos already there it starts out folded and never enters the second group.
    list = controller->audioSubscribersWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(controller->audioSubscribersWindowMinimized());
    EXPECT_FALSE(list->isVisible());
    EXPECT_DOUBLE_EQ(list->BackgroundAlpha(), StreamingController::FoldedListAlpha);
    EXPECT_TRUE(menu->audioSubscribersShown()) << "the main menu's entry";
    EXPECT_TRUE(menu->audioFeedbackShown()) << "the meter for the own audio-only row";
    EXPECT_EQ(names(g2), (QStringList{"d", "e", "f"}));

    // Its last row goes: the list and the entry go too, and the meter of the own row.
    removeAudio(StreamingController::AUDIOSTREAMPUBLISHEDNAME, true);
    // The list lives only as long as it has rows; removing the last one also has to reset the
    // folded state, or the next list would start with a stale one.
    EXPECT_EQ(controller->audioSubscribersWindow(), nullptr);
    EXPECT_FALSE(controller->audioSubscribersWindowMinimized());
    EXPECT_FALSE(menu->audioSubscribersShown());
    EXPECT_FALSE(menu->audioFeedbackShown());

    // A later sound-only stream with fewer than six video tiles gets a new list in the grid.
    run("-f ~y");
    ASSERT_NE(controller->audioSubscribersWindow(), nullptr);
    EXPECT_FALSE(controller->audioSubscribersWindowMinimized());
    // Five videos and the new list make six entries, split 3 + 3, with the list at the end.
    EXPECT_EQ(names(g2), (QStringList{"d", "e", "L"}));
}

TEST_F(StreamingGridTest, FoldingShowsTheMenuMeterForAnAudioOnlyOwnBroadcast)
{
    // The room only asks whether the own stream exists; with no own tile it carries no video.
    static char marker;
    // The pointer is the address of a plain char and not a real stream, so it may be tested for
    // null but never dereferenced. The empty deleter keeps the shared_ptr from deleting it.
    RoomContext::setCurrentBroadcastStream(std::shared_ptr<rtmp::NetStream>(
        reinterpret_cast<rtmp::NetStream *>(&marker), [](rtmp::NetStream *) {}));
    run("+a +b +c +d +e ~x");
    EXPECT_FALSE(menu->audioFeedbackShown());
    run("+f");
    // The sixth video is what folds the list. Below, removing one goes back to five and has to
    // unfold the list and take the meter away again.
    EXPECT_TRUE(controller->audioSubscribersWindowMinimized());
    EXPECT_TRUE(menu->audioFeedbackShown()) << "the own audio-only broadcast's meter";
    run("-a");
    EXPECT_FALSE(controller->audioSubscribersWindowMinimized());
    EXPECT_FALSE(menu->audioFeedbackShown());
    RoomContext::setCurrentBroadcastStream(nullptr);
}

TEST_F(StreamingGridTest, PublisherRowGoesOnTopWithItsOwnMeter)
{
    controller->addNewAudioSubscriber(QStringLiteral("x"), QStringLiteral("Xavier"));
    controller->addNewAudioSubscriber(StreamingController::AUDIOSTREAMPUBLISHEDNAME,
                                      QStringLiteral("You"), true);
    controller->addNewAudioSubscriber(QStringLiteral("y"), QStringLiteral("Yara"));
    AudioSubscribrersWindow *list = controller->audioSubscribersWindow();
    ASSERT_NE(list, nullptr);
    QStringList ids;
    for (AudioSubscriberItem *row : list->items())
        ids << row->objectName();
    // The own row was added second and still comes first, while the others keep the order they
    // arrived in. A row's object name is its stream id followed by "_item".
    EXPECT_EQ(ids, (QStringList{"currentUserAudioStream_item", "x_item", "y_item"}));
    EXPECT_TRUE(list->isMicFeedbackRunning());

    int opened = 0;
    list->addEventListener(AudioSubscribrersWindow::PUBLISHERAUDIOITEMCLICK,
                           [&](Event &) { ++opened; });
    list->item(QStringLiteral("x"))->tap();
    EXPECT_EQ(opened, 0) << "another participant's row reacts to nothing";
    list->item(StreamingController::AUDIOSTREAMPUBLISHEDNAME)->tap();
    EXPECT_EQ(opened, 1);

    removeAudio(StreamingController::AUDIOSTREAMPUBLISHEDNAME, true);
    EXPECT_FALSE(list->isMicFeedbackRunning());
    EXPECT_EQ(list->items().size(), 2);
    // The list is discarded with its last row only; x and y remain, so it has to be the same
    // object as before.
    EXPECT_EQ(controller->audioSubscribersWindow(), list) << "rows are left";
}

TEST_F(StreamingGridTest, FloatingBoxSitsAboveTheMenuAndAPressElsewhereOnTheMenuHidesIt)
{
    run("+a +b +c +d +e +f ~x");
    AudioSubscribrersWindow *list = controller->audioSubscribersWindow();
    ASSERT_TRUE(controller->audioSubscribersWindowMinimized());
    // The menu reports a press on its entry as this event, and the same event both shows and hides
    // the box.
    auto toggle = [&] { menu->dispatchEvent(MainMenuWindow::EVENT_SHOWAUDIOSUBSCRIBERSWINDOW); };

    toggle();
    ASSERT_TRUE(controller->audioSubscribersWindowFloating());
    EXPECT_TRUE(room->hasTopChild(list));
    EXPECT_TRUE(list->isVisible());
    EXPECT_DOUBLE_EQ(list->width(), RoomContext::VideosMinWidth());
    EXPECT_DOUBLE_EQ(list->height(), RoomContext::VideosMinHeight());
    EXPECT_DOUBLE_EQ(list->x(), room->width() - list->width() - padding());
    EXPECT_DOUBLE_EQ(list->y(), menu->y() - list->height() - padding());
    // The box must not lie below any other child of the room, or it could be covered while it is
    // open.
    for (QQuickItem *child : room->childItems())
        EXPECT_LE(child->z(), list->z()) << child->objectName().toStdString();

    // A press on the entry also sends the toggle event. If the press hid the box as well, the
    // toggle would find it closed and open it again, so the press is left alone here.
    controller->handleMainMenuPress(QPointF(60, 720)); // on the entry: its own toggle decides
    EXPECT_TRUE(controller->audioSubscribersWindowFloating());
    controller->handleMainMenuPress(QPointF(500, 300)); // above the menu
    EXPECT_TRUE(controller->audioSubscribersWindowFloating());
    // Same height as the entry but further right: on the menu and outside the entry, so this press
    // closes the box.
    controller->handleMainMenuPress(QPointF(500, 720));
    EXPECT_FALSE(controller->audioSubscribersWindowFloating());
    EXPECT_FALSE(list->isVisible());
    // Hidden is not enough: the box is detached from the room, so it has no parent item until it
    // is shown again or goes back to the grid.
    EXPECT_EQ(list->parentItem(), nullptr);

    toggle();
    EXPECT_TRUE(controller->audioSubscribersWindowFloating());
    toggle();
    EXPECT_FALSE(controller->audioSubscribersWindowFloating()) << "a second press on the entry";

    // Back in the grid when a video tile leaves; the box is taken off the room first.
    toggle();
    removeVideo(QStringLiteral("a"));
    EXPECT_FALSE(room->hasTopChild(list));
    EXPECT_TRUE(list->isVisible());
    // Five videos and the returning list make six entries, so the list is the last one in the
    // second group.
    EXPECT_EQ(list->parentItem(), g2);
    EXPECT_FALSE(menu->audioSubscribersShown());
    toggle(); // not folded: nothing
    EXPECT_FALSE(controller->audioSubscribersWindowFloating());
}

class StreamingResizeTest : public StreamingRoomTest {
protected:
    // The resize animations end at the video size plus the padding on both sides, so a size is
    // compared with this and not with the bare RoomContext values.
    QSizeF minimum() const
    {
        return {RoomContext::VideosMinWidth() + 2 * padding(),
                RoomContext::VideosMinHeight() + 2 * padding()};
    }
    QSizeF maximum() const
    {
        return {RoomContext::VideosMaxWidth() + 2 * padding(),
                RoomContext::VideosMaxHeight() + 2 * padding()};
    }
};

TEST_F(StreamingResizeTest, MinimiseSwitchesAtEachFadeOutEndAndClosesTheMenus)
{
    VideoBroadcastWindow *a = addRemote(QStringLiteral("a"));
    VideoBroadcastWindow *b = addRemote(QStringLiteral("b"));
    for (VideoBroadcastWindow *tile : {a, b})
        tile->setSize(maximum());
    // An open menu is the marker for the tile's closeMenu step: it has to stay open during the
    // fade-out and close when that ends.
    a->broadcastComponent()->showMenu();
    vt.advance(VideoBroadcastComponent::fadeDuration() + 5);
    ASSERT_TRUE(a->broadcastComponent()->menu()->isOpen());

    video->dispatchEvent(StreammingWindow::EVENT_MINIMIZE);
    vt.advance(100);
    // The skin state changes when the fade-out ends, between 100 and 205 ms here. Switching
    // earlier would rearrange tiles that can still be seen.
    EXPECT_EQ(video->skinState(), "horizontal") << "the tiles are still fading out";
    EXPECT_LT(a->width(), maximum().width()) << "shrinking as they fade";
    EXPECT_TRUE(a->broadcastComponent()->menu()->isOpen());
    vt.advance(105);
    EXPECT_EQ(video->skinState(), "vertical");
    // The menu fades out as well: at 205 ms it exists but is no longer open, and it is gone once
    // its fade has run in the next 400 ms.
    ASSERT_NE(a->broadcastComponent()->menu(), nullptr);
    EXPECT_FALSE(a->broadcastComponent()->menu()->isOpen()) << "closeMenu ran";
    vt.advance(400);
    EXPECT_EQ(a->broadcastComponent()->menu(), nullptr);
    for (VideoBroadcastWindow *tile : {a, b}) {
        EXPECT_EQ(tile->size(), minimum());
        EXPECT_DOUBLE_EQ(tile->opacity(), 1);
    }

    video->dispatchEvent(StreammingWindow::EVENT_MAXIMIZE);
    vt.advance(150);
    EXPECT_EQ(video->skinState(), "vertical");
    // Growing differs from shrinking: minimising already resizes the tiles during the fade-out,
    // while maximising waits until they are invisible and the grid is horizontal again.
    EXPECT_EQ(a->size(), minimum()) << "no growth before the fade-out ends";
    vt.advance(55);
    EXPECT_EQ(video->skinState(), "horizontal");
    vt.advance(400);
    for (VideoBroadcastWindow *tile : {a, b}) {
        EXPECT_EQ(tile->size(), maximum());
        EXPECT_DOUBLE_EQ(tile->opacity(), 1);
    }
}

TEST_F(StreamingResizeTest, InitializeBringsTheGridToTheDevicesState)
{
    // The grid holds only the audio-only list: a tablet's layout shrinks it too.
    controller->addNewAudioSubscriber(QStringLiteral("x"), QStringLiteral("Xavier"));
    AudioSubscribrersWindow *list = controller->audioSubscribersWindow();
    // The size is set by hand so that there is something to shrink; without it the check against
    // the minimum would not show that the animation ran.
    list->setSize(maximum());
    controller->initialize(false);
    // Read before any time passes: initialize() sets the state directly, unlike the minimise
    // event, which waits for the fade-out. The size still needs the animation time below.
    EXPECT_EQ(video->skinState(), "vertical");
    vt.advance(600);
    EXPECT_EQ(list->size(), minimum());
    EXPECT_DOUBLE_EQ(list->opacity(), 1);
    controller->initialize(true);
    vt.advance(600);
    EXPECT_EQ(video->skinState(), "horizontal");
    EXPECT_EQ(list->size(), maximum());
}

TEST_F(StreamingResizeTest, AnEmptyGridOnlySwitchesAndARemovedTileGetsNoMoreCallbacks)
{
    video->dispatchEvent(StreammingWindow::EVENT_MINIMIZE);
    // With no tiles there is no fade-out whose end could trigger the switch, so the state has to
    // change within the event itself.
    EXPECT_EQ(video->skinState(), "vertical");
    video->dispatchEvent(StreammingWindow::EVENT_MAXIMIZE);
    EXPECT_EQ(video->skinState(), "horizontal");

    VideoBroadcastWindow *a = addRemote(QStringLiteral("a"));
    a->setSize(maximum());
    QPointer<VideoBroadcastWindow> tile(a);
    video->dispatchEvent(StreammingWindow::EVENT_MINIMIZE);
    // 100 ms is in the middle of the fade-out, so the tile is removed while its animation still
    // has a callback to deliver.
    vt.advance(100);
    removeVideo(QStringLiteral("a"));
    vt.advance(600);
    // The switch hangs on the end of the fade-out. With the only tile gone that end never comes,
    // so the grid keeps its state even after 600 ms.
    EXPECT_EQ(video->skinState(), "horizontal") << "the removed tile's fade never ended";
    EXPECT_TRUE(tile.isNull());

    // The list, kept while folded, stops its animations when it leaves the grid too.
    controller->addNewAudioSubscriber(QStringLiteral("x"), QStringLiteral("Xavier"));
    AudioSubscribrersWindow *list = controller->audioSubscribersWindow();
    list->setSize(maximum());
    video->dispatchEvent(StreammingWindow::EVENT_MINIMIZE);
    vt.advance(50);
    controller->minimizeAudioSubscribersWindow();
    // Taken straight after folding, 50 ms into the shrink, so it is a size between maximum and
    // minimum. Being different from the minimum shows that the animation was cut short, and an
    // unchanged size 600 ms later shows that it does not go on while the list is hidden.
    const QSizeF folded = list->size();
    EXPECT_NE(folded, minimum());
    vt.advance(600);
    EXPECT_EQ(video->skinState(), "horizontal");
    EXPECT_EQ(list->size(), folded);
    EXPECT_FALSE(list->isVisible());
}
