#include "room/ui/tooltipplacement.h"

#include <gtest/gtest.h>

using vz::TooltipPlacement;

namespace {

constexpr qreal W = 390, H = 844, P = 10;

TooltipPlacement::Input input(QSizeF label, QPointF target, qreal targetWidth, int hf = 0,
                              int vf = -1, QPointF container = {})
{
    TooltipPlacement::Input in;
    in.label = label;
    in.targetTopLeft = target;
    in.targetWidth = targetWidth;
    in.containerOrigin = container;
    in.screen = QSizeF(W, H);
    in.padding = P;
    in.horizontalFactor = hf;
    in.verticalFactor = vf;
    return in;
}

struct Row {
    const char *name;
    TooltipPlacement::Input in;
    QPointF position; // in the container
    qreal arrowX;     // a
};

} // namespace

TEST(TooltipPlacement, AlignmentWordsMapToFactors)
{
    EXPECT_EQ(TooltipPlacement::alignmentFactor("top"), -1);
    EXPECT_EQ(TooltipPlacement::alignmentFactor("left"), -1);
    EXPECT_EQ(TooltipPlacement::alignmentFactor("bottom"), 1);
    EXPECT_EQ(TooltipPlacement::alignmentFactor("right"), 1);
    EXPECT_EQ(TooltipPlacement::alignmentFactor("center"), 0);
    EXPECT_EQ(TooltipPlacement::alignmentFactor(QString()), 0);
    EXPECT_EQ(TooltipPlacement::alignmentFactor("middle"), 0);
    EXPECT_EQ(TooltipPlacement::alignmentFactor("Top"), 0);
}

TEST(TooltipPlacement, Table)
{
    const QSizeF bubble(120, 30);
    const Row rows[] = {
        // Bottom edge p above the target, centred on its left edge, arrow at its middle.
        {"middle, top", input(bubble, {175, 400}, 40), {115, 360}, 80},
        // Same, in a container that starts lower on the screen (the menu).
        {"middle, top, offset container",
         input(bubble, {175, 760}, 40, 0, -1, {0, 700}),
         {115, 20},
         80},
        // Right edge: right side p inside the screen; arrow 10 px clear of the right end.
        {"near right edge", input(bubble, {370, 400}, 20), {260, 360}, 110},
        // Left edge: left side p inside; t < w/2 so the arrow goes half a target left of t.
        {"near left edge", input(bubble, {5, 400}, 40), {10, 360}, -25},
        // Wider than the screen: both rules apply and the left one wins.
        {"wider than screen", input(QSizeF(500, 30), {195, 400}, 40), {10, 360}, 165},
        // Near the top with "top": pushed down so its top lies p inside.
        {"near top edge", input(bubble, {175, 20}, 40), {115, 10}, 80},
        // "bottom": top edge p below the target's top edge.
        {"bottom", input(bubble, {175, 400}, 40, 0, 1), {115, 410}, 80},
        // "right": left edge p right of the target's left edge; t < w/2.
        {"right", input(bubble, {175, 400}, 40, 1, 0), {185, 385}, -30},
        // An unknown alignment word is the centre on both axes.
        {"centre",
         input(bubble, {175, 400}, 40, TooltipPlacement::alignmentFactor("diagonal"),
               TooltipPlacement::alignmentFactor("")),
         {115, 385},
         80},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto r = TooltipPlacement::compute(row.in);
        EXPECT_DOUBLE_EQ(r.position.x(), row.position.x());
        EXPECT_DOUBLE_EQ(r.position.y(), row.position.y());
        EXPECT_DOUBLE_EQ(r.width, row.in.label.width());
        EXPECT_DOUBLE_EQ(r.height, row.in.label.height());
        EXPECT_DOUBLE_EQ(r.arrowTip.x(), row.arrowX);
        // The arrow hangs from the bubble's bottom edge, 20 wide, 10 deep.
        const qreal b = row.in.label.height();
        EXPECT_DOUBLE_EQ(r.arrowTip.y(), b + 10);
        EXPECT_DOUBLE_EQ(r.tipShadow.x(), row.arrowX);
        EXPECT_DOUBLE_EQ(r.tipShadow.y(), b - 5);
        ASSERT_EQ(r.arrow.size(), 3);
        EXPECT_EQ(r.arrow[0], QPointF(row.arrowX - 10, b));
        EXPECT_EQ(r.arrow[1], QPointF(row.arrowX + 10, b));
        EXPECT_EQ(r.arrow[2], QPointF(row.arrowX, b + 10));
    }
}

TEST(TooltipPlacement, ArrowUsesTheBubbleGroupWidth)
{
    // A bubble group narrower than the control: the 10 px inset follows the group.
    auto in = input(QSizeF(120, 30), {175, 400}, 200);
    in.bubbleGroupWidth = 100;
    const auto r = TooltipPlacement::compute(in);
    EXPECT_DOUBLE_EQ(r.targetX, 60);
    EXPECT_DOUBLE_EQ(r.arrowTip.x(), 90);
}
