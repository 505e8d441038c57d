// The stroke editor: the canvas on the current board, strokes from pen-down to release, the
// pen settings, the picker, the tools and the top bar's arrows.
#include "boardfixture.h"
#include "room/context/roomcontext.h"
#include "whiteboard/clearstrokesevent.h"
#include "whiteboard/gotopageevent.h"
#include "whiteboard/livestrokeitem.h"
#include "whiteboard/newstrokeevent.h"
#include "whiteboard/strokeconfigurationcomponent.h"
#include "whiteboard/strokelayeritem.h"
#include "whiteboard/strokes/pencil.h"
#include "whiteboard/strokes/stroke.h"
#include "whiteboard/strokescanvas.h"
#include "whiteboard/strokeseditortopbar.h"
#include "whiteboard/stroketoolscomponent.h"
#include "whiteboard/whiteboardwindow.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QMouseEvent>

namespace {

using vz::NewStrokeEvent;
using vz::RoomContext;
using vz::StrokesCanvas;
using vz::WhiteboardWindow;

// Opens the editor on a window assembled by hand: one item per board with its content container,
// and the three editor parts as named children. Strokes the window announces are gathered in sent.
// Tests drive the pen on canvas() and then look at sent and at the room's state.
class EditorTest : public vz::test::BoardTest {
protected:
    EditorTest()
    {
        window = new WhiteboardWindow(&room);
        window->setSize({400, 600});
        for (const QString &id : RoomContext::WhiteboardIds()) {
            auto *board = new QQuickItem(window);
            board->setObjectName(id);
            board->setSize({400, 600});
            auto *content = new QQuickItem(board);
            // The suffix must match the one content() appends, since that helper finds the
            // container by this name.
            content->setObjectName(id + QStringLiteral("_data_container"));
            content->setSize({400, 600});
        }
        topbar = new vz::StrokesEditorTopbar(window);
        topbar->setObjectName(QStringLiteral("strokesEditorTopbar"));
        // Hidden to begin with, so that a test can tell that opening the editor is what shows it.
        topbar->setVisible(false);
        topbar->completeBare();
        picker = new vz::StrokeConfigurationComponent(window);
        picker->setObjectName(QStringLiteral("strokesConfiguration"));
        picker->completeBare();
        tools = new vz::StrokeToolsComponent(window);
        tools->setObjectName(QStringLiteral("strokesTools"));
        tools->completeBare();
        window->completeBare();
        // The listener sits on the window, so sent holds just the strokes that are announced
        // there, in the order they were made.
        window->on<NewStrokeEvent>(NewStrokeEvent::EVENT_NEWSTROKEEVENT,
                                   [this](NewStrokeEvent &e) { sent << e.NewStroke(); });
        // Sets only the room's flag. The canvas does not exist until a test calls
        // handleShowStrokesEditor().
        RoomContext::setShowStrokesEditor(true);
    }
    // Asked for anew each time and not kept, because a board switch replaces the canvas and hiding
    // the editor leaves a null pointer.
    StrokesCanvas *canvas() const { return window->strokesCanvas(); }
    QQuickItem *content(const char *board = "_whiteboard") const
    {
        return window->partItem(QLatin1String(board) + QStringLiteral("_data_container"));
    }
    // One whole stroke: the first point is the pen-down, the others are moves, and the release
    // repeats the last move. The list is taken by value because the first point is removed from
    // it; it must hold at least one point.
    void stroke(QList<QPointF> points)
    {
        canvas()->penPressed(points.takeFirst());
        for (const QPointF &p : points)
            canvas()->penMoved(p);
        canvas()->penReleased(points.isEmpty() ? QPointF() : points.last());
    }
    // In a sent list, place 3 holds the weight, 4 the colour, 5 the stroke's number, and 6 and 7
    // the first point. toInt() gives 0 for a number with a fraction, so a weight that was not
    // rounded would fail the comparison.
    int sentWeight(int i) const { return sent[i]->Parameters().at(3).toInt(); }
    quint32 sentColour(int i) const { return sent[i]->Parameters().at(4).toInteger(); }

