// Live streams of the client against our own server side, over RTMP and RTMPT:
// commands on the right message stream, media both ways, bad bodies dropped
// with the connection kept, nothing from a connection that ended.
#include "loopbackhelpers.h"
#include "loopbackserver.h"
#include "platform/amf/amf0.h"
#include "platform/rtmp/flvtag.h"
#include "platform/rtmp/netstream.h"
#include "platform/rtmp/rtmpconnection.h"
#include "rtmptesthelpers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vz;
using namespace vz::rtmp;
using namespace vz::rtmp::test;

namespace {

// What one stream gave its user.
struct StreamLog {
    std::vector<QString> codes;
    std::vector<std::pair<quint32, QByteArray>> audio;
    std::vector<std::pair<quint32, QByteArray>> video;
    std::vector<QVariantMap> meta;
    int begins = 0;
    int eofs = 0;

    void attach(NetStream &s)
    {
        QObject::connect(&s, &NetStream::status, [this](const amf::Value &info) {
            codes.push_back(info.get(QStringLiteral("code")).toString());
        });
        QObject::connect(&s, &NetStream::audioReceived,
                         [this](quint32 t, const QByteArray &b) { audio.emplace_back(t, b); });
        QObject::connect(&s, &NetStream::videoReceived,
                         [this](quint32 t, const QByteArray &b) { video.emplace_back(t, b); });
        QObject::connect(&s, &NetStream::metaDataReceived,
                         [this](const QVariantMap &m) { meta.push_back(m); });
        QObject::connect(&s, &NetStream::streamBegin, [this] { ++begins; });
        QObject::connect(&s, &NetStream::streamEof, [this] { ++eofs; });
    }
};

amf::Value statusInfo(const QString &code)
{
    amf::Value info = amf::Value::object();
    info.set(QStringLiteral("level"), QStringLiteral("status"));
    info.set(QStringLiteral("code"), code);
    return info;
}

RtmpMessage media(quint8 type, quint32 streamId, quint32 timestamp, const QByteArray &body)
{
    return message(type == RtmpMessage::Audio ? 6 : 7, type, streamId, timestamp, body);
}

RtmpMessage userControl(quint16 event, quint32 streamId)
{
    QByteArray payload;
    payload.append(char(event >> 8)).append(char(event & 0xFF)).append(be32(streamId));
    return message(2, RtmpMessage::UserControl, 0, 0, payload);
}

// A video tag body: frame type and codec in byte 0, then `size - 1` bytes.
QByteArray videoTag(quint8 frameType, int size, int seed = 0)
{
    QByteArray b = pattern(size, seed);
    b[0] = char((frameType << 4) | 2);
    return b;
}

class Streams : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override
    {
        server = std::make_unique<Server>(GetParam());
        client = std::make_unique<RtmpConnection>();
        log.attach(*client);
        server->onConnect = acceptAll;
        client->connectTo(server->url(), {connectMap()});
        ASSERT_TRUE(waitFor([&] { return log.count() > 0; }));
        ASSERT_EQ(log.code(), status::ConnectSuccess);
    }
    // A stream whose id the server has given.
    std::unique_ptr<NetStream> readyStream()
    {
        auto s = std::make_unique<NetStream>(client.get());
        EXPECT_TRUE(waitFor([&] { return s->state() == NetStream::State::Ready; }));
        return s;
    }
    const RtmpServerSession::IncomingCall *callNamed(const QString &name, quint32 streamId) const
    {
        for (const auto &c : server->calls)
            if (c.name == name && c.streamId == streamId)
                return &c;
        return nullptr;
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<RtmpConnection> client;
    StatusLog log;
};

} // namespace

