// The strokes layer item: what each change repaints, scale changes, hiding, and the
// board-clear notice bubbling up from it.
#include "gateway/entities/whiteboardcommand.h"
#include "platform/ui/uiitem.h"
#include "room/context/roomcontext.h"
#include "strokebuilders.h"
#include "whiteboard/livestrokeitem.h"
#include "whiteboard/strokelayeritem.h"
#include "whiteboard/strokes/strokecommands.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

// Works on the real layer item and reads its bitmap, without a window. At content scale 1 and
// device pixel ratio 1 a board unit is one pixel, so coordinates can be compared directly until a
// test changes either.
class StrokeLayerItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RoomContext::resetForTesting();
        layer.setContentSize(QSizeF(400, 300));
        layer.setDevicePixelRatio(1);
    }
    void TearDown() override { RoomContext::resetForTesting(); }

    // The list is moved into the command and its result taken back, so strokes holds the state
    // after the latest command.
    void run(const QString &action, const QJsonValue &parameters)
    {
        strokes = applyCommand(layer, std::move(strokes), action, parameters);
    }
    // Takes bitmap pixels and not board units; after a scale change the caller has to multiply.
    QColor at(int x, int y) const { return layer.raster().image().pixelColor(x, y); }
    // The area a stroke may paint, including its width, in bitmap pixels. toAlignedRect() rounds
    // outwards, so a partly covered pixel at the edge still counts as the stroke's own.
    QRect pixelsOf(const StrokePtr &s) const
    {
        const double ppu = layer.raster().pixelsPerUnit();
        const QRectF b = s->paintBounds();
        return QRectF(b.x() * ppu, b.y() * ppu, b.width() * ppu, b.height() * ppu).toAlignedRect();
    }

    StrokeLayerItem layer;
    StrokeList strokes;
};

TEST_F(StrokeLayerItemTest, DrawPaintsOnlyTheNewStroke)
{
    run("draw", boxList(QStringLiteral("rectangle"), 1, QRectF(20, 20, 100, 100), true, 1));
    const QImage before = layer.raster().image().copy();
    run("draw", lineList(QStringLiteral("line"), 2, QLineF(200, 50, 300, 50), 6, 0x0000FF));
    const QRect painted = layer.raster().lastPainted();
    EXPECT_FALSE(painted.isEmpty());
    EXPECT_TRUE(pixelsOf(strokes[1]).contains(painted)) << "only the line's area";
    EXPECT_TRUE(near(at(250, 50), QColor(0, 0, 255)));
    // Everything outside the line's area is as it was.
    QImage after = layer.raster().image().copy();
    QImage old = before;
    // The painted area is blanked in both pictures, and what remains must then match exactly, with
    // no tolerance.
    for (QImage *img : {&after, &old}) {
        for (int y = painted.top(); y <= painted.bottom(); ++y) {
            for (int x = painted.left(); x <= painted.right(); ++x)
                img->setPixelColor(x, y, Qt::transparent);
        }
    }
    EXPECT_EQ(after, old);
}

// The line reaches from 20 to 180 and the square from 50 to 150. After the delete, the crossing at
// (100, 100) must show the square again, and the line's ends at 30 and 170 must be transparent.
TEST_F(StrokeLayerItemTest, DeleteClearsItsPixelsAndKeepsTheNeighbour)
{
    // A filled square, a thick line across it above it, and one far away.
    run("draw", boxList(QStringLiteral("rectangle"), 1, QRectF(50, 50, 100, 100), false, 1));
    run("draw", lineList(QStringLiteral("line"), 2, QLineF(20, 100, 180, 100), 10, 0x0000FF));
    run("draw", paintList(3, {{300, 200, 350, 250}}));
    ASSERT_TRUE(near(at(100, 100), QColor(0, 0, 255)));
    run("delete", QJsonArray{"line2"});
    EXPECT_TRUE(near(at(100, 100), QColor(0xFF, 0, 0xFF))) << "the square under it shows again";
    EXPECT_EQ(at(30, 100).alpha(), 0) << "beyond the square: background";
    EXPECT_EQ(at(170, 100).alpha(), 0);
    EXPECT_TRUE(layer.raster().lastPainted().intersects(pixelsOf(strokes[0])));
    // With the line gone from the list, index 1 is now the far paint stroke.
    EXPECT_FALSE(layer.raster().lastPainted().intersects(pixelsOf(strokes[1])))
        << "the far stroke was not repainted";
    EXPECT_GT(at(325, 225).alpha(), 128);
}

