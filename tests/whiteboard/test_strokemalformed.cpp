// Strokes from other participants that are malformed or beyond the limits: nothing is drawn,
// the board's list and the counter stay as they were.
#include "gateway/entities/whiteboardcommand.h"
#include "room/context/roomcontext.h"
#include "strokebuilders.h"
#include "whiteboard/strokes/strokecommands.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vz;
using namespace vz::test;

namespace {

// Takes the list by value, so the caller's sound list stays as it was and one list can serve many
// cases. The index must already be in the list: this replaces an entry and does not append one.
QJsonArray with(QJsonArray list, qsizetype index, const QJsonValue &value)
{
    list[index] = value;
    return list;
}

// Removes entry 1 again and again, so the kind at index 0 stays and the rest moves down. With by =
// 3 the former entries 1, 2 and 3 are gone, and what is left is too short and also out of place.
QJsonArray shortened(QJsonArray list, qsizetype by)
{
    while (by-- > 0)
        list.removeAt(1);
    return list;
}

TEST(MalformedStrokes, DropsTheStrokeAndChangesNothing)
{
    const QJsonArray paint = paintList(1, {{10, 10, 50, 50}});
    const QJsonArray line = lineList(QStringLiteral("line"), 1, QLineF(10, 10, 50, 50));
    const QJsonArray uline = lineList(QStringLiteral("uline"), 1, QLineF(10, 10, 50, 50));
    const QJsonArray arrow = lineList(QStringLiteral("drawarrow"), 1, QLineF(10, 10, 50, 50));
    const QJsonArray rect =
        boxList(QStringLiteral("rectangle"), 1, QRectF(10, 10, 40, 40), true, 1);
    const QJsonArray ellipse =
        boxList(QStringLiteral("ellipse"), 1, QRectF(10, 10, 40, 40), true, 1);
    const QJsonArray letter = letterList(1, QStringLiteral("A"), QRectF(10, 10, 40, 40));
    // 1e308 is still a finite double, so a check for infinity alone would let it through; only a
    // limit on the range refuses it.
    const double huge = 1e308;
    const double inf = std::numeric_limits<double>::infinity();
    // The same index means different things by kind: entry 3 is the weight of a paint stroke, the
    // colour of a uline, the fill colour of an ellipse and the font size of a letter. Check the
    // kind before adding a case.
    const struct {
        const char *what;
        QJsonArray list;
    } cases[] = {
        {"short paint", shortened(paint, 1)},
        {"short line", shortened(line, 1)},
        {"short uline", shortened(uline, 3)},
        {"short arrow", shortened(arrow, 1)},
        {"short rectangle", shortened(rect, 1)},
        {"short ellipse", shortened(ellipse, 2)},
        {"short letter", shortened(letter, 1)},
        {"only a kind", QJsonArray{"line"}},
        {"paint weight as text", with(paint, 3, "4")},
        {"paint colour as text", with(paint, 4, "red")},
        {"paint segments not a list", with(paint, 1, 5)},
        {"paint segment of three", with(paint, 1, QJsonArray{QJsonArray{"point", 1, 2}})},
        {"paint segment with a text",
         with(paint, 1, QJsonArray{QJsonArray{"point", 1, "2", 3, 4}})},
        {"paint at 1e308", with(paint, 1, QJsonArray{QJsonArray{"point", huge, 2, 3, 4}})},
        {"line x as text", with(line, 4, "10")},
        {"line at 1e308", with(line, 6, huge)},
        {"line weight infinite", with(line, 2, inf)},
        {"uline colour as list", with(uline, 3, QJsonArray{1})},
        {"arrow y as bool", with(arrow, 5, true)},
        {"rectangle flag as text", with(rect, 4, "true")},
        {"ellipse fill colour as text", with(ellipse, 3, "blue")},
        {"letter text as number", with(letter, 1, 5)},
        {"letter font size 1e6", with(letter, 3, 1e6)},
        {"letter font size as text", with(letter, 3, "12")},
        {"counter as text", with(line, 8, "1")},
        {"counter 1e308", with(line, 8, huge)},
        {"x 1e308", with(rect, 7, huge)},
        {"name as number", with(line, 13, 5)},
        {"negative weight", with(line, 2, -3)},
    };
    RoomContext::resetForTesting();
    // Starting at 10 lets both a step up to 11 and a fall back to 0 show.
    RoomContext::setStrokesCounter(10);
    RasterLayer layer{QSize(100, 100)};
    StrokeList strokes;
    for (const auto &c : cases) {
        WhiteboardCommand command;
        command.Action = QStringLiteral("draw");
        command.Parameters = c.list;
        // The result is carried into the next case, so one accepted stroke would fail the later
        // cases too. The first label reported is the one to look at.
        strokes = WhiteboardCommandFactory::create(command)->execute(layer, strokes);
        EXPECT_TRUE(strokes.isEmpty()) << c.what;
        EXPECT_EQ(RoomContext::StrokesCounter(), 10) << c.what;
    }
    // The cases share one layer, so a single check after the loop covers them together, though it
    // can't tell which of them painted.
    EXPECT_EQ(layer.raster.count(), 0);
    EXPECT_TRUE(layer.raster.lastPainted().isEmpty());
    // The sound lists these were made from do draw.
    for (const QJsonArray &sound : {paint, line, uline, arrow, rect, ellipse, letter})
        EXPECT_TRUE(Stroke::fromParameters(sound)) << sound.at(0).toString().toStdString();
    // The context is static, so the counter of 10 would otherwise reach the next test.
    RoomContext::resetForTesting();
}

TEST(MalformedStrokes, BadSizeLeavesTheStrokeAsItWas)
{
    RoomContext::resetForTesting();
    RasterLayer layer{QSize(200, 200)};
    const QJsonArray line = lineList(QStringLiteral("line"), 1, QLineF(10, 10, 50, 50));
    StrokePtr stroke = Stroke::fromParameters(line);
    stroke->draw(layer);
    // The list holds the same stroke as the local pointer, so a change made through the list shows
    // in the checks below.
    StrokeList strokes{stroke};
    // The first width is 40,000,000 against the stroke's 40, a ratio of a million. The last list
    // starts from an ordinary 20 x 20 size and spoils only entry 10, so a size that is applied
    // before all entries are checked would show.
    const QJsonArray sizes[] = {
        resized(line, QRectF(10, 10, 40e3 * 1000, 40)), // beyond the ratio limit
        with(line, 11, "40"),                           // width as text
        shortened(line, 3),                             // short
        with(resized(line, QRectF(0, 0, 20, 20)), 10, 1e308),
    };
    for (const QJsonArray &size : sizes) {
        strokes = UpdateStrokeCommand(size).execute(layer, strokes);
        // Both the parameters and the bounds are compared, so a half-applied size fails as well.
        // The line from (10, 10) to (50, 50) gives the 40 x 40 bounds.
        EXPECT_EQ(stroke->Parameters(), line);
        EXPECT_EQ(stroke->bounds(), QRectF(10, 10, 40, 40));
    }
    RoomContext::resetForTesting();
}

} // namespace
