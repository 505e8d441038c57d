// The page pager: what shows, what the arrows and the slider ask for, and its fades.
#include "boardfixture.h"
#include "platform/ui/viewfactory.h"
#include "room/context/roomcontext.h"
#include "whiteboard/documentpagercomponent.h"
#include "whiteboard/gotopageevent.h"

#include <memory>

namespace {

using vz::DocumentPagerComponent;
using vz::GoToPageEvent;
using vz::RoomContext;

// Drives one bare pager on virtual time. Each page request is kept in `asked` as "page
// whiteboardId", for example "3 _whiteboard_two", so a single comparison checks the number, order
// and target of the requests.
class PagerTest : public vz::test::BoardTest {
protected:
    PagerTest() : pager(vz::ViewFactory::createBare<DocumentPagerComponent>())
    {
        // Set before a test shows the pager: showAt() hands the current id on to it, and the
        // expected requests end with this id.
        RoomContext::setCurrentWhiteboardId(QStringLiteral("_whiteboard_two"));
        pager->on<GoToPageEvent>(GoToPageEvent::EVENT_GOTOPAGE, [this](GoToPageEvent &e) {
            EXPECT_FALSE(e.bubbles());
            asked << QStringLiteral("%1 %2").arg(e.Page()).arg(e.WhiteboardId());
        });
    }
    // The page data goes in before show(), because a pager without pages stays hidden. 200 ms of
    // virtual time is enough for the fade-in to end, so callers see the pager at rest with opacity
    // 1.
    void showAt(int page, int count)
    {
        pager->setWhiteboardInfo(RoomContext::CurrentWhiteboardId(), page, count);
        pager->show();
        vt.advance(200);
    }
    std::unique_ptr<DocumentPagerComponent> pager;
    QStringList asked;
};

TEST_F(PagerTest, OnePageShowsOneOfOneWithTheSliderDisabled)
{
    showAt(1, 1);
    EXPECT_TRUE(pager->isShown());
    EXPECT_TRUE(pager->isVisible());
    EXPECT_DOUBLE_EQ(pager->opacity(), 1.0);
    EXPECT_EQ(pager->textCounter(), "1 / 1");
    EXPECT_FALSE(pager->sliderEnabled());
    // Page 1 of 1 has no neighbour on either side, so neither arrow may ask for anything.
    pager->previousPage();
    pager->nextPage();
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(PagerTest, ShowsOnlyWithPagesAndTheRight)
{
    const struct {
        bool writer;
        int count;
        bool shows;
    } cases[] = {{true, 10, true}, {false, 10, false}, {true, 0, false}};
    for (const auto &c : cases) {
        // Takes back what the case before left shown, so that each row starts from a hidden pager.
        pager->quickHide();
        writer(c.writer);
        // The row without pages passes page 0 as well, so it stands for an empty board and not for
        // page 4 of nothing.
        showAt(c.count ? 4 : 0, c.count);
        EXPECT_EQ(pager->isShown(), c.shows) << c.writer << " " << c.count;
        EXPECT_EQ(pager->isVisible(), c.shows) << c.writer << " " << c.count;
    }
    RoomContext::setCurrentUser(nullptr);
    pager->toggle();
    EXPECT_FALSE(pager->isShown()) << "no user: no right";
}

TEST_F(PagerTest, ArrowsAskForTheNeighbouringPagesWithinTheDocument)
{
    const struct {
        int page, count;
        QStringList expected;
    } cases[] = {
        {4, 10, {"3 _whiteboard_two", "5 _whiteboard_two"}},
        {10, 10, {"9 _whiteboard_two"}},
        {1, 10, {"2 _whiteboard_two"}},
        {0, 0, {}},
    };
    for (const auto &c : cases) {
        asked.clear();
        pager->setWhiteboardInfo(QStringLiteral("_whiteboard_two"), c.page, c.count);
        // Both arrows start from the stored page. On page 4 of 10 they ask for 3 and then 5; if
        // the first request had moved the pager, the second would ask for 4. The pager is not
        // shown here, so the arrows do not depend on that.
        pager->previousPage();
        pager->nextPage();
        EXPECT_EQ(asked, c.expected) << c.page << " of " << c.count;
        EXPECT_EQ(pager->currentPage(), c.page) << "the pager never changes the page itself";
    }
}

TEST_F(PagerTest, SliderShowsWhileDraggedAndAsksOnRelease)
{
    showAt(4, 10);
    EXPECT_TRUE(pager->sliderEnabled());
    EXPECT_EQ(pager->sliderValue(), 4);
    // Dragging changes only the counter. The single entry in `asked` after the release also proves
    // that the moves to 5 and 7 asked for nothing.
    pager->sliderMoved(5);
    pager->sliderMoved(7);
    EXPECT_EQ(pager->textCounter(), "7 / 10");
    EXPECT_EQ(pager->currentPage(), 4);
    pager->sliderReleased(7);
    EXPECT_EQ(asked, QStringList{"7 _whiteboard_two"});
    EXPECT_EQ(pager->textCounter(), "4 / 10") << "back to the stored page until the board answers";
    EXPECT_EQ(pager->sliderValue(), 4);
    // Plays the board's answer: only new page data moves the stored page, and the counter and
    // slider with it.
    pager->setWhiteboardInfo(QStringLiteral("_whiteboard_two"), 7, 10);
    EXPECT_EQ(pager->textCounter(), "7 / 10");
    EXPECT_EQ(pager->sliderValue(), 7);
}

TEST_F(PagerTest, SliderReleasesAskOnlyForWholePagesOfTheDocument)
{
    showAt(4, 10);
    // The stored page stays 4 throughout, as nothing answers the requests. A release at 4.2 rounds
    // to 4 and asks for nothing, 6.6 rounds to 7, and 0 and 14 are brought back to the ends of the
    // document, 1 and 10.
    const struct {
        double released;
        QStringList expected;
    } cases[] = {
        {4, {}},
        {4.2, {}},
        {6.6, {"7 _whiteboard_two"}},
        {0, {"1 _whiteboard_two"}},
        {14, {"10 _whiteboard_two"}},
    };
    for (const auto &c : cases) {
        asked.clear();
        pager->sliderMoved(c.released);
        pager->sliderReleased(c.released);
        EXPECT_EQ(asked, c.expected) << c.released;
    }
}

TEST_F(PagerTest, SwipesStopAtThePager)
{
    vz::UiItem board;
    pager->setParentItem(&board);
    int reachedBoard = 0;
    // Listens on the parent item, where a swipe bubbling up from the pager would arrive.
    board.addEventListener(DocumentPagerComponent::EVENT_GESTURESWIPE,
                           [&](vz::Event &) { ++reachedBoard; });
    pager->dispatchEvent(DocumentPagerComponent::EVENT_GESTURESWIPE, true);
    EXPECT_EQ(reachedBoard, 0);
    // `board` is a local and dies before the fixture's pager, so the pager is detached first.
    pager->setParentItem(nullptr);
}

TEST_F(PagerTest, QuickHideDuringTheFadeInLeavesItHidden)
{
    pager->setWhiteboardInfo(QStringLiteral("_whiteboard_two"), 2, 3);
    pager->show();
    // 40 ms falls inside the fade-in. The 500 ms after the quick hide would let a fade still
    // running bring the opacity back up.
    vt.advance(40);
    pager->quickHide();
    vt.advance(500);
    EXPECT_FALSE(pager->isShown());
    EXPECT_FALSE(pager->isVisible());
    EXPECT_DOUBLE_EQ(pager->opacity(), 0.0);
}

TEST_F(PagerTest, HideFadesOutAndAShowDuringTheFadeWins)
{
    showAt(2, 3);
    pager->hide();
    // The shown state and the slider change at once on hide(); only the visibility waits for the
    // fade.
    EXPECT_FALSE(pager->isShown());
    EXPECT_FALSE(pager->sliderEnabled());
    EXPECT_TRUE(pager->isVisible()) << "visible until the fade ends";
    vt.advance(200);
    EXPECT_FALSE(pager->isVisible());

    showAt(2, 3);
    pager->hide();
    // 30 ms is partway through the fade-out. The 300 ms after show() outlast both fades, so an end
    // of the old one that still hid the pager would be caught.
    vt.advance(30);
    pager->show();
    vt.advance(300);
    EXPECT_TRUE(pager->isVisible());
    EXPECT_DOUBLE_EQ(pager->opacity(), 1.0);
}

} // namespace
