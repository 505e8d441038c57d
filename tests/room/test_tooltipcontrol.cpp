#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "room/ui/tooltipcontrol.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using namespace vz;

namespace {

class TooltipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen.setSize(QSizeF(390, 844));
        container = new QQuickItem(&screen);
        container->setPosition(QPointF(0, 700));
        container->setSize(QSizeF(390, 144));
        target = new QQuickItem(container);
        target->setPosition(QPointF(175, 60));
        target->setSize(QSizeF(40, 40));
    }

    TooltipControl *make(bool showOnStart, const QString &vertical = QStringLiteral("top"))
    {
        auto *tip = new TooltipControl(container);
        tip->setContainer(container);
        tip->setTarget(target);
        tip->setText(QStringLiteral("Audio participants"));
        tip->setVerticalAligment(vertical);
        tip->setShowOnStart(showOnStart);
        // Without a skin the bubble takes the control's implicit size as the label's.
        tip->setImplicitWidth(120);
        tip->setImplicitHeight(30);
        tip->completeBare();
        return tip;
    }

    VirtualTime vt{1};
    QQuickItem screen;
    QQuickItem *container = nullptr;
    QQuickItem *target = nullptr;
};

} // namespace

TEST_F(TooltipTest, PlacedAboveItsTargetInTheContainersCoordinates)
{
    TooltipControl *tip = make(true);
    vt.advance(0);
    // Target top-left on screen (175, 760): bubble bottom p = 10 above it, centred on x = 175.
    EXPECT_EQ(tip->position(), QPointF(115, 20));
    EXPECT_EQ(tip->size(), QSizeF(120, 30));
    const QPointF bottomOnScreen = tip->mapToScene(QPointF(0, tip->height()));
    EXPECT_DOUBLE_EQ(bottomOnScreen.y(), 760 - 10);
    EXPECT_DOUBLE_EQ(tip->arrowX(), 80) << "points at the target's middle";
    EXPECT_DOUBLE_EQ(tip->arrowY(), 30);
}

TEST_F(TooltipTest, ShownAtStartAndHiddenFiveSecondsAfterTheLastPlacement)
{
    TooltipControl *tip = make(true);
    vt.advance(0);
    EXPECT_TRUE(tip->isAutoHideRunning());
    vt.advance(400);
    EXPECT_DOUBLE_EQ(tip->opacity(), 1);

    // A later layout update of the label shows it again and restarts the 5000 ms.
    vt.advance(2600);
    tip->updatePlacement();
    vt.advance(4990);
    EXPECT_DOUBLE_EQ(tip->opacity(), 1) << "the first timer was replaced, not kept";
    EXPECT_TRUE(tip->isAutoHideRunning());
    vt.advance(10);
    EXPECT_FALSE(tip->isAutoHideRunning());
    vt.advance(400);
    EXPECT_DOUBLE_EQ(tip->opacity(), 0);
    vt.advance(20000);
    EXPECT_DOUBLE_EQ(tip->opacity(), 0) << "it does not fire again";
}

TEST_F(TooltipTest, WithoutShowOnStartItStaysTransparent)
{
    TooltipControl *tip = make(false);
    vt.advance(0);
    EXPECT_DOUBLE_EQ(tip->opacity(), 0);
    EXPECT_FALSE(tip->isAutoHideRunning());
    EXPECT_EQ(tip->position(), QPointF(115, 20)) << "still placed";
}

TEST_F(TooltipTest, ClampedAtTheRightEdge)
{
    target->setX(370);
    target->setWidth(20);
    TooltipControl *tip = make(true);
    vt.advance(0);
    EXPECT_DOUBLE_EQ(tip->x() + tip->width(), 390 - 10);
    EXPECT_DOUBLE_EQ(tip->arrowX(), 110) << "10 px clear of the bubble's right end";
}

TEST_F(TooltipTest, WithoutContainerOrTargetNothingHappens)
{
    auto *tip = new TooltipControl(container);
    tip->setShowOnStart(true);
    tip->completeBare();
    vt.advance(10);
    EXPECT_FALSE(tip->isAutoHideRunning());
    EXPECT_EQ(tip->position(), QPointF(0, 0));
}

TEST_F(TooltipTest, FollowsATargetThatALayoutMovesLater)
{
    TooltipControl *tip = make(true);
    vt.advance(0);
    ASSERT_EQ(tip->position(), QPointF(115, 20));
    // A positioner places the target after the tooltip was made (the menu's row does).
    target->setX(100);
    vt.advance(0);
    EXPECT_EQ(tip->position(), QPointF(40, 20));
    EXPECT_DOUBLE_EQ(tip->arrowX(), 80);
}

// Following a target that moves is no new show: the 5000 ms still count from the show.
TEST_F(TooltipTest, AMovingTargetDoesNotRestartTheAutoHide)
{
    TooltipControl *tip = make(true);
    vt.advance(0);
    ASSERT_TRUE(tip->isAutoHideRunning());
    vt.advance(3000);
    target->setX(100);
    vt.advance(0);
    ASSERT_EQ(tip->position(), QPointF(40, 20)) << "placed again";
    vt.advance(2000);
    EXPECT_FALSE(tip->isAutoHideRunning()) << "fired 5000 ms after the show";
    vt.advance(400);
    EXPECT_DOUBLE_EQ(tip->opacity(), 0);
}
