#include "roomuifixture.h"

#include "room/context/roomcontext.h"
#include "room/controllers/columnnavigation.h"
#include "shell/commons/commonuistyles.h"

#include "shell/join/qstringprinter.h"

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

class ColumnNavigationTest : public RoomUiFixture {
protected:
    void make(bool phone, qreal width = 1000)
    {
        makeRoom(phone, width, 700);
        // m = VideosMinWidth + 4 x BaseContainerPadding.
        RoomContext::setVideosMinWidth(300 -
                                       4 * CommonUIStyles::Instance()->BaseContainerPadding());
        nav = std::make_unique<ColumnNavigation>(room.get());
        nav->initializeLayout();
        vt.advance(1);
    }
    void settle() { vt.advance(400); }

    std::unique_ptr<ColumnNavigation> nav;
};

} // namespace

TEST_F(ColumnNavigationTest, FirstLayoutOnATablet)
{
    make(false);
    EXPECT_EQ(order(), "chatWindow videoWindow whiteboardWindow");
    EXPECT_EQ(widths(), "1000 300 700 x=-1000");
    // Each window sits in its column, exactly as large as it.
    EXPECT_EQ(video->parentItem(), columns[1]);
    EXPECT_EQ(board->parentItem(), columns[2]);
    EXPECT_EQ(board->width(), 700);
    EXPECT_EQ(board->height(), columns[2]->height());
    EXPECT_EQ(columns[2]->x(), 1300) << "the columns stand side by side";
    // Focus set left, centre, right in that order; only the whiteboard has it.
    EXPECT_EQ(takeFocusLog(), QStringList{"whiteboardWindow=1"});
    EXPECT_FALSE(video->IsOnFocus());
    EXPECT_TRUE(left->isEnabled());
    EXPECT_TRUE(right->isEnabled());
    EXPECT_FALSE(RoomContext::IsVisibleWhiteboardAndChat());
    EXPECT_TRUE(container->isVisible());
}

TEST_F(ColumnNavigationTest, TabletStepsSlideAndTellTheWindows)
{
    make(false);
    takeFocusLog();

    // Left from the first layout: rotate, slide the board in, widen it.
    nav->moveWindowColumnsLeft();
    EXPECT_EQ(order(), "videoWindow whiteboardWindow chatWindow");
    EXPECT_EQ(container->x(), 0) << "the same picture, before the slide";
    EXPECT_EQ(takeWindowEvents(), QStringList{"maximize:whiteboardWindow"});
    vt.advance(175);
    EXPECT_GT(container->x(), -300);
    EXPECT_LT(container->x(), 0);
    EXPECT_TRUE(nav->isSliding());
    settle();
    EXPECT_FALSE(nav->isSliding());
    EXPECT_EQ(widths(), "300 1000 1000 x=-300");
    EXPECT_EQ(board->width(), 1000) << "the window follows its column's width";
    EXPECT_TRUE(takeFocusLog().isEmpty()) << "video had no focus, the board had it";

    // Left again: the board narrows in place beside the chat.
    nav->moveWindowColumnsLeft();
    EXPECT_EQ(takeWindowEvents(), QStringList{"minimize:whiteboardWindow"});
    settle();
    EXPECT_EQ(widths(), "300 500 500 x=-300");
    EXPECT_EQ(takeFocusLog(), QStringList{"chatWindow=1"});
    EXPECT_TRUE(RoomContext::IsVisibleWhiteboardAndChat());
    EXPECT_TRUE(left->isEnabled());
    EXPECT_FALSE(right->isEnabled()) << "chat beside the board at the right edge";

    // Right: the board widens again and pushes the chat off the screen.
    nav->moveWindowColumnsRight();
    EXPECT_EQ(takeWindowEvents(), QStringList{"maximize:whiteboardWindow"});
    settle();
    EXPECT_EQ(order(), "videoWindow whiteboardWindow chatWindow");
    EXPECT_EQ(widths(), "300 1000 500 x=-300");
    EXPECT_FALSE(RoomContext::IsVisibleWhiteboardAndChat());
}

TEST_F(ColumnNavigationTest, SixLeftSwipesOnATabletComeBack)
{
    make(false);
    for (int i = 0; i < 6; ++i) {
        nav->moveWindowColumnsLeft();
        settle();
    }
    EXPECT_EQ(order(), "chatWindow videoWindow whiteboardWindow");
    EXPECT_EQ(widths(), "700 300 700 x=-700");
    EXPECT_TRUE(video->IsOnFocus());
    EXPECT_TRUE(board->IsOnFocus());
}

