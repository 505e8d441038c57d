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

class StrokeLayerItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RoomContext::resetForTesting();
        layer.setContentSize(QSizeF(400, 300));
        layer.setDevicePixelRatio(1);
    }
    void TearDown() override { RoomContext::resetForTesting(); }

    void run(const QString &action, const QJsonValue &parameters)
    {
        WhiteboardCommand command;
        command.Action = action;
        command.Parameters = parameters;
        strokes = WhiteboardCommandFactory::create(command)->execute(layer, strokes);
    }
    QColor at(int x, int y) const { return layer.raster().image().pixelColor(x, y); }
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
    for (QImage *img : {&after, &old}) {
        for (int y = painted.top(); y <= painted.bottom(); ++y) {
            for (int x = painted.left(); x <= painted.right(); ++x)
                img->setPixelColor(x, y, Qt::transparent);
        }
    }
    EXPECT_EQ(after, old);
}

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
    EXPECT_FALSE(layer.raster().lastPainted().intersects(pixelsOf(strokes[1])))
        << "the far stroke was not repainted";
    EXPECT_GT(at(325, 225).alpha(), 128);
}

TEST_F(StrokeLayerItemTest, ScaleChangeKeepsStrokesWhereTheyBelongOnScreen)
{
    run("draw", paintList(1, {{100, 100, 140, 100}}, 4, 0xFF0000));
    ASSERT_GT(at(120, 100).alpha(), 128);
    layer.setContentScale(2);
    EXPECT_EQ(layer.width(), 800);
    EXPECT_EQ(layer.raster().image().size(), QSize(800, 600));
    EXPECT_GT(at(240, 200).alpha(), 128) << "content (120, 100) at scale 2";
    EXPECT_EQ(at(120, 100).alpha(), 0);
    EXPECT_TRUE(pixelsOf(strokes[0]).contains(layer.raster().lastPainted()))
        << "only where strokes lie";
    // With a device pixel ratio of 2 on top, the bitmap holds four pixels per unit.
    layer.setDevicePixelRatio(2);
    EXPECT_EQ(layer.width(), 800) << "the item's size stays in screen units";
    EXPECT_EQ(layer.raster().image().size(), QSize(1600, 1200));
    EXPECT_GT(at(480, 400).alpha(), 128);
}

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
    run("clearStrokes", QJsonArray{});
    EXPECT_EQ(heard, 0);
    run("draw", paintList(2, {{100, 100, 140, 100}}));
    run("clear", QJsonArray{});
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(strokes.isEmpty());
    EXPECT_EQ(at(120, 100).alpha(), 0);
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
    live.setLivePath(pencil.startDraw(10, 10, 0x3399CC, 8));
    pencil.moveDraw(50, 10);
    ASSERT_TRUE(live.livePath());
    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    live.paint(&painter);
    painter.end();
    EXPECT_TRUE(near(image.pixelColor(30, 10), QColor(0x33, 0x99, 0xCC), 20));
    EXPECT_EQ(image.pixelColor(30, 30).alpha(), 0);
    live.clear();
    EXPECT_FALSE(live.livePath());
}

} // namespace