    vz::UiItem room;
    WhiteboardWindow *window = nullptr;
    vz::StrokesEditorTopbar *topbar = nullptr;
    vz::StrokeConfigurationComponent *picker = nullptr;
    vz::StrokeToolsComponent *tools = nullptr;
    // Shared pointers keep the strokes alive after their events are gone.
    QList<std::shared_ptr<vz::Stroke>> sent;
};

TEST_F(EditorTest, TheCanvasCoversTheBoardContentInBoardUnits)
{
    // A child taller than its 600 high container, so that the content's height and not the
    // container's decides the height of the canvas.
    auto *page = new QQuickItem(content());
    page->setSize({400, 1500});
    window->handleShowStrokesEditor(0.5);
    ASSERT_NE(canvas(), nullptr);
    EXPECT_EQ(canvas()->objectName(), "_whiteboard_canvas");
    EXPECT_EQ(canvas()->parentItem(), content());
    // Above the strokes layer, which has z 10, so the stroke in progress is seen over the finished
    // ones.
    EXPECT_DOUBLE_EQ(canvas()->z(), 20);
    EXPECT_DOUBLE_EQ(canvas()->scale(), 0.5);
    EXPECT_DOUBLE_EQ(canvas()->width(), 800) << "max(content 400, container 400) / 0.5";
    EXPECT_DOUBLE_EQ(canvas()->height(), 3000) << "max(content 1500, container 600) / 0.5";
    EXPECT_FALSE(window->isTapDetectionAttached());
    EXPECT_TRUE(topbar->isVisible());
}

// The preview keeps the exact weight while the sent one is rounded, halves upwards: width 25 gives
// 30 x 25 / 100 = 7.5 and is sent as 8, and 75 gives 22.5 and is sent as 23.
TEST_F(EditorTest, SentWeightsFollowTheWidth)
{
    window->handleShowStrokesEditor(0.5);
    const struct {
        double width;
        int weight;
    } cases[] = {{25, 8}, {50, 15}, {75, 23}};
    for (const auto &c : cases) {
        // Set before the pen goes down, as the preview's weight is read straight after the press.
        RoomContext::setCurrentStrokeLineWidth(c.width);
        canvas()->penPressed({10, 10});
        EXPECT_DOUBLE_EQ(canvas()->liveItem()->livePath()->weight(), 30 * c.width / 100)
            << "the preview in board units";
        canvas()->penMoved({50, 50});
        canvas()->penReleased({50, 50});
    }
    ASSERT_EQ(sent.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sentWeight(i), cases[i].weight);
}

TEST_F(EditorTest, AColourChangeDuringAStrokeAppliesToTheNext)
{
    window->handleShowStrokesEditor(1);
    canvas()->penPressed({10, 10});
    // Chosen between the press and the release: the stroke under way keeps the colour it started
    // with, and the one after it gets the new colour.
    picker->colorOptionChosen(2);
    canvas()->penMoved({20, 20});
    canvas()->penReleased({20, 20});
    stroke({{30, 30}, {40, 40}});
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sentColour(0), 0x3399CCu);
    EXPECT_EQ(sentColour(1), 0xDF4949u);
}

// A press and release without a move uses up a number although no stroke results. The next stroke
// therefore carries 42 and leaves the counter at 43.
TEST_F(EditorTest, ATapMovesTheCounterAndSendsNothing)
{
    RoomContext::setStrokesCounter(41);
    window->handleShowStrokesEditor(1);
    canvas()->penPressed({10, 10});
    canvas()->penReleased({10, 10});
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(RoomContext::StrokesCounter(), 42);
    stroke({{10, 10}, {30, 10}});
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]->Parameters().at(5).toInt(), 42);
    EXPECT_EQ(RoomContext::StrokesCounter(), 43);
    EXPECT_EQ(canvas()->liveItem()->livePath(), nullptr) << "the preview goes at the release";
}

// Loading is marked by the board's index, here 1 for "_whiteboard_two". While it is set the press
// starts nothing, so the moves and the release that follow it have no stroke to act on.
TEST_F(EditorTest, APenDownOnALoadingBoardIsIgnored)
{
    RoomContext::setCurrentWhiteboardId(QStringLiteral("_whiteboard_two"));
    window->handleShowStrokesEditor(1);
    RoomContext::setWhiteboardLoading(1, true);
    stroke({{10, 10}, {60, 60}});
    EXPECT_TRUE(sent.isEmpty());
    // Unlike a tap, a refused pen-down takes no number.
    EXPECT_EQ(RoomContext::StrokesCounter(), 0);
    EXPECT_EQ(canvas()->liveItem()->livePath(), nullptr);
    RoomContext::setWhiteboardLoading(1, false);
    // The same stroke goes through once loading has ended, so the flag alone was what held it
    // back.
    stroke({{10, 10}, {60, 60}});
    EXPECT_EQ(sent.size(), 1);
}

