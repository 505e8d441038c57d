// The feature gateways against roomsim over loopback: two (or three) clients
// in one room, each a main gateway on the real connection with its own
// feature gateways.
#include "gateway/events/notifybreakoutroomssessionstartedevent.h"
#include "gateway/events/notifynewchatmessageevent.h"
#include "gateway/events/notifynewpollevent.h"
#include "gateway/events/notifypollvoteprocessedevent.h"
#include "gateway/events/notifyvideoloadedevent.h"
#include "gateway/events/notifywhiteboardstatusevent.h"
#include "gateway/events/sendvarstowhiteboardevent.h"
#include "gateway/gateways/chatgateway.h"
#include "gateway/gateways/documentsgateway.h"
#include "gateway/gateways/streaminggateway.h"
#include "gateway/gateways/whiteboardgateway.h"
#include "support/roomsimfixture.h"
#include "tools/roomsim/roomsimclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <vector>

using namespace vz;
using namespace vz::test;

namespace {

QString compact(const QJsonValue &v)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// A client of the room with the feature gateways made for its main gateway,
// and what their events carried.
struct FeatureClient {
    RoomsimClient client;
    StreamingGateway streaming{client.gateway};
    WhiteboardGateway whiteboard{client.gateway};
    DocumentsGateway documents{client.gateway};
    ChatGateway chat{client.gateway};

    std::vector<MessageDTO> lines;
    std::vector<WhiteboardCommand> commands;
    std::vector<QList<WhiteboardStatusDTO>> statuses;
    std::vector<PollDTO> polls;
    int votesProcessed = 0;
    std::vector<NotifyBreakoutRoomsSessionStartedEvent> sessions;

    FeatureClient()
    {
        chat.on<NotifyNewChatMessageEvent>(NotifyNewChatMessageEvent::EVENT_NEWPUBLICCHATMESSAGE,
                                           [this](auto &e) { lines.push_back(e.Message()); });
        whiteboard.on<SendVarsToWhiteboardEvent>(
            SendVarsToWhiteboardEvent::EVENT_SENDVARSTOWHITEBOARD,
            [this](auto &e) { commands.push_back(e.Command()); });
        whiteboard.on<NotifyWhiteboardStatusEvent>(
            NotifyWhiteboardStatusEvent::EVENT_NOTIFYWHITEBOARDSTATUS,
            [this](auto &e) { statuses.push_back(e.WhiteboardsContent()); });
        client.gateway.on<NotifyNewPollEvent>(NotifyNewPollEvent::EVENT_NOTIFYNEWPOLLEVENT,
                                              [this](auto &e) { polls.push_back(e.Poll()); });
        client.gateway.addEventListener(
            NotifyPollVoteProcessedEvent::EVENT_NOTIFYPOLLVOTEPROCESSEDEVENT,
            [this](Event &) { ++votesProcessed; });
        client.gateway.on<NotifyBreakoutRoomsSessionStartedEvent>(
            NotifyBreakoutRoomsSessionStartedEvent::EVENT_NOTIFYBREAKOUTROOMSSESSIONSTARTEDEVENT,
            [this](auto &e) { sessions.push_back(e); });
    }