TEST_F(StrokeLayerItemTest, RepaintOfPartOfALongStrokeMatchesDrawingItWhole)
{
    // A zigzag across the board, and a square over its middle that is then deleted: the
    // repaint redraws only the zigzag's runs near the square.
    std::vector<Segment> zigzag;
    // The segments join end to start and swing between y 50 and y 250 from x 10 to x 390, so only
    // a few of the 38 come near the square at 180 to 220.
    for (int i = 0; i < 38; ++i)
        zigzag.push_back(
            {10.0 + i * 10, i % 2 ? 50.0 : 250.0, 20.0 + i * 10, i % 2 ? 250.0 : 50.0});
    run("draw", paintList(1, zigzag, 7, 0x3399CC));
    // Taken before the square is drawn, as the picture the repaint has to bring back.
    const QImage whole = layer.raster().image().copy();
    run("draw", boxList(QStringLiteral("rectangle"), 2, QRectF(180, 120, 40, 40), true, 1));
    run("delete", QJsonArray{"rectangle2"});
    const QImage &repainted = layer.raster().image();
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y) {
        // Edges may differ by a small rounding, so each pixel is compared with a tolerance of 2.
        for (int x = 0; x < whole.width(); ++x)
            differing += !near(whole.pixelColor(x, y), repainted.pixelColor(x, y), 2);
    }
    EXPECT_EQ(differing, 0);
}

