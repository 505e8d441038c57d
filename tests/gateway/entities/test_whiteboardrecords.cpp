#include "gateway/entities/jsontext.h"
#include "gateway/entities/videodto.h"
#include "gateway/entities/whiteboardcommand.h"
#include "gateway/entities/whiteboardstatusdto.h"

#include "fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

using namespace vz;
using vz::test::gatewayFixture;

namespace {

QJsonValue json(const char *text)
{
    return JsonText::parse(QByteArray(text)).value_or(QJsonValue(QJsonValue::Undefined));
}

std::string compact(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

TEST(WhiteboardCommand, NormalizeEnvelopeTable)
{
    struct Row {
        const char *received;
        const char *normalised;
    };
    const Row rows[] = {
        // No parameters: an empty list.
        {R"(["whiteboard",0,"clear",null])", R"(["whiteboard",0,"clear",[]])"},
        {R"(["whiteboard",0,"clearStrokes"])", R"(["whiteboard",0,"clearStrokes",[]])"},
        // Index-keyed parameters in numeric key order.
        {R"(["whiteboard",0,"draw",{"2":"c","0":"line","10":"k","1":"b"}])",
         R"(["whiteboard",0,"draw",["line","b","c","k"]])"},
        // A freehand stroke: the segment list and each segment become lists.
        {R"(["whiteboard",0,"draw",{"0":"paint","1":{"1":{"1":4,"0":3},"0":{"0":1,"1":2}},"2":"#f00"}])",
         R"(["whiteboard",0,"draw",["paint",[[1,2],[3,4]],"#f00"]])"},
        {R"(["whiteboard",0,"draw",["paint",[{"0":1},[2,3]],"#f00"]])",
         R"(["whiteboard",0,"draw",["paint",[[1],[2,3]],"#f00"]])"},
        // Deeper nesting is left alone.
        {R"(["whiteboard",0,"draw",["paint",[[{"0":1}]]]])",
         R"(["whiteboard",0,"draw",["paint",[[{"0":1}]]]])"},
        // Other stroke types and other actions keep their nested values.
        {R"(["whiteboard",0,"draw",["line",{"0":1,"1":2}]])",
         R"(["whiteboard",0,"draw",["line",{"0":1,"1":2}]])"},
        {R"(["whiteboard",0,"text",["paint",{"0":1}]])",
         R"(["whiteboard",0,"text",["paint",{"0":1}]])"},
        {R"(["whiteboard",0,"Draw",["paint",{"0":1}]])",
         R"(["whiteboard",0,"Draw",["paint",{"0":1}]])"},
        // Shapes too short or of the wrong kind.
        {R"(["whiteboard",0,"draw",["paint"]])", R"(["whiteboard",0,"draw",["paint",[]]])"},
        {R"(["whiteboard",0,"draw",["paint",5,"x"]])",
         R"(["whiteboard",0,"draw",["paint",[],"x"]])"},
        {R"(["whiteboard",0,"draw",["paint",[7,"s",null]]])",
         R"(["whiteboard",0,"draw",["paint",[[],[],[]]]])"},
        {R"(["whiteboard",0,"draw","paint"])", R"(["whiteboard",0,"draw",[]])"},
        {R"(["whiteboard"])", R"(["whiteboard",null,null,[]])"},
        {R"([])", R"([null,null,null,[]])"},
        // Extra elements stay.
        {R"(["whiteboard",0,"clear",[],"extra"])", R"(["whiteboard",0,"clear",[],"extra"])"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.received);
        QJsonArray envelope = json(row.received).toArray();
        WhiteboardCommand::normalizeEnvelope(envelope);
        EXPECT_EQ(compact(envelope), row.normalised);
        // Normalising twice changes nothing.
        WhiteboardCommand::normalizeEnvelope(envelope);
        EXPECT_EQ(compact(envelope), row.normalised);
    }
}

TEST(WhiteboardCommand, ReadByPosition)
{
    QJsonArray envelope = json(R"(["whiteboard",1709632800123,"draw",{"0":"paint"}])").toArray();
    WhiteboardCommand::normalizeEnvelope(envelope);
    const WhiteboardCommand command(envelope);
    EXPECT_EQ(command.SendDate.toMSecsSinceEpoch(), 1709632800123);
    EXPECT_EQ(command.Action, "draw");
    ASSERT_TRUE(command.Parameters.isArray());
    EXPECT_EQ(command.Parameters.toArray().size(), 2);

    const WhiteboardCommand dated(json(R"(["x","2024-03-05T10:00:00Z",7])").toArray());
    EXPECT_EQ(dated.SendDate.toMSecsSinceEpoch(), 1709632800000);
    EXPECT_TRUE(dated.Action.isNull()); // not a text
    EXPECT_TRUE(dated.Parameters.isUndefined());

    const WhiteboardCommand empty{QJsonArray()};
    EXPECT_FALSE(empty.SendDate.isValid());
    EXPECT_TRUE(empty.Action.isNull());
}

TEST(WhiteboardStatusDTO, FromFixture)
{
    const QJsonObject status = gatewayFixture(QStringLiteral("whiteboard_status.json")).toObject();
    const QJsonArray content = status.value(QStringLiteral("whiteboardsContent")).toArray();
    ASSERT_EQ(content.size(), 3);

    const WhiteboardStatusDTO first(content[0]);
    EXPECT_EQ(first.Id, "_whiteboard");
    ASSERT_TRUE(first.Commands.has_value());
    ASSERT_EQ(first.Commands->size(), 4);
    EXPECT_EQ(compact(first.Commands->at(0).toArray()),
              R"(["whiteboard",1709632800123,"draw",["paint",[[10,20],[30,40]],"#ff0000",2]])");
    EXPECT_EQ(
        compact(first.Commands->at(1).toArray()),
        R"(["whiteboard","2024-03-05T10:00:01.000Z","draw",["line",{"0":1,"1":2},"#00ff00",3]])");
    EXPECT_EQ(compact(first.Commands->at(2).toArray()),
              R"(["whiteboard",1709632802000,"clearStrokes",[]])");
    EXPECT_TRUE(first.Commands->at(3).isObject()); // not an envelope: kept as it came
    EXPECT_EQ(first.CurrentDocument.toObject().value(QStringLiteral("page")).toInt(), 2);
    EXPECT_TRUE(first.CurrentVideo.isUndefined()); // null is none

    const WhiteboardStatusDTO second(content[1]);
    EXPECT_FALSE(second.Commands.has_value());
    EXPECT_TRUE(second.CurrentDocument.isUndefined());
    const VideoDTO video(second.CurrentVideo);
    EXPECT_EQ(video.url, "https://media.example.org/lecture.mp4");
    EXPECT_EQ(video.documentType, VideoDTO::VIDEO_KIND);
    EXPECT_EQ(video.currentTime, 30.5);
    EXPECT_TRUE(video.playing);

    const WhiteboardStatusDTO third(content[2]);
    EXPECT_TRUE(third.Id.isNull());           // a number
    EXPECT_FALSE(third.Commands.has_value()); // an object is not a command list
    EXPECT_TRUE(WhiteboardStatusDTO(QJsonValue()).Id.isNull());
    EXPECT_FALSE(WhiteboardStatusDTO(json("5")).Commands.has_value());
}

TEST(VideoDTO, KindAndAddress)
{
    struct Row {
        const char *url;
        const char *kept; // nullptr: dropped
        const char *kind;
    };
    const Row rows[] = {
        {"https://media.example.org/talk.mp3", "https://media.example.org/talk.mp3", "audio"},
        {"https://media.example.org/talk.MP3", "https://media.example.org/talk.MP3", "video"},
        {"https://media.example.org/talk.mp3?x=1", "https://media.example.org/talk.mp3?x=1",
         "video"},
        {"https://media.example.org/talk.mp4", "https://media.example.org/talk.mp4", "video"},
        {"https://media.example.org/stream", "https://media.example.org/stream", "video"},
        {"rtmp://media.example.org/talk.mp3", nullptr, "video"},
        {"javascript:x.mp3", nullptr, "video"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.url);
        const VideoDTO video(QJsonObject{{"url", QString::fromUtf8(row.url)}});
        if (row.kept) {
            EXPECT_EQ(video.url, row.kept);
        } else {
            EXPECT_TRUE(video.url.isNull());
        }
        EXPECT_EQ(video.documentType, row.kind);
    }
    EXPECT_EQ(VideoDTO::videoKindOf(QStringLiteral("mp3")), "audio"); // no "." at all

    const VideoDTO missing(json("{}"));
    EXPECT_TRUE(missing.url.isNull());
    EXPECT_EQ(missing.documentType, "video");
    EXPECT_TRUE(std::isnan(missing.currentTime));
    EXPECT_FALSE(missing.mutted);

    const VideoDTO none;
    EXPECT_TRUE(none.documentType.isNull());
    EXPECT_TRUE(std::isnan(none.playingTime));

    const VideoDTO converted(
        json(R"({"playing":"false","currentTime":"12.5","mutted":1,"key":3})"));
    EXPECT_TRUE(converted.playing); // a non-empty text
    EXPECT_EQ(converted.currentTime, 12.5);
    EXPECT_TRUE(converted.mutted);
    EXPECT_EQ(converted.key, "3");
}
