// The freehand pencil and the freehand stroke it builds.
#include "whiteboard/strokes/pencil.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace vz;

namespace {

QJsonArray segment(double x1, double y1, double x2, double y2)
{
    return QJsonArray{QStringLiteral("point"), x1, y1, x2, y2};
}

TEST(PaintPencil, TapGivesNoStroke)
{
    PaintPencil pencil;
    auto path = pencil.startDraw(10, 10, 0x3399CC, 25);
    ASSERT_TRUE(path);
    EXPECT_EQ(pencil.endDraw(1, 0, 0), nullptr);
}

TEST(PaintPencil, TwoPointsGiveTwoSegmentsTheLastOfLengthZero)
{
    PaintPencil pencil;
    auto path = pencil.startDraw(10, 20, 0x3399CC, 25);
    int grown = 0;
    QObject::connect(path.get(), &LivePath::grown, [&](const QRectF &) { ++grown; });
    pencil.moveDraw(30, 40);
    const auto stroke = pencil.endDraw(7, 0, 0);
    ASSERT_TRUE(stroke);
    EXPECT_EQ(grown, 2) << "the move and the repeated last point";
    EXPECT_EQ(path->path().currentPosition(), QPointF(30, 40));
    const QJsonArray expected{QStringLiteral("paint"),
                              QJsonArray{segment(10, 20, 30, 40), segment(30, 40, 30, 40)},
                              0,
                              25,
                              0x3399CC,
                              7,
                              10,
                              20,
                              20,
                              20,
                              QStringLiteral("paint7")};
    EXPECT_EQ(stroke->Parameters(), expected);
    EXPECT_EQ(stroke->Name(), "paint7");
    EXPECT_TRUE(pencil.points().isEmpty()) << "starts afresh";
}

TEST(PaintPencil, RoundsHalvesUpwards)
{
    const struct {
        double in, out;
    } rows[] = {{7.5, 8}, {22.5, 23}, {-0.5, 0}, {-1.5, -1}, {2.4999, 2}, {-2.6, -3}, {0, 0}};
    for (const auto &row : rows)
        EXPECT_EQ(PaintStroke::roundHalfUp(row.in), row.out) << row.in;
    // In the built list: weight and coordinates.
    PaintPencil pencil;
    pencil.startDraw(0.5, -0.5, 0, 7.5);
    pencil.moveDraw(2.5, 1.5);
    const auto stroke = pencil.endDraw(1, 0, 0);
    ASSERT_TRUE(stroke);
    EXPECT_EQ(stroke->Parameters().at(3).toDouble(), 8);
    EXPECT_EQ(stroke->Parameters().at(1).toArray().at(0).toArray(), segment(1, 0, 3, 2));
}

TEST(PaintPencil, OffsetsAreTakenOffEveryPoint)
{
    // On a canvas scaled by 0.5, a finger at screen x 60 is at canvas x 120; the strokes
    // layer sits 40 content units in, so the point is at 80 units.
    PaintPencil pencil;
    pencil.startDraw(60 / 0.5, 30, 0, 4);
    pencil.moveDraw(70 / 0.5, 50);
    const auto stroke = pencil.endDraw(2, 40, 10);
    ASSERT_TRUE(stroke);
    EXPECT_EQ(stroke->Parameters().at(1).toArray().at(0).toArray(), segment(80, 20, 100, 40));
    EXPECT_EQ(stroke->X(), 80);
    EXPECT_EQ(stroke->Y(), 20);
}

TEST(PaintPencil, BoxLeavesOutTheLastCapturedPoint)
{
    // From points directly: the box is over p0 ... pk-1, whatever pk is.
    const auto stroke = PaintStroke::fromPoints({{-10, 5}, {20, -15}, {500, 500}}, 0, 3, 4);
    ASSERT_TRUE(stroke);
    EXPECT_EQ(stroke->X(), -10);
    EXPECT_EQ(stroke->Y(), -15);
    EXPECT_EQ(stroke->Width(), 30);
    EXPECT_EQ(stroke->Height(), 20);
    EXPECT_EQ(stroke->Parameters().at(1).toArray().size(), 2);
    // From the pencil, the repeated last point is covered.
    PaintPencil pencil;
    pencil.startDraw(0, 0, 0, 3);
    pencil.moveDraw(10, 0);
    pencil.moveDraw(10, 30);
    const auto drawn = pencil.endDraw(5, 0, 0);
    EXPECT_EQ(drawn->Width(), 10);
    EXPECT_EQ(drawn->Height(), 30);
}

} // namespace
