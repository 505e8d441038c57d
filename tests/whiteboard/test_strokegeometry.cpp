// How each stroke kind is drawn and re-sized, probed on a painted layer.
#include "strokebuilders.h"
#include "whiteboard/strokes/strokecommands.h"

#include "room/context/roomcontext.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

// Draws strokes built from drawing lists onto a bitmap layer and looks at single pixels. Some
// tests use the shared layer; those that loop over cases make a fresh one each time, so no ink
// carries over.
class StrokeGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        RoomContext::resetForTesting();
        // The font belongs to the whole application, so the former one is kept here and put back
        // in TearDown(). Letter tests measure ink and need a known family.
        m_font = QGuiApplication::font();
        QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
    }
    void TearDown() override
    {
        QGuiApplication::setFont(m_font);
        RoomContext::resetForTesting();
    }

    // A list that makes no stroke gives a null pointer. That is passed on undrawn, for the caller
    // to assert on.
    StrokePtr draw(const QJsonArray &list)
    {
        StrokePtr stroke = Stroke::fromParameters(list);
        if (stroke)
            stroke->draw(layer);
        return stroke;
    }
    // Ink of one colour anywhere in the rectangle.
    bool inkIn(QRectF area, QColor colour) const
    {
        for (int y = int(area.top()); y < int(area.bottom()); ++y) {
            for (int x = int(area.left()); x < int(area.right()); ++x) {
                if (near(layer.at(x, y), colour, 40))
                    return true;
            }
        }
        return false;
    }
    // Counts pixels from the top left up to but not including the right and bottom edges: a 100 x
    // 50 area looks at 5000 pixels.
    int inkCount(QRectF area) const
    {
        int n = 0;
        for (int y = int(area.top()); y < int(area.bottom()); ++y) {
            for (int x = int(area.left()); x < int(area.right()); ++x)
                n += layer.inked(x, y);
        }
        return n;
    }

    RasterLayer layer{QSize(400, 400)};
    QFont m_font;
};

// The two flags are read differently. Without the line flag the outline is still drawn, but black;
// with true, 1 or 2 it has the given colour. Filling needs true or 1, and a 2 leaves the shape
// empty.
TEST_F(StrokeGeometry, RectangleAndEllipseOutlineAndFill)
{
    struct Case {
        const char *kind;
        QJsonValue hasLine, hasFill;
        QColor outline;
        bool filled;
    };
    const QColor green(0x00FF00), black(Qt::black);
    const Case cases[] = {
        {"rectangle", true, 1, green, true},   {"rectangle", false, 1, black, true},
        {"rectangle", 0, 0, black, false},     {"rectangle", 2, true, green, true},
        {"rectangle", true, 2, green, false},  {"ellipse", true, 1, green, true},
        {"ellipse", false, true, black, true}, {"ellipse", 1, false, green, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " case " + std::to_string(&c - cases));
        RasterLayer fresh{QSize(400, 400)};
        StrokePtr s = Stroke::fromParameters(boxList(QString::fromLatin1(c.kind), 1,
                                                     QRectF(100, 100, 200, 100), c.hasLine,
                                                     c.hasFill, 0x00FF00, 0xFF00FF, 6));
        ASSERT_TRUE(s);
        s->draw(fresh);
        EXPECT_EQ(near(fresh.at(200, 150), QColor(0xFF00FF)), c.filled) << "centre";
        // Not having the fill colour could also mean some other ink, so an unfilled centre must be
        // fully transparent as well.
        if (!c.filled) {
            EXPECT_TRUE(fresh.empty(200, 150));
        }
        // The outline: the left edge at mid-height, for both shapes.
        EXPECT_TRUE(near(fresh.at(100, 150), c.outline, 40)) << "outline";
        // The point is just inside the box's corner, past the outline. A rectangle has ink there
        // only if it is filled, while an ellipse curves away from the corner and never reaches it.
        const bool ellipse = QByteArray(c.kind) == "ellipse";
        EXPECT_EQ(fresh.empty(104, 104), ellipse || !c.filled) << "a box corner";
    }
}

