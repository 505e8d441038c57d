#include "gateway/entities/jsontext.h"
#include "gateway/entities/permissionsdto.h"
#include "gateway/entities/polldto.h"
#include "gateway/entities/pollupdatedto.h"
#include "gateway/entities/streaminfo.h"

#include "fixture.h"

#include <QJsonArray>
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

} // namespace

TEST(StreamInfo, FromFixtureStrictly)
{
    const QJsonArray streams = gatewayFixture(QStringLiteral("streams.json")).toArray();
    ASSERT_EQ(streams.size(), 2);

    const StreamInfo camera(streams[0]);
    EXPECT_FALSE(camera.HasDesktopSharing);
    EXPECT_TRUE(camera.HasVideo);
    EXPECT_TRUE(camera.HasAudio);
    EXPECT_EQ(camera.VideoBandwidthKbps, 98);
    EXPECT_EQ(camera.StreamName, "bc-1");
    EXPECT_EQ(camera.StreamPublishedName, "bc-1-pub");
    EXPECT_TRUE(camera.Playing);
    EXPECT_EQ(camera.StartTime, 1500);
    EXPECT_TRUE(camera.DesktopSharingWhiteboardId.isNull());
    ASSERT_TRUE(camera.StreamUser.isObject());
    EXPECT_EQ(camera.StreamUser.toObject().value(QStringLiteral("completeUserName")).toString(),
              "Ana Velo");

    const StreamInfo desktop(streams[1]);
    EXPECT_TRUE(desktop.HasDesktopSharing);
    EXPECT_FALSE(desktop.HasVideo);                // the text "true"
    EXPECT_EQ(desktop.VideoBandwidthKbps, 0);      // a fraction
    EXPECT_TRUE(desktop.StreamUser.isUndefined()); // null is none
    EXPECT_TRUE(desktop.StreamName.isNull());      // a number
    EXPECT_FALSE(desktop.HasAudio);                // 1
    EXPECT_FALSE(desktop.Playing);                 // a text
    EXPECT_EQ(desktop.StartTime, 0);               // beyond 32 bits
    EXPECT_EQ(desktop.DesktopSharingWhiteboardId, "_whiteboard_three");
    EXPECT_EQ(desktop.DesktopSharingWidth, 1920);
    EXPECT_EQ(desktop.DesktopSharingHeight, 0); // a text

    EXPECT_EQ(StreamInfo(json(R"({"startTime":"1500"})")).StartTime, 0);
    EXPECT_EQ(StreamInfo(json(R"({"streamUser":"c-1"})")).StreamUser.toString(), "c-1");
    EXPECT_TRUE(StreamInfo().StreamUser.isUndefined());
    EXPECT_TRUE(StreamInfo(QJsonValue()).StreamPublishedName.isNull());
}

TEST(PollDTO, FromFixtureAndEdgeCases)
{
    const PollDTO poll(gatewayFixture(QStringLiteral("poll.json")));
    EXPECT_EQ(poll.Question, "Which topic next?");
    EXPECT_TRUE(poll.HasDuration);
    EXPECT_EQ(poll.Duration, 5.0); // converted from a text
    EXPECT_EQ(poll.VotersThatVoted, 5.0);
    EXPECT_EQ(poll.TotalOfVoters, 12.0);
    EXPECT_EQ(poll.StartDate, "2024-03-05T10:00:00Z");
    EXPECT_TRUE(poll.ResultsDocKey.isNull());
    ASSERT_TRUE(poll.Options.has_value());
    ASSERT_EQ(poll.Options->size(), 3);
    EXPECT_EQ(poll.Options->at(0).Description, "Graphs");
    EXPECT_EQ(poll.Options->at(0).Percentage, 60.0);
    EXPECT_EQ(poll.Options->at(1).Votes, 2.0);
    EXPECT_TRUE(poll.Options->at(2).Description.isNull()); // null option: unset
    EXPECT_TRUE(std::isnan(poll.Options->at(2).Votes));

    const PollDTO noOptions(json(R"({"question":"q"})"));
    ASSERT_TRUE(noOptions.Options.has_value());
    EXPECT_TRUE(noOptions.Options->isEmpty());
    EXPECT_TRUE(std::isnan(noOptions.Duration));
    EXPECT_TRUE(PollDTO(json(R"({"options":{"0":{}}})")).Options->isEmpty());

    const PollDTO placeholder;
    EXPECT_FALSE(placeholder.Options.has_value());
    EXPECT_TRUE(placeholder.Question.isNull());
    EXPECT_TRUE(std::isnan(placeholder.Duration));
    EXPECT_FALSE(PollDTO(QJsonValue()).Options.has_value());
}

TEST(PollUpdateDTO, Options)
{
    const PollUpdateDTO update(
        json(R"({"index":"1","votersThatVoted":4,"options":[{"votes":3,"percentage":75},{}]})"));
    EXPECT_EQ(update.Index, 1.0);
    EXPECT_EQ(update.VotersThatVoted, 4.0);
    ASSERT_EQ(update.OptionUpdates->size(), 2);
    EXPECT_EQ(update.OptionUpdates->at(0).Percentage, 75.0);
    EXPECT_TRUE(std::isnan(update.OptionUpdates->at(1).Votes));
    EXPECT_TRUE(PollUpdateDTO(json(R"({"options":5})")).OptionUpdates->isEmpty());
    EXPECT_FALSE(PollUpdateDTO().OptionUpdates.has_value());
    EXPECT_TRUE(std::isnan(PollUpdateDTO().Index));
}

TEST(PermissionsDTO, ConvertingFlags)
{
    const PermissionsDTO all(json(R"({"allowBroadcastAudioAndVideo":true,
        "allowBroadcastAudio":"false","allowWriteInWhiteboard":1})"));
    EXPECT_TRUE(all.allowBroadcastAudioAndVideo);
    EXPECT_TRUE(all.allowBroadcastAudio); // a non-empty text
    EXPECT_TRUE(all.allowWriteInWhiteboard);

    for (const char *text : {"{}", "null", "[true,true,true]", "\"yes\""}) {
        SCOPED_TRACE(text);
        const PermissionsDTO none(json(text));
        EXPECT_FALSE(none.allowBroadcastAudioAndVideo);
        EXPECT_FALSE(none.allowBroadcastAudio);
        EXPECT_FALSE(none.allowWriteInWhiteboard);
    }
}