TEST_F(ColumnNavigationTest, PhoneSwipesRotateWithoutMinimizing)
{
    make(true, 400);
    EXPECT_EQ(widths(), "400 400 400 x=-400");
    EXPECT_FALSE(left->isEnabled()) << "the strips work only with the board in front";
    takeFocusLog();
    nav->moveWindowColumnsLeft();
    // The flags are set left, centre, right: video loses the focus before the board gets it.
    EXPECT_EQ(takeFocusLog(), (QStringList{"videoWindow=0", "whiteboardWindow=1"}));
    settle();
    EXPECT_EQ(order(), "videoWindow whiteboardWindow chatWindow");
    EXPECT_EQ(widths(), "400 400 400 x=-400");
    EXPECT_TRUE(left->isEnabled());
    EXPECT_TRUE(right->isEnabled());
    nav->moveWindowColumnsRight();
    nav->moveWindowColumnsRight();
    settle();
    EXPECT_EQ(order(), "whiteboardWindow chatWindow videoWindow");
    EXPECT_TRUE(takeWindowEvents().isEmpty());
}

TEST_F(ColumnNavigationTest, ASwipeDuringASlideStartsFromThatMoment)
{
    make(false);
    nav->moveWindowColumnsLeft();
    vt.advance(100);
    const qreal boardWidth = columns[1]->width();
    ASSERT_GT(boardWidth, 700);
    ASSERT_LT(boardWidth, 1000);
    // Not yet full width: the next left step rotates at once from the widths of this moment.
    nav->moveWindowColumnsLeft();
    EXPECT_EQ(order(), "whiteboardWindow chatWindow videoWindow");
    EXPECT_DOUBLE_EQ(columns[0]->width(), boardWidth);
    settle();
    EXPECT_EQ(columns[1]->width(), 1000);
    EXPECT_DOUBLE_EQ(container->x(), -boardWidth);
}

TEST_F(ColumnNavigationTest, StrokeEditorOpenOnlyHighlightsDone)
{
    make(false);
    RoomContext::setShowStrokesEditor(true);
    const QString before = order() + " " + widths();
    nav->moveWindowColumnsLeft();
    EXPECT_TRUE(topbar->isHighlighting());
    nav->moveWindowColumnsRight();
    settle();
    EXPECT_EQ(order() + " " + widths(), before);
    EXPECT_TRUE(takeWindowEvents().isEmpty());
}

TEST_F(ColumnNavigationTest, ChatToTheFrontAndStreamsRelayout)
{
    make(false);
    nav->setFocusOnChatWindow();
    EXPECT_EQ(order(), "whiteboardWindow chatWindow videoWindow");
    EXPECT_EQ(widths(), "1000 1000 1000 x=-1000");
    EXPECT_TRUE(takeWindowEvents().isEmpty());

    nav->moveWindowColumnsLeft();
    settle();
    EXPECT_EQ(widths(), "1000 700 300 x=-1000");

    // Four streaming windows: video's minimum becomes half the width, without animation.
    RoomContext::setCurrentPlayingVideosCount(4);
    nav->updateStreamsLayout();
    EXPECT_FALSE(nav->isSliding());
    EXPECT_EQ(widths(), "1000 500 500 x=-1000");
    EXPECT_EQ(nav->getMinWindowWidth(QStringLiteral("videoWindow"), 1000), 500);
    EXPECT_EQ(nav->getMinWindowWidth(QStringLiteral("somethingElse"), 1000), 0);
}

TEST_F(ColumnNavigationTest, AResizedRoomKeepsItsArrangement)
{
    make(false);
    nav->moveWindowColumnsLeft();
    vt.advance(100);
    room->setSize(QSizeF(1500, 700));
    EXPECT_FALSE(nav->isSliding()) << "a running slide is finished first";
    EXPECT_EQ(order(), "videoWindow whiteboardWindow chatWindow");
    EXPECT_EQ(widths(), "450 1500 1500 x=-450");
    nav->moveWindowColumnsLeft();
    settle();
    EXPECT_EQ(widths(), "450 750 750 x=-450") << "the rules use the new width";
}