TEST_F(StrokeGeometry, ArrowQuadrants)
{
    // Tail at (200, 200), length 100, one arrow each way; the box is the points' box.
    struct Case {
        const char *direction;
        QLineF line;
        double rotation;
        QPointF tip; // (L, 0.075 L) turned and placed
    };
    const Case cases[] = {
        {"right", QLineF(200, 200, 300, 200), 0, {300, 207.5}},
        {"down", QLineF(200, 200, 200, 300), 90, {192.5, 300}},
        {"left", QLineF(200, 200, 100, 200), 180, {100, 192.5}},
        {"up", QLineF(200, 200, 200, 100), -90, {207.5, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.direction);
        RasterLayer fresh{QSize(400, 400)};
        auto stroke =
            Stroke::fromParameters(lineList(QStringLiteral("drawarrow"), 1, c.line, 0, 0xCC0000));
        auto *arrow = dynamic_cast<ArrowStroke *>(stroke.get());
        ASSERT_TRUE(arrow);
        arrow->draw(fresh);
        EXPECT_DOUBLE_EQ(arrow->rotation(), c.rotation);
        EXPECT_EQ(arrow->origin(), QPointF(200, 200)) << "box corner at the tail";
        // Just inside the tip, and just beyond it.
        const QPointF inward = (c.line.p1() - c.line.p2()) / 100 * 3;
        const QPointF tip = c.tip + inward;
        EXPECT_TRUE(near(fresh.at(tip.x(), tip.y()), QColor(0xCC0000), 60));
        const QPointF beyond = c.tip - inward;
        EXPECT_TRUE(fresh.empty(beyond.x(), beyond.y()));
        // The shaft's middle, 40 along.
        const QPointF across = QPointF(-inward.y(), inward.x()) / 3 * -7.5;
        const QPointF shaft = c.line.pointAt(0.4) + across;
        EXPECT_TRUE(fresh.inked(shaft.x(), shaft.y()));
    }
    // Into a quadrant: down-left, the box corner is (X + |dx|, Y).
    double rotation = 0;
    QPointF origin;
    // The arguments are the vector to the tip and then the box's upper left corner. With dx = -30
    // the tail is at the right edge, 10 + 30 = 40, and the slope's angle of -53.13 becomes 126.87
    // once 180 is added.
    ArrowStroke::orient(-30, 40, 10, 20, rotation, origin);
    EXPECT_NEAR(rotation, 180 - 53.130102, 1e-4);
    EXPECT_EQ(origin, QPointF(40, 20));
    // With dy negative too, the tail moves to the bottom edge, 20 + 40 = 60. The angle is given as
    // 233.13 and not as its negative equivalent.
    ArrowStroke::orient(-30, -40, 10, 20, rotation, origin);
    EXPECT_NEAR(rotation, 180 + 53.130102, 1e-4);
    EXPECT_EQ(origin, QPointF(40, 60));
}

// Tail and tip coincide, so there is no direction and no size to scale from. A size command to a
// 10 x 10 box must not make the arrow appear; the counted area takes in both the old and the new
// place.
TEST_F(StrokeGeometry, ArrowOfLengthZeroShowsNothing)
{
    auto s = draw(lineList(QStringLiteral("drawarrow"), 1, QLineF(50, 50, 50, 50), 4));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->bounds().isEmpty());
    EXPECT_EQ(inkCount(QRectF(0, 0, 100, 100)), 0);
    StrokeList list{s};
    list =
        UpdateStrokeCommand(resized(s->Parameters(), QRectF(60, 60, 10, 10))).execute(layer, list);
    EXPECT_EQ(inkCount(QRectF(0, 0, 100, 100)), 0);
}

TEST_F(StrokeGeometry, ULineIsHalfOpaque)
{
    ASSERT_TRUE(
        draw(lineList(QStringLiteral("uline"), 1, QLineF(50, 100, 350, 100), 10, 0x0000FF)));
    ASSERT_TRUE(draw(lineList(QStringLiteral("line"), 2, QLineF(50, 200, 350, 200), 10, 0x0000FF)));
    // Over a white background, the uline is half way between white and its blue.
    QImage board(layer.raster.image().size(), QImage::Format_ARGB32_Premultiplied);
    board.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the image is complete when its
    // pixels are read.
    QPainter(&board).drawImage(0, 0, layer.raster.image());
    EXPECT_TRUE(near(board.pixelColor(200, 100), QColor(128, 128, 255), 3));
    EXPECT_TRUE(near(board.pixelColor(200, 200), QColor(0, 0, 255), 3));
}

// Style is matched by its words, and anything that is not a string, such as 7 or null, counts as
// normal. Slanted and bold letters must stay within the box too.
TEST_F(StrokeGeometry, LetterInkInsideItsBoxItalicAndBold)
{
    const QRectF box(50, 50, 200, 60);
    struct Case {
        QJsonValue style;
        bool italic, bold;
    };
    const Case cases[] = {{QStringLiteral("normal"), false, false},
                          {QStringLiteral("italic"), true, false},
                          {QStringLiteral("bold"), false, true},
                          {QStringLiteral("bold italic"), true, true},
                          {7, false, false},
                          {QJsonValue(), false, false}};
    int normalInk = 0;
    for (const Case &c : cases) {
        RasterLayer fresh{QSize(400, 400)};
        auto stroke = Stroke::fromParameters(
            letterList(1, QStringLiteral("Hello"), box, 40, c.style, 0x000000));
        auto *letter = dynamic_cast<LetterStroke *>(stroke.get());
        ASSERT_TRUE(letter);
        EXPECT_EQ(letter->look().italic, c.italic);
        EXPECT_EQ(letter->look().bold, c.bold);
        letter->draw(fresh);
        int inside = 0, outside = 0;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 400; ++x) {
                // A pixel is assigned by its centre, hence the 0.5: pixel 249 belongs to a box
                // ending at 250 and pixel 250 does not.
                if (fresh.at(x, y).alpha() > 0)
                    ++(box.contains(x + 0.5, y + 0.5) ? inside : outside);
            }
        }
        EXPECT_GT(inside, 100);
        EXPECT_EQ(outside, 0);
        // Only the first normal case sets the measure. It has to stand before the bold case in the
        // table, which is compared against it.
        if (!c.bold && !c.italic && normalInk == 0)
            normalInk = inside;
        if (c.bold && !c.italic) {
            EXPECT_GT(inside, normalInk * 11 / 10) << "bold has more ink";
        }
    }
}