TEST_F(EditorTest, AReleaseOutsideTheCanvasEndsAndSends)
{
    window->handleShowStrokesEditor(1);
    // Real mouse events instead of the pen methods, so the canvas's own event handling is covered.
    // The release reports no button as still held, which is how Qt describes the state after it.
    auto send = [&](QEvent::Type type, QPointF at) {
        QMouseEvent e(type, at, at, at, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(canvas(), &e);
    };
    send(QEvent::MouseButtonPress, {100, 100});
    send(QEvent::MouseMove, {300, 100});
    // The canvas is 400 x 600 at scale 1, so this point lies beyond its right and top edges. The
    // stroke must go on until the release.
    send(QEvent::MouseMove, {900, -40});
    send(QEvent::MouseButtonRelease, {900, -40});
    ASSERT_EQ(sent.size(), 1);
    EXPECT_FALSE(canvas()->isPenDown());
}

TEST_F(EditorTest, APointerTakenAwayMidStrokeAbandonsIt)
{
    window->handleShowStrokesEditor(1);
    QMouseEvent press(QEvent::MouseButtonPress, {10, 10}, {10, 10}, {10, 10}, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas(), &press);
    canvas()->penMoved({40, 40});
    // Stands for the pointer being taken away: the preview goes and drawing ends, but neither a
    // stroke nor a number comes of it.
    canvas()->penAbandoned();
    EXPECT_FALSE(window->isDrawing());
    EXPECT_EQ(canvas()->liveItem()->livePath(), nullptr);
    // A release that arrives after the stroke was abandoned must not finish it after all.
    canvas()->penReleased({40, 40});
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(RoomContext::StrokesCounter(), 0);
}

TEST_F(EditorTest, OffsetsAreTakenOffInBoardUnits)
{
    // A video board whose strokes layer sits 40 px right, at scale 0.5.
    window->handleShowStrokesEditor(0.5, 40, 0);
    stroke({{100, 100}, {150, 120}});
    ASSERT_EQ(sent.size(), 1);
    const QJsonArray p = sent[0]->Parameters();
    EXPECT_DOUBLE_EQ(p.at(6).toDouble(), 20) << "100 - 40 / 0.5";
    // With a vertical offset of 0 the y value is unchanged.
    EXPECT_DOUBLE_EQ(p.at(7).toDouble(), 100);
}

TEST_F(EditorTest, ARemoteDrawOnTheLayerLeavesTheLiveStrokeGoing)
{
    // The layer is given the name and z value of the current board's strokes layer, and so lies
    // beside the canvas in the same content item.
    auto *layer = new vz::StrokeLayerItem(content());
    layer->setObjectName(vz::StrokeLayerItem::layerId(QStringLiteral("_whiteboard")));
    layer->setZ(vz::StrokeLayerItem::Layer);
    layer->setContentSize({400, 600});
    layer->setDevicePixelRatio(1);
    window->handleShowStrokesEditor(1);
    canvas()->penPressed({10, 10});
    canvas()->penMoved({20, 20});
    const auto live = canvas()->liveItem()->livePath();
    ASSERT_NE(live, nullptr);

    // A second pencil plays the other participant. Its finished stroke goes straight to the layer,
    // without passing through this window's canvas.
    vz::PaintPencil remote;
    remote.startDraw(200, 200, 0xDF4949, 15);
    remote.moveDraw(250, 260);
    layer->addStroke(remote.endDraw(99, 0, 0));
    // The same path object as before, not merely an equal one: the remote stroke must not restart
    // the preview.
    EXPECT_EQ(canvas()->liveItem()->livePath(), live);
    EXPECT_TRUE(canvas()->isPenDown());
    canvas()->penMoved({40, 40});
    canvas()->penReleased({40, 40});
    ASSERT_EQ(sent.size(), 1);
    EXPECT_GT(canvas()->z(), layer->z());
}

TEST_F(EditorTest, ABoardSwitchLeavesNoCanvasOnTheOldBoard)
{
    window->handleShowStrokesEditor(1);
    canvas()->penPressed({10, 10});
    canvas()->penMoved({30, 30});
    // The current board changes first, because the new canvas is placed on whichever board is
    // current when it is initialised.
    RoomContext::setCurrentWhiteboardId(QStringLiteral("_whiteboard_three"));
    window->initializeStrokesCanvas(2);
    // Checked with no event processing in between, so the old canvas has to be out of the
    // container by the time the call returns.
    EXPECT_EQ(content()->findChild<StrokesCanvas *>(), nullptr);
    ASSERT_NE(canvas(), nullptr);
    EXPECT_EQ(canvas()->parentItem(), content("_whiteboard_three"));
    EXPECT_EQ(canvas()->objectName(), "_whiteboard_three_canvas");
    EXPECT_TRUE(sent.isEmpty()) << "the stroke in progress is dropped";
    // Drawing works on the new canvas, and the single stroke in sent confirms that the dropped one
    // did not come along later.
    stroke({{10, 10}, {30, 30}});
    EXPECT_EQ(sent.size(), 1);
}

TEST_F(EditorTest, AHideDuringAStrokeSendsNothingAndLeavesNoCanvas)
{
    window->handleShowStrokesEditor(1);
    canvas()->penPressed({10, 10});
    canvas()->penMoved({60, 60});
    // The canvas goes at once, while the rest of the hide takes time. In that interval a request
    // for a new canvas must be refused, or one would be left on a board whose editor is closed.
    window->hideStrokesEditor();
    EXPECT_EQ(canvas(), nullptr);
    window->initializeStrokesCanvas(1);
    EXPECT_EQ(canvas(), nullptr) << "a re-initialisation during the hide is ignored";
    // Everything still pending gets to finish before the checks that no stroke was sent, no board
    // has a canvas and the top bar is hidden.
    vt.advance(1000);
    EXPECT_TRUE(sent.isEmpty());
    for (const QString &id : RoomContext::WhiteboardIds())
        EXPECT_EQ(window->partItem(id)->findChild<StrokesCanvas *>(), nullptr);
    EXPECT_FALSE(topbar->isVisible());
}

TEST_F(EditorTest, CleanUpWithTheEditorOpenLeavesNothingOfIt)
{
    window->handleShowStrokesEditor(1);
    canvas()->penPressed({10, 10});
    // In contrast to hiding, nothing is left to finish later: the canvas and the three parts are
    // checked straight after the call.
    window->takeDownStrokesEditor();
    EXPECT_EQ(canvas(), nullptr);
    // The casts give the three pointers one common type, without which the braced list has no
    // element type to loop over.
    for (QQuickItem *part : {static_cast<QQuickItem *>(topbar), static_cast<QQuickItem *>(picker),
                             static_cast<QQuickItem *>(tools)})
        EXPECT_FALSE(part->isVisible());
    for (const QString &id : RoomContext::WhiteboardIds())
        EXPECT_EQ(window->partItem(id)->findChild<StrokesCanvas *>(), nullptr);
    vt.advance(1000);
    EXPECT_TRUE(sent.isEmpty());
}

// Opening and closing each take two steps of 220. On opening, the button bounces first and the
// options count as shown from the second step on; on closing, they count as shown until the second
// step is over.
TEST_F(EditorTest, PickerOpensClosesAndIsClosedByAPenDown)
{
    picker->close();
    EXPECT_FALSE(picker->isAnimating()) << "close with the options in does nothing";
    picker->configurationButtonTapped();
    EXPECT_FALSE(picker->ShowOptions()) << "still bouncing";
    vt.advance(220);
    EXPECT_TRUE(picker->ShowOptions());
    vt.advance(220);
    picker->lineWidthOptionChosen(3);
    EXPECT_DOUBLE_EQ(RoomContext::CurrentStrokeLineWidth(), 75);
    EXPECT_TRUE(picker->ShowOptions()) << "choosing closes nothing";
    picker->configurationButtonTapped();
    vt.advance(220);
    EXPECT_TRUE(picker->ShowOptions()) << "still out while they go in";
    vt.advance(220);
    EXPECT_FALSE(picker->ShowOptions());

    picker->configurationButtonTapped();
    // More than both steps together, 440, so the options are fully out before the pen goes down.
    vt.advance(500);
    window->handleShowStrokesEditor(1);
    canvas()->penPressed({5, 5});
    vt.advance(500);
    EXPECT_FALSE(picker->ShowOptions());
    // Neither 9 nor 0 is an option. The colour stays at its starting value and the width at the 75
    // chosen above.
    picker->colorOptionChosen(9);
    picker->lineWidthOptionChosen(0);
    EXPECT_EQ(RoomContext::CurrentStrokeColor(), 0x3399CCu) << "unknown options change nothing";
    EXPECT_DOUBLE_EQ(RoomContext::CurrentStrokeLineWidth(), 75);
}

// Erasing acts on the tap itself, without waiting for a stroke on the canvas. The event does not
// bubble, so a listener has to be on the tools item to hear it.
TEST_F(EditorTest, EraseRaisesClearStrokesAtOnce)
{
    int clears = 0;
    tools->addEventListener(vz::ClearStrokesEvent::EVENT_CLEARSTROKES, [&](vz::Event &e) {
        EXPECT_FALSE(e.bubbles());
        ++clears;
    });
    tools->eraseStrokesTapped();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(tools->ChosenTool(), "eraseStrokes");
    tools->freeDrawStrokeTapped();
    EXPECT_EQ(tools->ChosenTool(), "freeDrawStroke");
    // Going back to free drawing raises no second clear.
    EXPECT_EQ(clears, 1);
}

// An arrow only asks for a page. Page 1 of 5 has no previous page and page 5 no next, so each
// yields one request, page 3 yields two, and a count of 0 yields none even where the arrows show.
TEST_F(EditorTest, TopBarArrowsAndWhenTheyShow)
{
    QStringList asked;
    topbar->on<vz::GoToPageEvent>(vz::GoToPageEvent::EVENT_GOTOPAGE, [&](vz::GoToPageEvent &e) {
        asked << QStringLiteral("%1 %2").arg(e.Page()).arg(e.WhiteboardId());
    });
    RoomContext::setCurrentWhiteboardId(QStringLiteral("_whiteboard_four"));
    const QString b = QStringLiteral("_whiteboard_four");
    const struct {
        const char *kind;
        int page, count;
        // A board of kind "unknown" shows the arrows, but a board without any recorded kind does
        // not, just like a video.
        bool shown;
        QStringList expected;
        const char *text;
    } cases[] = {
        {"pdf", 1, 5, true, {"2 _whiteboard_four"}, "1 / 5"},
        {"pdf", 5, 5, true, {"4 _whiteboard_four"}, "5 / 5"},
        {"pdf", 3, 5, true, {"2 _whiteboard_four", "4 _whiteboard_four"}, "3 / 5"},
        {"audio", 0, 0, true, {}, "0 / 0"},
        {"unknown", 0, 0, true, {}, "0 / 0"},
        {"video", 0, 0, false, {}, "0 / 0"},
        {nullptr, 0, 0, false, {}, "0 / 0"},
    };
    for (const auto &c : cases) {
        // A new map for each case, so that a null kind means no entry for the board and not the
        // entry of the case before.
        RoomContext::BoardTextMap kinds;
        if (c.kind)
            kinds.insert(b, QLatin1String(c.kind));
        RoomContext::setCurrentWhiteboardDocumentTypes(kinds);
        topbar->updatePages(c.page, c.count);
        // Emptied after the update, so that only the two arrow calls below are counted. They run
        // previous first, which fixes the order of the expected requests.
        asked.clear();
        topbar->previousPage();
        topbar->nextPage();
        EXPECT_EQ(topbar->isNotAVideo(), c.shown) << (c.kind ? c.kind : "none");
        EXPECT_EQ(asked, c.expected) << (c.kind ? c.kind : "none") << c.page;
        EXPECT_EQ(topbar->pagerText(), QLatin1String(c.text));
        // Asking does not turn the page: the bar stays on its page until updatePages() is called
        // again.
        EXPECT_EQ(topbar->currentPage(), c.page);
    }
    topbar->updateCurrentWhiteboard();
    EXPECT_EQ(topbar->IconCurrentWhiteboard(), "iconWhiteboardFour");
}

} // namespace