TEST_P(Streams, CommandsTravelOnTheirOwnStreamAndStatusComesBackThere)
{
    // Asked for before the stream id is known: sent once it is.
    NetStream publisher(client.get());
    publisher.publish(QStringLiteral("b100"));
    auto player = readyStream();
    player->receiveVideo(false);
    player->play(QStringLiteral("b200"));
    player->receiveAudio(true);
    ASSERT_TRUE(waitFor([&] { return callNamed(QStringLiteral("receiveAudio"), 2); }));
    ASSERT_EQ(publisher.streamId(), 1u);
    ASSERT_EQ(player->streamId(), 2u);

    const auto *publish = callNamed(QStringLiteral("publish"), 1);
    ASSERT_TRUE(publish);
    EXPECT_EQ(publish->transactionId, 0);
    EXPECT_TRUE(publish->commandObject.isNull());
    EXPECT_EQ(publish->args, (amf::List{amf::Value("b100"), amf::Value("live")}));
    const auto *play = callNamed(QStringLiteral("play"), 2);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->args, amf::List{amf::Value("b200")});
    // The receive flag given before play follows it; both reach the play stream.
    EXPECT_EQ(callNamed(QStringLiteral("receiveVideo"), 2)->args, amf::List{amf::Value(false)});
    EXPECT_EQ(callNamed(QStringLiteral("receiveAudio"), 2)->args, amf::List{amf::Value(true)});
    EXPECT_FALSE(callNamed(QStringLiteral("publish"), 2));

    StreamLog published, played;
    published.attach(publisher);
    played.attach(*player);
    RtmpServerSession *session = server->session();
    session->sendMessage(userControl(usercontrol::StreamBegin, 2));
    session->sendStatus(2, statusInfo(QStringLiteral("NetStream.Play.Start")));
    session->sendStatus(1, statusInfo(QStringLiteral("NetStream.Publish.Start")));
    session->sendMessage(userControl(usercontrol::StreamEof, 2));
    ASSERT_TRUE(waitFor([&] { return !published.codes.empty() && played.eofs == 1; }));
    EXPECT_EQ(published.codes, std::vector<QString>{QStringLiteral("NetStream.Publish.Start")});
    EXPECT_EQ(played.codes, std::vector<QString>{QStringLiteral("NetStream.Play.Start")});
    EXPECT_EQ(played.begins, 1);
    EXPECT_EQ(published.begins + published.eofs, 0);

    // Stream status is the stream's, never the connection's.
    const int connectionStatuses = log.count();
    player->close();
    EXPECT_EQ(player->state(), NetStream::State::Closed);
    ASSERT_TRUE(waitFor([&] { return callNamed(QStringLiteral("closeStream"), 2); }));
    session->sendStatus(2, statusInfo(QStringLiteral("NetStream.Play.Stop")));
    settle();
    EXPECT_EQ(played.codes.size(), 1u);
    EXPECT_EQ(log.count(), connectionStatuses);
}

TEST_P(Streams, MediaAndMetaDataBothWaysByteIdentical)
{
    auto publisher = readyStream();
    auto player = readyStream();
    publisher->publish(QStringLiteral("b1"));
    player->play(QStringLiteral("b1"));
    ASSERT_TRUE(waitFor([&] { return callNamed(QStringLiteral("play"), 2); }));

    const QByteArray audio = QByteArray(1, char(0x62)) + pattern(63, 1); // Nellymoser 11 kHz
    const QByteArray big = videoTag(flv::video::KeyFrame, 64 * 1024, 2); // many chunks
    publisher->sendMetaData({{QStringLiteral("width"), 192},
                             {QStringLiteral("videocodecid"), 2},
                             {QStringLiteral("encoder"), QStringLiteral("test")}});
    publisher->sendAudio(40, audio);
    publisher->sendVideo(80, big);
    // A play stream sends no media.
    player->sendAudio(90, audio);
    ASSERT_TRUE(waitFor([&] { return server->messages.size() >= 3; }, 5000));
    settle();
    ASSERT_EQ(server->messages.size(), 3u);
    const RtmpMessage &meta = server->messages[0];
    EXPECT_EQ(meta.type, RtmpMessage::DataAmf0);
    EXPECT_EQ(meta.streamId, 1u);
    amf::Amf0Reader reader(meta.payload);
    EXPECT_EQ(reader.read()->toString(), QStringLiteral("@setDataFrame"));
    EXPECT_EQ(reader.read()->toString(), QStringLiteral("onMetaData"));
    const amf::Value map = *reader.read();
    EXPECT_EQ(map.get(QStringLiteral("width")).toNumber(), 192);
    EXPECT_EQ(map.get(QStringLiteral("encoder")).toString(), QStringLiteral("test"));
    EXPECT_EQ(server->messages[1].type, RtmpMessage::Audio);
    EXPECT_EQ(server->messages[1].timestamp, 40u);
    EXPECT_EQ(server->messages[1].payload, audio);
    EXPECT_EQ(server->messages[2].type, RtmpMessage::Video);
    EXPECT_EQ(server->messages[2].streamId, 1u);
    EXPECT_EQ(server->messages[2].timestamp, 80u);
    EXPECT_EQ(server->messages[2].payload, big);

    // The server's side: relayed as it would to a player.
    StreamLog played, other;
    played.attach(*player);
    other.attach(*publisher);
    RtmpServerSession *session = server->session();
    amf::Amf0Writer w;
    w.write(amf::Value(QStringLiteral("onMetaData")));
    w.write(amf::Value::ecmaArray({{QStringLiteral("height"), amf::Value(144.0)}}));
    session->sendMessage(message(4, RtmpMessage::DataAmf0, 2, 0, w.take()));
    session->sendMessage(media(RtmpMessage::Audio, 2, 1000, audio));
    session->sendMessage(media(RtmpMessage::Video, 2, 1040, big));
    ASSERT_TRUE(waitFor([&] { return !played.video.empty(); }, 5000));
    ASSERT_EQ(played.meta.size(), 1u);
    EXPECT_EQ(played.meta[0].value(QStringLiteral("height")).toDouble(), 144);
    ASSERT_EQ(played.audio.size(), 1u);
    EXPECT_EQ(played.audio[0], std::make_pair(quint32(1000), audio));
    EXPECT_EQ(played.video[0], std::make_pair(quint32(1040), big));
    EXPECT_TRUE(other.audio.empty() && other.video.empty());
}

