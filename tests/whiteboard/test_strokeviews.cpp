// One stroke of each kind on a strokes layer at scale 1 and at scale 0.5, rendered offscreen
// on each device (build/artifacts/strokes-<device>.png).
#include "platform/time/virtualtime.h"
#include "room/context/roomcontext.h"
#include "strokebuilders.h"
#include "support/offscreenview.h"
#include "whiteboard/livestrokeitem.h"
#include "whiteboard/strokelayeritem.h"
#include "whiteboard/strokes/strokecommands.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

// Each test runs once per device. SetUp shows a white window for that device, the test puts stroke
// layers on it, grabs an image and compares single pixels with the colours the strokes were given.
class StrokeViews : public ::testing::TestWithParam<ViewDevice> {
protected:
    void SetUp() override
    {
        RoomContext::resetForTesting();
        // The font is application-wide state. It is saved before the assertion below can fail,
        // because TearDown runs even then and puts it back.
        m_font = QGuiApplication::font();
        QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
        ASSERT_TRUE(showWindow(window, GetParam(), Qt::white));
    }
    void TearDown() override
    {
        QGuiApplication::setFont(m_font);
        RoomContext::resetForTesting();
    }

    // A board of 360 x 400 content units holding one stroke of each kind.
    StrokeLayerItem *board(double scale, QPointF at)
    {
        // The window's content item becomes the parent and so the owner: the layer is deleted with
        // the window and the test must not delete it.
        auto *layer = new StrokeLayerItem(window.contentItem());
        layer->setPosition(at);
        layer->setContentSize(QSizeF(360, 400));
        layer->setContentScale(scale);
        // Coordinates are in content units, so the same lists serve both scales. The line and the
        // uline cross at (250, 60), the middle of both, and share a colour, so the pixel there
        // does not depend on which lies on top.
        const QJsonArray lists[] = {
            paintList(1, {{20, 20, 120, 40}, {120, 40, 60, 100}, {60, 100, 60, 100}}, 6, 0xDF4949),
            lineList(QStringLiteral("line"), 2, QLineF(160, 20, 340, 100), 8, 0x3399CC),
            lineList(QStringLiteral("uline"), 3, QLineF(160, 100, 340, 20), 8, 0x3399CC),
            boxList(QStringLiteral("rectangle"), 4, QRectF(20, 140, 140, 100), true, 1, 0x333333,
                    0xEFC94C, 4),
            boxList(QStringLiteral("ellipse"), 5, QRectF(200, 140, 140, 100), false, true, 0x333333,
                    0x66BB66, 4),
            lineList(QStringLiteral("drawarrow"), 6, QLineF(20, 270, 170, 350), 2, 0x8844AA),
            letterList(7, QStringLiteral("Board"), QRectF(200, 280, 150, 60), 40,
                       QStringLiteral("bold italic"), 0x222222),
        };
        StrokeList strokes;
        for (const QJsonArray &list : lists)
            strokes = DrawStrokeCommand(list).execute(*layer, std::move(strokes));
        // A malformed list is dropped without an error, so the count is what shows that all seven
        // were accepted.
        EXPECT_EQ(strokes.size(), 7);
        return layer;
    }

    // Declared before the window, so the clock is made first and outlives it.
    VirtualTime vt{16};
    QQuickWindow window;
    QFont m_font;
};

TEST_P(StrokeViews, EachKindAtTwoScales)
{
    const bool phone = GetParam().phone;
    board(1, QPointF(10, 10));
    // The boards must not overlap. The first one ends at y = 410 and x = 370, so the second starts
    // at y = 420 below it on a phone and at x = 400 beside it elsewhere.
    const QPointF second = phone ? QPointF(10, 420) : QPointF(400, 10);
    board(0.5, second);
    const QImage image = grabWindow(vt, window, QStringLiteral("strokes"), GetParam());
    // The rectangle's fill and the ellipse's centre, on both boards, where they belong.
    for (const auto &[origin, scale] : {std::pair{QPointF(10, 10), 1.0}, {second, 0.5}}) {
        // Turns content units into image pixels. With the origin (400, 10) and scale 0.5, the
        // point (90, 190) becomes (445, 105). No device pixel ratio is applied, so the image must
        // have one pixel per window unit.
        auto px = [&](double x, double y) {
            return image.pixelColor((origin + QPointF(x, y) * scale).toPoint());
        };
        EXPECT_LT(colourDistance(px(90, 190), QColor(0xEFC94C)), 12) << scale;
        EXPECT_LT(colourDistance(px(270, 190), QColor(0x66BB66)), 12) << scale;
        // This point is inside the ellipse's bounding box, 5 units from its corner, but outside
        // the curve. A fill of the whole box would colour it.
        EXPECT_LT(colourDistance(px(205, 145), Qt::white), 12) << "outside the ellipse";
        EXPECT_LT(colourDistance(px(250, 60), QColor(0x3399CC)), 40) << "line over uline";
    }
}