TEST(StrokeRasterDenseRepaint, SharedAmongThreadsMatchesPaintingEachStrokeOnce)
{
    // Enough strokes of every kind over one area that its repaint is shared among threads:
    // a small area by runs of its strokes, each into a layer of its own, a large one by bands
    // of rows. Deleting a large square over them must leave the pixels a layer gets that never
    // had the square (premultiplied, within a rounding of the anti-aliased edges).
    struct Row {
        const char *name;
        QSize board;
        double k; // the strokes' spread over the board
    };
    for (const Row &row : {Row{"a small area, shared by its strokes", {400, 300}, 1},
                           Row{"a large area, shared by its rows", {800, 700}, 2.2}}) {
        SCOPED_TRACE(row.name);
        const double k = row.k;
        std::vector<QJsonArray> lists;
        // Positions come from remainders, so the strokes are scattered but the same in every run.
        // Weights go from 3 to 9 and the colours differ, so a wrong stacking order would show.
        for (int i = 0; i < 40; ++i) {
            std::vector<Segment> walk;
            for (int j = 0; j < 12; ++j) {
                const double x = k * (40 + (i * 37 + j * 23) % 300);
                const double y = k * (30 + (i * 53 + j * 41) % 220);
                walk.push_back({x, y, x + ((j % 3) - 1) * 17.0, y + ((j % 2) ? 19.0 : -13.0)});
            }
            // Each kind has its own range of numbers, from 100, 200, 300 and 400. Deleting
            // "rectangle1" therefore cannot hit any of the other rectangles.
            lists.push_back(paintList(100 + i, walk, 3 + i % 7, 0x3399CC + i * 0x101));
        }
        for (int i = 0; i < 6; ++i) {
            lists.push_back(lineList(QString::fromLatin1(i % 2 ? "uline" : "line"), 200 + i,
                                     QLineF(k * (30 + i * 50), k * 20, k * (330 - i * 40), k * 280),
                                     5));
            lists.push_back(boxList(QString::fromLatin1(i % 2 ? "ellipse" : "rectangle"), 300 + i,
                                    QRectF(k * (60 + i * 35), k * (40 + i * 25), 90, 70), true,
                                    i % 2, 0x00AA00));
            lists.push_back(letterList(400 + i, QStringLiteral("Wq%1").arg(i),
                                       QRectF(k * (50 + i * 45), k * (60 + i * 30), 120, 50), 28));
        }
        const QRectF square(20, 15, row.board.width() - 40, row.board.height() - 30);
        // Both layers get the same strokes in the same order; only the tested one also gets the
        // square.
        RasterLayer tested(row.board), reference(row.board);
        StrokeList drawn, kept;
        for (size_t i = 0; i < lists.size(); ++i) {
            // There are 40 + 6 x 3 = 58 strokes, so the square goes in before the stroke at index
            // 29. It has strokes below it and above it, and the repaint must restore both.
            if (i == lists.size() / 2)
                drawn = applyCommand(tested, std::move(drawn), "draw",
                                     boxList(QStringLiteral("rectangle"), 1, square, true, 1,
                                             0x000000, 0xEEEEEE, 8));
            drawn = applyCommand(tested, std::move(drawn), "draw", lists[i]);
            kept = applyCommand(reference, std::move(kept), "draw", lists[i]);
        }
        ASSERT_EQ(drawn.size(), kept.size() + 1);
        drawn = applyCommand(tested, std::move(drawn), "delete", QJsonArray{"rectangle1"});
        // The repaint has to take in the whole square, otherwise the comparison would partly rest
        // on pixels that were never redrawn.
        ASSERT_TRUE(tested.raster.lastPainted().contains(square.toRect()));
        const QImage &got = tested.raster.image(), &want = reference.raster.image();
        // The rows are read below as raw 32-bit values, which only makes sense for this format.
        ASSERT_EQ(got.format(), QImage::Format_ARGB32_Premultiplied);
        int differing = 0, inked = 0;
        for (int y = 0; y < want.height(); ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(got.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(want.constScanLine(y));
            for (int x = 0; x < want.width(); ++x) {
                // The stored premultiplied values are compared. Converting back to plain colours
                // would enlarge a rounding difference of 1 wherever alpha is low.
                differing += std::abs(qRed(a[x]) - qRed(b[x])) > 2 ||
                             std::abs(qGreen(a[x]) - qGreen(b[x])) > 2 ||
                             std::abs(qBlue(a[x]) - qBlue(b[x])) > 2 ||
                             std::abs(qAlpha(a[x]) - qAlpha(b[x])) > 2;
                inked += qAlpha(b[x]) > 0;
            }
        }
        // Guards against two nearly blank pictures passing as equal.
        EXPECT_GT(inked, 10000) << "the strokes cover much of the area";
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(StrokeLayerItemTest, ScaleChangeKeepsStrokesWhereTheyBelongOnScreen)
{
    run("draw", paintList(1, {{100, 100, 140, 100}}, 4, 0xFF0000));
    ASSERT_GT(at(120, 100).alpha(), 128);
    layer.setContentScale(2);
    EXPECT_EQ(layer.width(), 800);
    EXPECT_EQ(layer.raster().image().size(), QSize(800, 600));
    EXPECT_GT(at(240, 200).alpha(), 128) << "content (120, 100) at scale 2";
    // At scale 2 this pixel stands for content (60, 50), where nothing was drawn, so the old
    // picture was not simply kept.
    EXPECT_EQ(at(120, 100).alpha(), 0);
    EXPECT_TRUE(pixelsOf(strokes[0]).contains(layer.raster().lastPainted()))
        << "only where strokes lie";
    // With a device pixel ratio of 2 on top, the bitmap holds four pixels per unit.
    layer.setDevicePixelRatio(2);
    EXPECT_EQ(layer.width(), 800) << "the item's size stays in screen units";
    EXPECT_EQ(layer.raster().image().size(), QSize(1600, 1200));
    // Content (120, 100) times 2 for the scale and 2 for the device pixel ratio.
    EXPECT_GT(at(480, 400).alpha(), 128);
}

// While the item is hidden the commands still change the strokes, but no pixel. Showing it paints
// the outcome, so a stroke drawn and deleted in the meantime never appears.
TEST_F(StrokeLayerItemTest, HiddenLayerPaintsOnlyWhenShown)
{
    layer.setVisible(false);
    run("draw", paintList(1, {{100, 100, 140, 100}}, 4, 0xFF0000));
    run("draw", paintList(2, {{100, 200, 140, 200}}, 4, 0xFF0000));
    run("delete", QJsonArray{"paint2"});
    EXPECT_EQ(at(120, 100).alpha(), 0) << "nothing painted while hidden";
    EXPECT_TRUE(layer.raster().lastPainted().isEmpty());
    layer.setVisible(true);
    EXPECT_GT(at(120, 100).alpha(), 128);
    EXPECT_EQ(at(120, 200).alpha(), 0);
}

// The listener is two levels above the layer, so it hears the notice only if the event bubbles
// through the container. The target is still the layer itself.
TEST_F(StrokeLayerItemTest, ClearRaisesTheBubblingBoardClearNotice)
{
    UiItem board;
    UiItem container(&board);
    layer.setParentItem(&container);
    int heard = 0;
    board.addEventListener(QStringLiteral("clearCurrentWitheboard"), [&](Event &e) {
        ++heard;
        EXPECT_EQ(e.target(), &layer);
        EXPECT_TRUE(e.bubbles());
    });
    run("draw", paintList(1, {{100, 100, 140, 100}}));
    // Removing the strokes alone must raise no notice; only "clear", further down, does.
    run("clearStrokes", QJsonArray{});
    EXPECT_EQ(heard, 0);
    run("draw", paintList(2, {{100, 100, 140, 100}}));
    run("clear", QJsonArray{});
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(strokes.isEmpty());
    EXPECT_EQ(at(120, 100).alpha(), 0);
    // The layer is the fixture's and outlives the two local items, so it is taken off them before
    // they are destroyed.
    layer.setParentItem(nullptr);
}

TEST_F(StrokeLayerItemTest, NamedAndLayeredForItsBoard)
{
    EXPECT_EQ(StrokeLayerItem::layerId(QStringLiteral("wb1")), "wb1_strokes_container");
    EXPECT_EQ(layer.z(), 10);
}

TEST(LiveStrokeItemTest, FollowsThePencilsPath)
{
    PaintPencil pencil;
    LiveStrokeItem live;
    // The path is handed over once, before the move. The item paints the later segment as well, so
    // it shares the pencil's path and needs no update for each move.
    live.setLivePath(pencil.startDraw(10, 10, 0x3399CC, 8));
    pencil.moveDraw(50, 10);
    ASSERT_TRUE(live.livePath());
    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    live.paint(&painter);
    // Painting has to be finished before the image's pixels are read.
    painter.end();
    EXPECT_TRUE(near(image.pixelColor(30, 10), QColor(0x33, 0x99, 0xCC), 20));
    EXPECT_EQ(image.pixelColor(30, 30).alpha(), 0);
    live.clear();
    EXPECT_FALSE(live.livePath());
}

} // namespace

namespace {

TEST(StrokeRasterLimits, HugeBoardAndHugeStrokeStayBounded)
{
    // A board a million units across: the bitmap is capped and the grid's cells grow, so a
    // stroke over all of it is listed in a bounded number of cells and still drawn.
    RasterLayer layer{QSize(1000000, 1000000), 1};
    // Widened to 64 bits before multiplying, since the product of two int sizes could overflow.
    EXPECT_LE(qint64(layer.raster.image().width()) * layer.raster.image().height(),
              StrokeRaster::MaxPixels);
    StrokeList strokes = applyCommand(
        layer, {}, QStringLiteral("draw"),
        boxList(QStringLiteral("rectangle"), 1, QRectF(0, 0, 1000000, 1000000), true, 1));
    ASSERT_EQ(strokes.size(), 1);
    EXPECT_TRUE(near(layer.at(500000, 500000), QColor(0xFF, 0, 0xFF)));
    strokes = applyCommand(layer, strokes, QStringLiteral("delete"), QJsonArray{"rectangle1"});
    // The stroke must also be found again for its removal, however coarse the grid has become.
    EXPECT_TRUE(layer.empty(500000, 500000));
}

} // namespace

namespace {

TEST(StrokeLayerViewport, ZoomPaintsTheVisibleAreaFirstAndTheRestWhenItShows)
{
    StrokeLayerItem layer;
    layer.setDevicePixelRatio(1);
    layer.setContentSize(QSizeF(400, 300));
    StrokeList strokes =
        applyCommand(layer, {}, QStringLiteral("draw"), paintList(1, {{40, 40, 60, 40}}));
    strokes = applyCommand(layer, std::move(strokes), QStringLiteral("draw"),
                           paintList(2, {{340, 250, 360, 250}}));
    // Takes content units and doubles them, so it is only right at the content scale of 2 set
    // below.
    auto alphaAt = [&](double x, double y) {
        return layer.raster().image().pixelColor(int(x * 2), int(y * 2)).alpha();
    };
    // The view is set before the zoom, so the repaint knows which part comes first. It is in
    // content units: 200 x 150 at scale 2 is the 400 x 300 pixel area that the painted region must
    // stay inside.
    layer.setVisibleArea(QRectF(0, 0, 200, 150));
    layer.setContentScale(2);
    EXPECT_GT(alphaAt(50, 40), 128) << "in view";
    EXPECT_EQ(alphaAt(350, 250), 0) << "out of view: not painted yet";
    EXPECT_TRUE(QRect(0, 0, 400, 300).contains(layer.raster().lastPainted()));
    // A stroke drawn out of view is still painted; the view moving paints the rest.
    layer.setVisibleArea(QRectF(200, 150, 200, 150));
    EXPECT_GT(alphaAt(350, 250), 128);
    // The part painted for the first view is kept when the view moves away from it.
    EXPECT_GT(alphaAt(50, 40), 128);
}

} // namespace