TEST_P(Streams, BadTagsAndBadCommandsAreDroppedAndTheConnectionStays)
{
    auto player = readyStream();
    player->play(QStringLiteral("b1"));
    StreamLog played;
    played.attach(*player);
    RtmpServerSession *session = server->session();
    const QByteArray good = videoTag(flv::video::InterFrame, 100);
    // Frame type 0, an empty body, an AVC tag without its packet header,
    // an empty audio body, an AAC tag without its packet type.
    session->sendMessage(media(RtmpMessage::Video, 1, 1, hex("02 0000")));
    session->sendMessage(media(RtmpMessage::Video, 1, 2, QByteArray()));
    session->sendMessage(media(RtmpMessage::Video, 1, 3, hex("17 01")));
    session->sendMessage(media(RtmpMessage::Audio, 1, 4, QByteArray()));
    session->sendMessage(media(RtmpMessage::Audio, 1, 5, hex("af")));
    // A command whose body does not decode, on the stream and on the connection.
    session->sendMessage(message(4, RtmpMessage::CommandAmf0, 1, 0, hex("02 00ff 41")));
    session->sendMessage(message(3, RtmpMessage::CommandAmf0, 0, 0, hex("0c ffffffff")));
    session->sendMessage(media(RtmpMessage::Video, 1, 6, good));
    session->sendStatus(1, statusInfo(QStringLiteral("NetStream.Play.Start")));
    ASSERT_TRUE(waitFor([&] { return !played.codes.empty(); }, 5000));
    ASSERT_EQ(played.video.size(), 1u);
    EXPECT_EQ(played.video[0].second, good);
    EXPECT_TRUE(played.audio.empty());
    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(log.count(), 1);

    // The server side after the connect: the client's bad command is dropped too.
    auto publisher = readyStream();
    publisher->publish(QStringLiteral("b2"));
    client->sendStreamMessage(publisher->streamId(),
                              message(4, RtmpMessage::CommandAmf0, 0, 0, hex("02 0005 41")));
    client->call(QStringLiteral("after"), {}, {});
    ASSERT_TRUE(waitFor([&] { return callNamed(QStringLiteral("after"), 0); }));
    EXPECT_TRUE(server->closedReasons.empty());
    EXPECT_EQ(server->session()->state(), RtmpServerSession::State::Accepted);
}

TEST_P(Streams, AStreamOfAnEndedConnectionDeliversNothing)
{
    auto player = readyStream();
    player->play(QStringLiteral("b1"));
    ASSERT_TRUE(waitFor([&] { return callNamed(QStringLiteral("play"), 1); }));
    StreamLog played;
    played.attach(*player);
    QPointer<RtmpServerSession> session = server->session();

    // The gateway's reconnect: the old connection closed and replaced.
    client->close();
    client = std::make_unique<RtmpConnection>();
    server->onConnect = acceptAll;
    StatusLog second;
    second.attach(*client);
    client->connectTo(server->url(), {connectMap()});
    ASSERT_TRUE(waitFor([&] { return second.count() > 0; }));
    if (session) {
        session->sendStatus(1, statusInfo(QStringLiteral("NetStream.Play.Start")));
        session->sendMessage(media(RtmpMessage::Video, 1, 1, videoTag(1, 10)));
    }
    // The new connection's stream 1 is not the old stream either.
    RtmpServerSession *fresh = server->session();
    ASSERT_NE(fresh, session.data());
    fresh->sendStatus(1, statusInfo(QStringLiteral("NetStream.Play.Start")));
    fresh->sendMessage(media(RtmpMessage::Video, 1, 1, videoTag(1, 10)));
    settle(300);
    EXPECT_TRUE(played.codes.empty());
    EXPECT_TRUE(played.video.empty());
    // Sending and closing on it are harmless.
    player->receiveAudio(false);
    player->close();
    EXPECT_EQ(player->state(), NetStream::State::Closed);

    // A stream made on a connection that is gone, or not open, is closed at once.
    client.reset();
    NetStream orphan(nullptr);
    EXPECT_EQ(orphan.state(), NetStream::State::Closed);
}

INSTANTIATE_TEST_SUITE_P(Both, Streams, ::testing::Values(Transport::Rtmp, Transport::Rtmpt),
                         [](const auto &info) {
                             return info.param == Transport::Rtmp ? "Rtmp" : "Rtmpt";
                         });