TEST_P(StrokeViews, TilesShowWhatWasDrawnBeforeTheWindowAndFollowDeletesAndRescales)
{
    // Strokes drawn before the layer is on a window, across the tiles' seams (every 256
    // bitmap pixels): all show once it is, and again after it left the window and came back;
    // a delete clears its tiles only; a new scale re-makes every tile.
    auto *layer = new StrokeLayerItem;
    layer->setContentSize(QSizeF(360, 500));
    layer->setContentScale(1);
    StrokeList strokes;
    // At scale 1 the content covers two tiles across and two down. The horizontal line runs
    // through both columns, the vertical one is 12 wide around x = 258 and so straddles the seam
    // at 256, and the rectangle lies wholly in the bottom right tile.
    const QJsonArray lists[] = {
        lineList(QStringLiteral("line"), 1, QLineF(20, 250, 340, 250), 12, 0xDF4949),
        lineList(QStringLiteral("line"), 2, QLineF(258, 20, 258, 480), 12, 0x3399CC),
        boxList(QStringLiteral("rectangle"), 3, QRectF(280, 380, 70, 90), false, 1, 0, 0x66BB66),
    };
    for (const QJsonArray &list : lists)
        strokes = DrawStrokeCommand(list).execute(*layer, std::move(strokes));
    // Only now does the layer get a window; the strokes above went into its bitmap without one.
    layer->setParentItem(window.contentItem());
    layer->setPosition(QPointF(10, 10));
    auto px = [&](const QImage &image, double x, double y, double scale = 1) {
        return image.pixelColor((QPointF(10, 10) + QPointF(x, y) * scale).toPoint());
    };
    QImage image = grabWindow(vt, window, QStringLiteral("strokes-tiles"), GetParam());
    EXPECT_LT(colourDistance(px(image, 40, 250), QColor(0xDF4949)), 12) << "first tile";
    EXPECT_LT(colourDistance(px(image, 330, 250), QColor(0xDF4949)), 12) << "last tile";
    EXPECT_LT(colourDistance(px(image, 258, 470), QColor(0x3399CC)), 12);
    EXPECT_LT(colourDistance(px(image, 320, 430), QColor(0x66BB66)), 12) << "bottom right tile";

    // Off the window and back, the layer's scene nodes are made anew, from the whole bitmap.
    layer->setParentItem(nullptr);
    // The image is not used, but the frame is needed: it is rendered without the layer. Without it
    // the layer would leave and return between two frames, and nothing would have to be made anew.
    grabWindow(vt, window, QStringLiteral("strokes-tiles"), GetParam());
    layer->setParentItem(window.contentItem());
    image = grabWindow(vt, window, QStringLiteral("strokes-tiles"), GetParam());
    EXPECT_LT(colourDistance(px(image, 40, 250), QColor(0xDF4949)), 12) << "back on the window";
    EXPECT_LT(colourDistance(px(image, 320, 430), QColor(0x66BB66)), 12);

    // The id is the kind followed by the number given to the builder, here "line" and 2.
    strokes = DeleteStrokeCommand(QJsonArray{"line2"}).execute(*layer, std::move(strokes));
    image = grabWindow(vt, window, QStringLiteral("strokes-tiles"), GetParam());
    EXPECT_LT(colourDistance(px(image, 258, 470), Qt::white), 12) << "deleted";
    // The two lines cross here and the deleted one was drawn later, on top. Red shows that the
    // area was repainted from the strokes that remain and not just blanked.
    EXPECT_LT(colourDistance(px(image, 258, 250), QColor(0xDF4949)), 12) << "the line under it";
    EXPECT_LT(colourDistance(px(image, 320, 430), QColor(0x66BB66)), 12);

    layer->setContentScale(0.5);
    image = grabWindow(vt, window, QStringLiteral("strokes-tiles"), GetParam());
    EXPECT_LT(colourDistance(px(image, 330, 250, 0.5), QColor(0xDF4949)), 12);
    EXPECT_LT(colourDistance(px(image, 320, 430, 0.5), QColor(0x66BB66)), 12);
    // At scale 0.5 the layer covers only 180 x 250 pixels, so this point at scale 1 lies outside
    // it. A tile kept from the former scale would still show the green rectangle here.
    EXPECT_LT(colourDistance(px(image, 320, 430), Qt::white), 12) << "nothing left at scale 1";
}

TEST(StrokeItemsInQml, MadeFromTheWhiteboardModule)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vantrelzym.Whiteboard\n"
                      "Item { StrokeLayerItem { objectName: \"wb0_strokes_container\";"
                      " contentWidth: 200; contentHeight: 100; contentScale: 0.5 }"
                      " LiveStrokeItem { objectName: \"live\" } }",
                      QUrl());
    // Declared after the engine and the component, so the objects are destroyed before the engine
    // they belong to. The result is null when the module or one of its types can't be loaded, and
    // the message below then says why.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto *layer = root->findChild<StrokeLayerItem *>(QStringLiteral("wb0_strokes_container"));
    ASSERT_TRUE(layer);
    // The width follows from the content: 200 units at scale 0.5 make 100. The z of 10 is not set
    // in the QML above, so it comes from the item itself.
    EXPECT_EQ(layer->width(), 100);
    EXPECT_EQ(layer->z(), 10);
    EXPECT_TRUE(root->findChild<LiveStrokeItem *>(QStringLiteral("live")));
}

// The device name becomes part of the test's name, so it must be unique and use only letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Devices, StrokeViews, ::testing::ValuesIn(kViewDevices),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