    // Connects under `name` and waits until the room is entered.
    bool enter(const RoomsimFixture &roomsim, const QString &name)
    {
        client.connect(roomsim, 0, name, {}, 10000, QString::number(roomsim.rtmpPort()));
        return client.waitFor(GatewayEvent::EVENT_ROOMENTERED, 10000);
    }
    QString clientId() const { return client.user ? client.user->ClientId() : QString(); }
};

QJsonObject roomFile(const QJsonObject &extra = {})
{
    QJsonObject room{{QStringLiteral("name"), QStringLiteral("features")},
                     {QStringLiteral("eventKey"), QStringLiteral("features")}};
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        room.insert(it.key(), it.value());
    return QJsonObject{{QStringLiteral("rooms"), QJsonArray{room}}};
}

std::string dump(const RoomsimFixture::Entries &entries)
{
    QStringList out;
    for (const QJsonObject &e : entries)
        out << QString::fromUtf8(QJsonDocument(e).toJson(QJsonDocument::Compact));
    return out.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST(FeatureGatewaysE2E, APublicLineReachesEveryoneWithItsIndex)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.151"));
    roomsim.setRooms(roomFile());
    roomsim.setPorts(0, 0, 0);
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();

    FeatureClient ana, ben;
    ASSERT_TRUE(ana.enter(roomsim, QStringLiteral("Ana"))) << ana.client.trace();
    ASSERT_TRUE(ben.enter(roomsim, QStringLiteral("Ben"))) << ben.client.trace();

    ana.chat.sendChatMessage(QStringLiteral("hello, room"), 0);
    ana.chat.sendChatMessage(QStringLiteral("second"), 1);
    ASSERT_TRUE(RoomsimFixture::waitFor([&] {
        return ana.lines.size() == 2 && ben.lines.size() == 2;
    })) << dump(roomsim.journal());
    for (const FeatureClient *c : {&ana, &ben}) {
        EXPECT_EQ(c->lines[0].text, "hello, room");
        EXPECT_EQ(c->lines[0].messageIndex, 0);
        EXPECT_EQ(c->lines[0].userFromClientId, ana.clientId());
        EXPECT_EQ(c->lines[0].userFromDisplayName, "Ana");
        EXPECT_EQ(c->lines[1].text, "second");
        EXPECT_EQ(c->lines[1].messageIndex, 1);
    }
    EXPECT_FALSE(ana.clientId().isEmpty());
}

TEST(FeatureGatewaysE2E, AWhiteboardCommandReachesTheOtherNormalised)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.152"));
    roomsim.setRooms(roomFile());
    roomsim.setPorts(0, 0, 0);
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();

    FeatureClient ana, ben;
    ASSERT_TRUE(ana.enter(roomsim, QStringLiteral("Ana"))) << ana.client.trace();
    ASSERT_TRUE(ben.enter(roomsim, QStringLiteral("Ben"))) << ben.client.trace();

    // A freehand stroke of eleven segments: the server hands the lists on as
    // objects keyed "0" to "10".
    amf::List segments;
    QJsonArray expectedSegments;
    for (int i = 0; i < 11; ++i) {
        segments.push_back(amf::Value::strictArray({double(i), double(2 * i)}));
        expectedSegments.append(QJsonArray{i, 2 * i});
    }
    const amf::Value stroke =
        amf::Value::strictArray({"paint", amf::Value::strictArray(segments), "0xff0000"});
    ana.whiteboard.sendCommandToWhiteboard(QStringLiteral("draw"), stroke);
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !ben.commands.empty(); }))
        << dump(roomsim.journal());
    const WhiteboardCommand &command = ben.commands.front();
    EXPECT_EQ(command.Action, "draw");
    EXPECT_TRUE(command.SendDate.isValid());
    EXPECT_EQ(
        compact(command.Parameters).toStdString(),
        compact(QJsonArray{QStringLiteral("paint"), expectedSegments, QStringLiteral("0xff0000")})
            .toStdString());

    // It went out keyed by index, so the normalisation did the work.
    const auto relays = roomsim.journal(QStringLiteral("invoke"));
    bool keyed = false;
    for (const QJsonObject &e : relays) {
        if (e.value(QStringLiteral("method")).toString() == QLatin1String("sendVarsToWhiteboard"))
            keyed = e.value(QStringLiteral("args"))
                        .toArray()
                        .at(0)
                        .toString()
                        .contains(QStringLiteral("\"10\""));
    }
    EXPECT_TRUE(keyed) << dump(relays);

    // The sender is not sent its own command; a newcomer gets it stored in
    // the board's status, normalised as well.
    EXPECT_TRUE(ana.commands.empty());
    FeatureClient cleo;
    ASSERT_TRUE(cleo.enter(roomsim, QStringLiteral("Cleo"))) << cleo.client.trace();
    ASSERT_EQ(cleo.statuses.size(), 1u);
    const QList<WhiteboardStatusDTO> &boards = cleo.statuses.front();
    ASSERT_FALSE(boards.isEmpty());
    EXPECT_EQ(boards.front().Id, "_whiteboard");
    ASSERT_TRUE(boards.front().Commands);
    ASSERT_EQ(boards.front().Commands->size(), 1);
    EXPECT_EQ(compact(boards.front().Commands->at(0).toArray().at(3)).toStdString(),
              compact(command.Parameters).toStdString());
}

