// roomsim's board parts without the network: the scripted board actions a room file may give,
// the freehand stroke it draws for them, and the pages it serves.
#include "roomsim/pageservice.h"
#include "roomsim/roomfile.h"
#include "roomsim/scriptedparticipantsarea.h"
#include "roomsim/whiteboardarea.h"
#include "shell/join/qstringprinter.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace vz;

namespace {

QJsonValue parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

TEST(RoomsimBoardActions, RoomFileRowsAreCheckedWithTheirPlace)
{
    const struct {
        const char *action;
        const char *error; // "" for a sound action
    } cases[] = {
        {R"({"atMs": 1, "do": "load", "key": "welcome.pdf"})", ""},
        {R"({"atMs": 1, "do": "load"})", "participants[0].actions[0].key: "},
        {R"({"atMs": 1, "do": "load", "key": 3})", "participants[0].actions[0].key: "},
        {R"({"atMs": 1, "do": "page", "page": 2})", ""},
        {R"({"atMs": 1, "do": "page", "page": 0})", "participants[0].actions[0].page: "},
        {R"({"atMs": 1, "do": "page", "page": 1.5})", "participants[0].actions[0].page: "},
        {R"({"atMs": 1, "do": "page"})", "participants[0].actions[0].page: "},
        {R"({"atMs": 1, "do": "draw", "points": [[0, 0], [10, 5]]})", ""},
        {R"({"atMs": 1, "do": "draw", "points": [[0, 0], [10, 5]], "color": 255, "weight": 3})",
         ""},
        {R"({"atMs": 1, "do": "draw", "points": [[0, 0]]})", "participants[0].actions[0].points: "},
        {R"({"atMs": 1, "do": "draw", "points": [[0, 0], [1]]})",
         "participants[0].actions[0].points: "},
        {R"({"atMs": 1, "do": "draw", "points": [[0, 0], ["a", 1]]})",
         "participants[0].actions[0].points: "},
        {R"({"atMs": 1, "do": "draw", "points": [[0, 0], [1, 1]], "weight": -1})",
         "participants[0].actions[0].weight: "},
        {R"({"atMs": 1, "do": "draw", "points": [[0, 0], [1, 1]], "color": "red"})",
         "participants[0].actions[0].color: "},
        {R"({"do": "draw", "points": [[0, 0], [1, 1]]})", "participants[0].actions[0].atMs: "},
        {R"({"atMs": 1, "do": "erase"})", "participants[0].actions[0].do: "},
    };
    for (const auto &c : cases) {
        const QJsonArray participants{
            QJsonObject{{QStringLiteral("name"), QStringLiteral("Pia Presenter")},
                        {QStringLiteral("actions"), QJsonArray{parse(c.action)}}}};
        const QString error = ScriptedParticipantsArea::checkDefinitions(participants);
        if (*c.error == 0)
            EXPECT_TRUE(error.isEmpty()) << c.action << ": " << error.toStdString();
        else
            EXPECT_TRUE(error.startsWith(QLatin1String(c.error)))
                << c.action << ": " << error.toStdString();
    }
}

TEST(RoomsimBoardActions, AScriptedStrokeIsBuiltAsThePencilBuildsIt)
{
    // Integer segments from point to point, the last one of zero length; the box over every
    // point, halves rounded upwards; the name from the counter.
    const QJsonArray stroke = WhiteboardArea::paintParameters(
        {QPointF(10.5, 20), QPointF(30, 5.4), QPointF(-4, 12)}, 0x00ff00, 6, 7);
    const QJsonArray expected = parse(R"(["paint",
        [["point", 11, 20, 30, 5], ["point", 30, 5, -4, 12], ["point", -4, 12, -4, 12]],
        0, 6, 65280, 7, -4, 5, 34, 15, "paint7"])")
                                    .toArray();
    EXPECT_EQ(stroke, expected) << QJsonDocument(stroke).toJson().toStdString();

    // On the wire the parameters, the segment list and each segment are keyed by index texts.
    const QJsonArray wire = WhiteboardArea::wireCommand(
        QJsonArray{QStringLiteral("whiteboard"), 1000, QStringLiteral("draw"), stroke});
    const QJsonObject keyed = wire.at(3).toObject();
    EXPECT_EQ(keyed.value("0").toString(), "paint");
    EXPECT_EQ(keyed.value("10").toString(), "paint7");
    EXPECT_EQ(keyed.value("1").toObject().value("2").toObject().value("3").toInt(), -4);
}

TEST(RoomsimPages, EveryPageIsADistinctNumberedPngOfTheStatedSize)
{
    QList<QImage> pages;
    for (int n = 1; n <= PageService::PAGE_COUNT; ++n) {
        const QImage page = QImage::fromData(PageService::pagePng(n), "PNG");
        ASSERT_FALSE(page.isNull()) << n;
        EXPECT_EQ(page.size(), QSize(PageService::PAGE_WIDTH, PageService::PAGE_HEIGHT)) << n;
        EXPECT_EQ(page.pixel(PageService::PAGE_WIDTH / 2, PageService::BAND_HEIGHT / 2) & 0xffffff,
                  PageService::bandColour(n) & 0xffffff)
            << n;
        for (const QImage &other : pages)
            EXPECT_NE(page, other) << n;
        pages << page;
    }
    for (int n : {0, -1, PageService::PAGE_COUNT + 1})
        EXPECT_TRUE(PageService::pagePng(n).isEmpty()) << n;
}

TEST(RoomsimBoardActions, TheDemoRoomFileHasAPresenterOnTheBoardsAndStudentsWhoMayDraw)
{
    const RoomFile::Result read =
        RoomFile::load(QStringLiteral(VZ_SOURCE_DIR "/scripts/demo-room.json"));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.rooms.size(), 1);
    const RoomDefinition &demo = read.rooms[0];
    EXPECT_EQ(demo.path(), RoomFile::demo().at(0).path()) << "the demo room's own address";
    EXPECT_TRUE(demo.studentUser.value("isAllowedToWriteInWhiteboard").toBool());
    QStringList done;
    for (const QJsonValue &p : demo.raw.value("participants").toArray())
        for (const QJsonValue &a : p.toObject().value("actions").toArray())
            done << a.toObject().value("do").toString();
    for (const char *what : {"load", "draw", "page"})
        EXPECT_TRUE(done.contains(QLatin1String(what))) << what;
    // Its library points at roomsim's own pages, for the user's session only.
    for (const QJsonValue &d : demo.raw.value("documents").toArray())
        EXPECT_TRUE(d.toObject().value("url").toString().startsWith("{roomsim.http}/pages/"))
            << d.toObject().value("key").toString().toStdString();
}

} // namespace