// A size command gives a letter a new box but does not scale the text: 100 x 50 grows to 150 x 80
// while the font size stays 30.
TEST_F(StrokeGeometry, LetterSizeMovesAndKeepsTheFont)
{
    auto s = draw(letterList(1, QStringLiteral("Hi"), QRectF(20, 20, 100, 50), 30));
    StrokeList list{s};
    list = UpdateStrokeCommand(resized(s->Parameters(), QRectF(200, 200, 150, 80)))
               .execute(layer, list);
    // The command changes the listed stroke itself, so the pointer from before shows the new box.
    auto *letter = dynamic_cast<LetterStroke *>(s.get());
    EXPECT_EQ(letter->box(), QRectF(200, 200, 150, 80));
    EXPECT_EQ(letter->look().fontSize, 30);
    EXPECT_EQ(inkCount(QRectF(20, 20, 100, 50)), 0);
    EXPECT_GT(inkCount(QRectF(200, 200, 150, 80)), 50);
}

// The factor is the new box divided by the size first drawn: 200 / 100 = 2. Repeating the command
// gives 2 again, not 4, although the stroke's parameters already hold the enlarged box.
TEST_F(StrokeGeometry, SizeScalesRelativeToTheDrawnSize)
{
    // A diagonal line over the box (100, 100, 100, 100).
    auto s = draw(lineList(QStringLiteral("line"), 1, QLineF(100, 100, 200, 200), 4));
    StrokeList list{s};
    auto size = [&](QRectF box) {
        list = UpdateStrokeCommand(resized(s->Parameters(), box)).execute(layer, list);
    };
    size(QRectF(50, 50, 200, 200));
    EXPECT_EQ(s->bounds(), QRectF(50, 50, 200, 200));
    size(QRectF(50, 50, 200, 200));
    EXPECT_EQ(s->bounds(), QRectF(50, 50, 200, 200)) << "a second size does not compound";
    EXPECT_TRUE(layer.inked(240, 240));
    EXPECT_TRUE(layer.empty(100, 200));
    // A horizontal line (drawn height 0) scales along x only.
    auto h = draw(lineList(QStringLiteral("line"), 2, QLineF(100, 300, 200, 300), 4));
    list.append(h);
    // Along x the factor is 50 / 100, so the line now runs from 100 to 150. A drawn height of 0
    // offers nothing to divide by, so the 40 is ignored and the bounds keep height 0.
    list = UpdateStrokeCommand(resized(h->Parameters(), QRectF(100, 320, 50, 40)))
               .execute(layer, list);
    EXPECT_EQ(h->bounds(), QRectF(100, 320, 50, 0));
    EXPECT_TRUE(layer.inked(140, 320));
    EXPECT_TRUE(layer.empty(160, 320));
    EXPECT_TRUE(layer.empty(140, 300));
}

TEST_F(StrokeGeometry, ArrowSizeScalesAndKeepsTheDirection)
{
    auto s = draw(lineList(QStringLiteral("drawarrow"), 1, QLineF(100, 100, 200, 100), 0));
    auto *arrow = dynamic_cast<ArrowStroke *>(s.get());
    StrokeList list{s};
    // Twice as long, box moved; dy is 0 so the height does not matter.
    list =
        UpdateStrokeCommand(resized(s->Parameters(), QRectF(50, 300, 200, 0))).execute(layer, list);
    EXPECT_EQ(arrow->rotation(), 0);
    EXPECT_EQ(arrow->origin(), QPointF(50, 300));
    // The point is 5 short of the new tip at 250. The next one, (150, 107), is on the middle of
    // the old arrow, 7.5 below its tail.
    EXPECT_TRUE(layer.inked(245, 307)) << "tip at 50 + 2 x 100";
    EXPECT_TRUE(layer.empty(150, 107)) << "the old arrow is gone";
}

TEST_F(StrokeGeometry, PaintPolylineFollowsItsSegments)
{
    auto s = draw(paintList(1, {{50, 50, 150, 50}, {150, 50, 150, 150}}, 6, 0xFF0000));
    EXPECT_TRUE(near(layer.at(100, 50), QColor(0xFF0000), 10));
    EXPECT_TRUE(near(layer.at(150, 100), QColor(0xFF0000), 10));
    // The point is exactly on the straight line from the last point back to the first, so it shows
    // that the path is not closed either.
    EXPECT_TRUE(layer.empty(100, 100)) << "no fill";
    // The bounds are those of the points alone; the stroke's width of 6 does not widen them.
    EXPECT_EQ(s->bounds(), QRectF(50, 50, 100, 100));
}

} // namespace