TEST(FeatureGatewaysE2E, TheJournalShowsTheOwnStreamDescription)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.153"));
    roomsim.setRooms(roomFile());
    roomsim.setPorts(0, 0, 0);
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();

    FeatureClient ana, ben;
    ana.streaming.setCameraBandwidthKbps(97.6);
    ana.streaming.setMicBandwidthKbps(22);
    ana.streaming.setCameraFlashPermissionGiven(true);
    ana.streaming.setMicrophoneFlashPermissionGiven(true);
    ana.streaming.setStreamName(QStringLiteral("bc-ana"));
    ana.streaming.setStartTime(QStringLiteral("1700000000000"));
    ana.streaming.setHasVideo(true);
    ana.streaming.setHasAudio(true);
    ana.streaming.setAudioMutted(true);
    ASSERT_TRUE(ana.enter(roomsim, QStringLiteral("Ana"))) << ana.client.trace();
    ASSERT_TRUE(ben.enter(roomsim, QStringLiteral("Ben"))) << ben.client.trace();

    ASSERT_TRUE(roomsim.waitForJournal(
        [](const auto &j) {
            int n = 0;
            for (const QJsonObject &e : j)
                n += e.value(QStringLiteral("kind")).toString() == QLatin1String("streamInfo");
            return n == 2;
        },
        10000))
        << dump(roomsim.journal());
    const auto answers = roomsim.journal(QStringLiteral("streamInfo"));
    const QJsonArray nineKeys{"streamId",
                              "hasVideo",
                              "hasAudio",
                              "videoMuted",
                              "audioMuted",
                              "startTime",
                              "cameraBandwidthKbps",
                              "micBandwidthKbps",
                              "muted"};
    for (const QJsonObject &answer : answers)
        EXPECT_EQ(compact(answer.value(QStringLiteral("keys"))).toStdString(),
                  compact(nineKeys).toStdString());
    const auto of = [&](const QJsonValue &streamId) {
        for (const QJsonObject &answer : answers) {
            const QJsonObject value = answer.value(QStringLiteral("value")).toObject();
            if (value.value(QStringLiteral("streamId")) == streamId)
                return value;
        }
        return QJsonObject();
    };
    EXPECT_EQ(compact(of(QStringLiteral("bc-ana"))).toStdString(),
              compact(QJsonObject{{"streamId", "bc-ana"},
                                  {"hasVideo", true},
                                  {"hasAudio", true},
                                  {"videoMuted", false},
                                  {"audioMuted", true},
                                  {"startTime", "1700000000000"},
                                  {"cameraBandwidthKbps", 97.6},
                                  {"micBandwidthKbps", 22},
                                  {"muted", false}})
                  .toStdString());
    // Nothing set: no stream, no devices; the unknown bandwidths read as null.
    EXPECT_EQ(compact(of(QJsonValue::Null)).toStdString(),
              compact(QJsonObject{{"streamId", QJsonValue::Null},
                                  {"hasVideo", false},
                                  {"hasAudio", false},
                                  {"videoMuted", false},
                                  {"audioMuted", false},
                                  {"startTime", QJsonValue::Null},
                                  {"cameraBandwidthKbps", QJsonValue::Null},
                                  {"micBandwidthKbps", QJsonValue::Null},
                                  {"muted", true}})
                  .toStdString());
}

