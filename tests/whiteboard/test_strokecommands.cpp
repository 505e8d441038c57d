// The whiteboard commands on a board's stroke list and strokes layer, and the factory.
#include "gateway/entities/whiteboardcommand.h"
#include "room/context/roomcontext.h"
#include "strokebuilders.h"
#include "whiteboard/strokes/strokecommands.h"

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

QStringList names(const StrokeList &strokes)
{
    QStringList out;
    for (const StrokePtr &s : strokes)
        out << s->Name();
    return out;
}

// A board holding "paint1", "line2" and "paint3", side by side so each has its own pixels.
class BoardCommands : public ::testing::Test {
protected:
    // Each stroke's number is the one in its drawing list, so these three draws leave the strokes
    // counter at 3 + 1 = 4, which several tests take as their starting value.
    void SetUp() override
    {
        RoomContext::resetForTesting();
        run("draw", paintList(1, {{20, 20, 80, 20}, {80, 20, 80, 60}}));
        run("draw", lineList(QStringLiteral("line"), 2, QLineF(120, 40, 180, 40)));
        run("draw", paintList(3, {{220, 20, 280, 60}}));
    }
    void TearDown() override { RoomContext::resetForTesting(); }

    // Goes through the factory by action name, as a received record would. The list that execute()
    // returns replaces the fixture's, so each command works on the result of the one before.
    void run(const QString &action, const QJsonValue &parameters)
    {
        WhiteboardCommand command;
        command.Action = action;
        command.Parameters = parameters;
        strokes = WhiteboardCommandFactory::create(command)->execute(layer, strokes);
    }

    RasterLayer layer;
    StrokeList strokes;
};

TEST_F(BoardCommands, DrawAppendsOnTopAndMovesTheCounter)
{
    EXPECT_EQ(names(strokes), QStringList({"paint1", "line2", "paint3"}));
    EXPECT_EQ(RoomContext::StrokesCounter(), 4);
    // A rectangle over line2 lies above it.
    run("draw", boxList(QStringLiteral("rectangle"), 7, QRectF(140, 30, 20, 20), true, 1));
    EXPECT_EQ(names(strokes).last(), "rectangle7");
    // The counter follows the number in the drawing, 7 + 1, and not the count of strokes, which is
    // four here.
    EXPECT_EQ(RoomContext::StrokesCounter(), 8);
    EXPECT_TRUE(near(layer.at(150, 40), QColor(0xFF00FF))) << "the fill covers the line";
    EXPECT_TRUE(near(layer.at(125, 40), QColor(0x0000FF))) << "the line outside it shows";
}

TEST_F(BoardCommands, DeleteKeepsTheOthersInOrder)
{
    // Ink must be there first, or the check for an empty pixel after the delete would prove
    // nothing.
    ASSERT_TRUE(layer.inked(150, 40));
    run("delete", QJsonArray{"line2"});
    EXPECT_EQ(names(strokes), QStringList({"paint1", "paint3"}));
    EXPECT_TRUE(layer.empty(150, 40));
    // The layer must not keep a null entry in place of the deleted stroke.
    EXPECT_FALSE(layer.raster.contains(nullptr));
    EXPECT_EQ(layer.raster.count(), 2);
    EXPECT_TRUE(layer.inked(50, 20)) << "paint1 stays";
    EXPECT_TRUE(layer.inked(250, 40)) << "paint3 stays";
}

TEST_F(BoardCommands, CommandsThatChangeNothing)
{
    // A deep copy, so it stays as it was whatever the commands below paint.
    const QImage before = layer.raster.image().copy();
    struct Case {
        const char *action;
        QJsonValue parameters;
    };
    const Case cases[] = {
        {"delete", QJsonArray{"paint9"}},                                // unknown name
        {"delete", QJsonArray{}},                                        // no name
        {"size", resized(paintList(9, {{0, 0, 10, 10}}), {0, 0, 5, 5})}, // unknown name
        {"Draw", paintList(20, {{0, 0, 10, 10}})},                       // letter case counts
        {"erase", QJsonArray{"line2"}},                                  // unknown action
        {"draw", QJsonArray{}},                                          // no stroke
        {"draw", QJsonArray{"spline", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, "spline1"}},
    };
    // The cases run one after another on the same board, so a change made by one would also show
    // in the next. The rejected "Draw" carries number 20 and must not move the counter to 21.
    for (const Case &c : cases) {
        run(c.action, c.parameters);
        EXPECT_EQ(names(strokes), QStringList({"paint1", "line2", "paint3"})) << c.action;
        EXPECT_EQ(RoomContext::StrokesCounter(), 4) << c.action;
    }
    EXPECT_EQ(layer.raster.image(), before);
    EXPECT_EQ(layer.clears, 0);
}

