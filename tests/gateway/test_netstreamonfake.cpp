// NetStream on the gateway's connection, faked: the bounded send side and what
// a reconnect leaves of the old connection's streams.
#include "fakenetconnection.h"

#include "gateway/gateways/zymgateway.h"
#include "platform/rtmp/netstream.h"
#include "platform/time/virtualtime.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vz;
using vz::rtmp::NetStream;
using vz::rtmp::RtmpMessage;
using vz::test::FakeConnectionFactory;
using vz::test::FakeNetConnection;

namespace {

std::shared_ptr<ConnectionParameters> params()
{
    return std::make_shared<ConnectionParameters>(
        QStringLiteral("h"), QStringLiteral("a"), QStringLiteral("es-AR"), QStringLiteral("e"),
        QStringLiteral("i"), QStringLiteral("v"), QStringLiteral("Ana"), QStringLiteral("tok"));
}

struct Gateway {
    VirtualTime time;
    FakeConnectionFactory connections;
    ZymGateway gateway{connections.factory()};

    FakeNetConnection *connect()
    {
        gateway.connectToServer(params(), 10000, QStringLiteral("Android 13"), true, false,
                                QStringLiteral("2.1.0"));
        connections.last()->accept();
        return connections.last();
    }
    // A stream on the gateway's connection, its id answered.
    std::unique_ptr<NetStream> stream(quint32 id)
    {
        auto s = std::make_unique<NetStream>(gateway.Connection());
        connections.last()->answerCreateStream(id);
        return s;
    }
};

QByteArray videoTag(quint8 frameType, char mark)
{
    return QByteArray(1, char((frameType << 4) | 2)) + QByteArray(8, mark);
}

// One frame handed to the publisher while the transport holds `pending` bytes.
struct Frame {
    char kind; // 'a' audio, 'k' keyframe, 'i' inter frame
    qint64 pending;
    bool sent;
};

} // namespace

TEST(NetStreamSendQueue, AFullQueueDropsInterFramesUpToTheNextKeyframeNeverAudio)
{
    constexpr qint64 soft = NetStream::kSendQueueLimit + 1;
    constexpr qint64 hard = NetStream::kSendQueueHardLimit + 1;
    const std::vector<Frame> frames = {
        {'k', 0, true},    {'i', 0, true},     {'a', soft, true}, {'i', soft, false},
        {'a', hard, true}, {'i', 0, false},    {'i', 0, false},   {'k', soft, true},
        {'i', 0, true},    {'k', hard, false}, {'i', 0, false},   {'a', 0, true},
        {'k', 0, true},    {'i', soft, false}, {'k', 0, true},    {'i', 0, true},
    };
    Gateway g;
    FakeNetConnection *c = g.connect();
    auto publisher = g.stream(1);
    publisher->publish(QStringLiteral("b1"));
    std::vector<QByteArray> expected;
    int dropped = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame &f = frames[i];
        c->record().pendingBytes = f.pending;
        const char mark = char('A' + i);
        const QByteArray body = f.kind == 'a' ? QByteArray(1, char(0x62)) + QByteArray(8, mark)
                                              : videoTag(f.kind == 'k' ? 1 : 2, mark);
        if (f.kind == 'a')
            publisher->sendAudio(quint32(i * 40), body);
        else
            publisher->sendVideo(quint32(i * 40), body);
        if (f.sent)
            expected.push_back(body);
        else
            ++dropped;
    }
    std::vector<QByteArray> sent;
    for (const RtmpMessage &m : c->record().streamMessages) {
        EXPECT_EQ(m.streamId, 1u);
        EXPECT_EQ(m.type, m.payload.at(0) == char(0x62) ? RtmpMessage::Audio : RtmpMessage::Video);
        sent.push_back(m.payload);
    }
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(publisher->droppedVideoFrames(), dropped);
}

TEST(NetStreamOnGateway, AReconnectLeavesTheOldStreamsDeliveringNothing)
{
    Gateway g;
    FakeNetConnection *first = g.connect();
    auto player = g.stream(1);
    player->play(QStringLiteral("b7"));
    ASSERT_EQ(first->record().streamCommands.size(), 1u);
    EXPECT_EQ(first->record().streamCommands[0].name, QStringLiteral("play"));
    int videos = 0;
    QObject::connect(player.get(), &NetStream::videoReceived, [&] { ++videos; });
    RtmpMessage video;
    video.type = RtmpMessage::Video;
    video.payload = videoTag(1, 'x');
    first->deliverStreamMessage(1, video);
    EXPECT_EQ(videos, 1);

    FakeNetConnection *second = g.connect(); // the gateway replaces the connection
    ASSERT_NE(first, second);
    first->deliverStreamMessage(1, video);
    second->deliverStreamMessage(1, video);
    EXPECT_EQ(videos, 1);
    // Its commands go nowhere, neither to the old nor to the new connection.
    player->receiveVideo(false);
    player->close();
    EXPECT_TRUE(second->record().streamCommands.empty());
    EXPECT_EQ(first->record().streamCommands.size(), 1u);
    VirtualTime::flushPosted(); // the old connection is deleted
    EXPECT_EQ(g.connections.connection(0), nullptr);

    // A stream of the new connection works as before.
    auto fresh = g.stream(1);
    fresh->play(QStringLiteral("b7"));
    ASSERT_EQ(second->record().streamCommands.size(), 1u);
    QObject::connect(fresh.get(), &NetStream::videoReceived, [&] { ++videos; });
    second->deliverStreamMessage(1, video);
    EXPECT_EQ(videos, 2);
}
