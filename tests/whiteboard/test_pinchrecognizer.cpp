// Two-finger pinches: a factor per axis for every step, an end when a finger lifts, and a third
// finger that changes nothing.
#include "whiteboard/pinchrecognizer.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

using Phase = vz::PinchStep::Phase;
using vz::PinchRecognizer;
using vz::PinchStep;

// Keeps the emitted steps in order, so a test can check both their number and their content.
class PinchTest : public ::testing::Test {
protected:
    PinchTest()
    {
        QObject::connect(&pinch, &PinchRecognizer::pinch,
                         [this](const PinchStep &s) { steps << s; });
    }
    PinchRecognizer pinch;
    QList<PinchStep> steps;
};

TEST_F(PinchTest, FactorsPerAxisAsTheFingersMoveApart)
{
    // A factor is the new distance along an axis divided by the old one. In the diagonal case x
    // goes from 100 to 150, giving 1.5, and y from 100 to 200, giving 2. In the first two cases
    // one axis has no distance at all and keeps factor 1.
    const struct {
        const char *what;
        QPointF a0, b0, b1;
        qreal scaleX, scaleY;
    } cases[] = {
        {"horizontal", {100, 100}, {200, 100}, {300, 100}, 2.0, 1.0},
        {"vertical", {100, 100}, {100, 200}, {100, 150}, 1.0, 0.5},
        {"diagonal", {100, 100}, {200, 200}, {250, 300}, 1.5, 2.0},
    };
    for (const auto &c : cases) {
        steps.clear();
        pinch.pressed(1, c.a0);
        pinch.pressed(2, c.b0);
        pinch.moved(2, c.b1);
        pinch.released(2);
        ASSERT_EQ(steps.size(), 3) << c.what;
        EXPECT_EQ(steps[0].phase, Phase::Begin) << c.what;
        EXPECT_EQ(steps[1].phase, Phase::Update) << c.what;
        EXPECT_DOUBLE_EQ(steps[1].scaleX, c.scaleX) << c.what;
        EXPECT_DOUBLE_EQ(steps[1].scaleY, c.scaleY) << c.what;
        // The centre is midway between the fingers after the move: (175, 200) in the diagonal
        // case.
        EXPECT_EQ(steps[1].centre, (c.a0 + c.b1) / 2) << c.what;
        EXPECT_EQ(steps[2].phase, Phase::End) << c.what;
        EXPECT_FALSE(pinch.isPinching());
        // Lifts the finger that is still down, so that the next case starts with none.
        pinch.released(1);
    }
}

TEST_F(PinchTest, StepsAreRelativeToThePreviousStep)
{
    pinch.pressed(1, {0, 0});
    pinch.pressed(2, {100, 0});
    pinch.moved(2, {200, 0});
    // The distance goes from 100 to 200 and then to 300, so the second factor is 300 / 200 = 1.5
    // and not 3.
    pinch.moved(2, {300, 0});
    ASSERT_EQ(steps.size(), 3);
    EXPECT_DOUBLE_EQ(steps[1].scaleX, 2.0);
    EXPECT_DOUBLE_EQ(steps[2].scaleX, 1.5);
}

TEST_F(PinchTest, OneFingerIsNoPinchAndALiftEndsIt)
{
    pinch.pressed(1, {0, 0});
    pinch.moved(1, {50, 50});
    EXPECT_TRUE(steps.isEmpty());
    pinch.pressed(2, {100, 100});
    // Lifts the first finger, where the cases above lift the second: either one ends the pinch.
    pinch.released(1);
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[1].phase, Phase::End);
    pinch.moved(2, {300, 300});
    EXPECT_EQ(steps.size(), 2) << "the remaining finger alone moves nothing";
}

TEST_F(PinchTest, AThirdFingerChangesNothing)
{
    pinch.pressed(1, {0, 0});
    pinch.pressed(2, {100, 0});
    pinch.pressed(3, {50, 50});
    pinch.moved(3, {500, 500});
    pinch.released(3);
    // The only step is the Begin from the second press.
    ASSERT_EQ(steps.size(), 1);
    EXPECT_TRUE(pinch.isPinching());
    // Still measured between fingers 1 and 2: from 100 to 200 gives 2.
    pinch.moved(2, {200, 0});
    ASSERT_EQ(steps.size(), 2);
    EXPECT_DOUBLE_EQ(steps[1].scaleX, 2.0);
}

TEST_F(PinchTest, AnAxisWithFingersSideBySideKeepsFactorOne)
{
    pinch.pressed(1, {100, 100});
    pinch.pressed(2, {102, 200});
    // Along x the distance grows from 2 to 10, which would give a factor of 5; fingers this close
    // on an axis leave it at 1. Along y it grows from 100 to 300, giving 3.
    pinch.moved(2, {110, 400});
    ASSERT_EQ(steps.size(), 2);
    EXPECT_DOUBLE_EQ(steps[1].scaleX, 1.0);
    EXPECT_DOUBLE_EQ(steps[1].scaleY, 3.0);
}

} // namespace