TEST_F(BoardCommands, MissingRecordGivesTheEmptyCommand)
{
    auto command = WhiteboardCommandFactory::create(nullptr);
    // A missing record still yields a command object, so a caller can execute the result without
    // testing it for null.
    EXPECT_NE(dynamic_cast<EmptyCommand *>(command.get()), nullptr);
    EXPECT_EQ(names(command->execute(layer, strokes)), names(strokes));
}

TEST_F(BoardCommands, SizeHitsTheFirstOfThatName)
{
    // A second "paint1", lower down.
    run("draw", paintList(1, {{20, 200, 80, 200}}));
    ASSERT_EQ(strokes.size(), 4);
    // The stroke's own list with another box. The drawn box is (20, 20) with size 60 x 40 and the
    // new one has the same size, so the stroke only moves 80 down.
    const QJsonArray list = resized(strokes[0]->Parameters(), QRectF(20, 100, 60, 40));
    run("size", list);
    EXPECT_EQ(strokes[0]->Y(), 100);
    // The stroke takes over the received list as its parameters, so a later command sees the new
    // box.
    EXPECT_EQ(strokes[0]->Parameters(), list);
    EXPECT_EQ(strokes[3]->Y(), 200) << "the later stroke of the same name is not touched";
    EXPECT_TRUE(layer.empty(50, 20)) << "the old place is cleared";
    EXPECT_TRUE(layer.inked(50, 100));
    EXPECT_EQ(names(strokes), QStringList({"paint1", "line2", "paint3", "paint1"}));
}

TEST_F(BoardCommands, ClearStrokesEmptiesTheLayerAndKeepsTheBoard)
{
    run("clearStrokes", QJsonArray{"ignored", 1, 2});
    EXPECT_TRUE(strokes.isEmpty());
    EXPECT_EQ(layer.raster.count(), 0);
    EXPECT_TRUE(layer.empty(50, 20));
    EXPECT_TRUE(layer.empty(150, 40));
    // This is what separates "clearStrokes" from "clear": both empty the list and the layer, but
    // only "clear" raises this count.
    EXPECT_EQ(layer.clears, 0) << "the board's content stays";
}

TEST_F(BoardCommands, ClearEmptiesTheLayerAndAsksForTheBoardToBeCleared)
{
    run("clear", QJsonValue(QStringLiteral("ignored")));
    EXPECT_TRUE(strokes.isEmpty());
    EXPECT_EQ(layer.raster.count(), 0);
    EXPECT_TRUE(layer.empty(250, 40));
    EXPECT_EQ(layer.clears, 1);
}

// A received number sets the counter even when it is lower: from 10, a stroke numbered 3 gives 4.
TEST_F(BoardCommands, ReceivedCounterMovesTheCounterBack)
{
    RoomContext::setStrokesCounter(10);
    run("draw", lineList(QStringLiteral("uline"), 3, QLineF(10, 250, 60, 250)));
    EXPECT_EQ(RoomContext::StrokesCounter(), 4);
}

// Names need not be unique. Delete searches for the latest stroke of the name, whereas "size"
// changes the first.
TEST_F(BoardCommands, RepeatedNameDeleteRemovesTheLatestFromListAndLayer)
{
    // Another participant drew a "line2" too, lower down.
    run("draw", lineList(QStringLiteral("line"), 2, QLineF(120, 150, 180, 150)));
    run("delete", QJsonArray{"line2"});
    EXPECT_EQ(names(strokes), QStringList({"paint1", "line2", "paint3"}));
    EXPECT_EQ(strokes[1]->Y(), 40) << "the first line2 stays";
    EXPECT_TRUE(layer.inked(150, 40));
    EXPECT_TRUE(layer.empty(150, 150)) << "the latest left the layer too";
    EXPECT_EQ(layer.raster.count(), 3);
}

TEST_F(BoardCommands, StrokeNoLongerOnTheLayerIsSkipped)
{
    // The layer was replaced with the board's content: the list still names the strokes.
    RasterLayer fresh;
    // Only one of the three listed strokes is on this layer, so clearing meets two that the layer
    // does not hold and must still empty both.
    fresh.addStroke(strokes[2]);
    strokes = ClearStrokesCommand().execute(fresh, strokes);
    EXPECT_TRUE(strokes.isEmpty());
    EXPECT_EQ(fresh.raster.count(), 0);
}

} // namespace