TEST(FeatureGatewaysE2E, APollAndABreakoutSessionFromTheRoomFile)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.154"));
    roomsim.setRooms(roomFile(QJsonObject{
        {QStringLiteral("poll"),
         QJsonObject{{"question", "Ready?"},
                     {"options", QJsonArray{QJsonObject{{"description", "yes"}},
                                            QJsonObject{{"description", "no"}}}},
                     {"hasDuration", true},
                     {"duration", 2},
                     {"afterEntries", 1}}},
        {QStringLiteral("breakout"),
         QJsonObject{{"rooms", 2},
                     {"afterEntries", 2},
                     {"permissions", QJsonObject{{"allowBroadcastAudio", true}}},
                     {"maxUsersWithAudio", 3}}},
    }));
    roomsim.setPorts(0, 0, 0);
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();

    FeatureClient ana, ben;
    ASSERT_TRUE(ana.enter(roomsim, QStringLiteral("Ana"))) << ana.client.trace();
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !ana.polls.empty(); }))
        << dump(roomsim.journal());
    EXPECT_EQ(ana.polls.front().Question, "Ready?");
    ASSERT_TRUE(ana.polls.front().Options);
    EXPECT_EQ(ana.polls.front().Options->size(), 2);
    EXPECT_TRUE(ana.polls.front().HasDuration);
    EXPECT_EQ(ana.polls.front().Duration, 2);
    ana.client.gateway.newPollVote(0, 1);
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return ana.votesProcessed == 1; }))
        << dump(roomsim.journal());

    ASSERT_TRUE(ben.enter(roomsim, QStringLiteral("Ben"))) << ben.client.trace();
    ASSERT_TRUE(RoomsimFixture::waitFor([&] {
        return ana.sessions.size() == 1 && ben.sessions.size() == 1;
    })) << dump(roomsim.journal());
    const QJsonArray expected{QJsonArray(),
                              QJsonArray{QJsonArray{ana.clientId()}, QJsonArray{ben.clientId()}}};
    for (const FeatureClient *c : {&ana, &ben}) {
        const auto &session = c->sessions.front();
        EXPECT_EQ(compact(session.ClientsDistribution()).toStdString(),
                  compact(expected).toStdString());
        EXPECT_EQ(session.TotalBreakoutRooms(), 2);
        EXPECT_TRUE(session.ReplicateWhiteboards());
        EXPECT_TRUE(session.ParticipantsPermissions().allowBroadcastAudio);
        EXPECT_FALSE(session.ParticipantsPermissions().allowBroadcastAudioAndVideo);
        EXPECT_EQ(session.MaxUsersWithAudio(), 3);
        EXPECT_TRUE(session.StartTime().isValid());
    }
    EXPECT_EQ(ana.sessions.front().BreakoutRoomId(), 0);
    EXPECT_EQ(ben.sessions.front().BreakoutRoomId(), 1);
}

TEST(FeatureGatewaysE2E, ALoadedVideoReachesTheOthersAndStaysInTheStatus)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.19.3"));
    const QString url = QStringLiteral("http://127.0.19.3:8080/media/lesson.mp4");
    roomsim.setRooms(roomFile(
        QJsonObject{{QStringLiteral("documents"),
                     QJsonArray{QJsonObject{{QStringLiteral("id"), 7},
                                            {QStringLiteral("key"), QStringLiteral("lesson.mp4")},
                                            {QStringLiteral("title"), QStringLiteral("Lesson")},
                                            {QStringLiteral("url"), url}}}}}));
    roomsim.setPorts(0, 0, 0);
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();

    FeatureClient ana, ben;
    std::vector<QJsonObject> anaVideos, benVideos;
    ana.whiteboard.on<NotifyVideoLoadedEvent>(NotifyVideoLoadedEvent::EVENT_NOTIFYVIDEOLOADED,
                                              [&](auto &e) { anaVideos.push_back(e.Variables()); });
    ben.whiteboard.on<NotifyVideoLoadedEvent>(NotifyVideoLoadedEvent::EVENT_NOTIFYVIDEOLOADED,
                                              [&](auto &e) { benVideos.push_back(e.Variables()); });
    ASSERT_TRUE(ana.enter(roomsim, QStringLiteral("Ana"))) << ana.client.trace();
    ASSERT_TRUE(ben.enter(roomsim, QStringLiteral("Ben"))) << ben.client.trace();

    ana.whiteboard.loadVideo(QStringLiteral("lesson.mp4"), 0);
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !benVideos.empty(); }))
        << dump(roomsim.journal());
    EXPECT_EQ(benVideos.front().value(QStringLiteral("url")).toString(), url);
    EXPECT_EQ(benVideos.front().value(QStringLiteral("key")).toString(), "lesson.mp4");
    EXPECT_TRUE(anaVideos.empty()) << "the sender shows its own choice at once";

    FeatureClient cleo;
    ASSERT_TRUE(cleo.enter(roomsim, QStringLiteral("Cleo"))) << cleo.client.trace();
    ASSERT_EQ(cleo.statuses.size(), 1u);
    ASSERT_FALSE(cleo.statuses.front().isEmpty());
    EXPECT_EQ(cleo.statuses.front().front().CurrentVideo.toObject().value(QStringLiteral("url")),
              url);
}
