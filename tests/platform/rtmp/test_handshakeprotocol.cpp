#include "platform/rtmp/chunkdecoder.h"
#include "platform/rtmp/chunkencoder.h"
#include "platform/rtmp/rtmphandshake.h"
#include "platform/rtmp/rtmpprotocol.h"
#include "rtmptesthelpers.h"

#include <gtest/gtest.h>

using namespace vz::rtmp;
using namespace vz::rtmp::test;

namespace {

// What a version-3 server answers a started client's C0 C1 (S0 S1 S2, the
// random and echo parts all zero): the client is past its handshake after it.
void feedServerHandshake(RtmpProtocol &client)
{
    QByteArray s(1 + 2 * 1536, '\0');
    s[0] = char(3);
    client.feed(s);
}

} // namespace

TEST(Handshake, ClientAndServerCompleteAndLeaveTrailingBytes)
{
    RtmpHandshake client(RtmpHandshake::Role::Client, 1000);
    RtmpHandshake server(RtmpHandshake::Role::Server, 2000);
    const QByteArray c0c1 = client.start();
    ASSERT_EQ(c0c1.size(), 1537);
    EXPECT_EQ(c0c1[0], char(3));
    EXPECT_TRUE(server.start().isEmpty());

    QByteArray s0s1s2;
    EXPECT_EQ(server.feed(c0c1, s0s1s2), 1537);
    ASSERT_EQ(s0s1s2.size(), 1 + 2 * 1536);
    // S2 echoes C1's time and random bytes.
    EXPECT_EQ(s0s1s2.mid(1537, 4), c0c1.mid(1, 4));
    EXPECT_EQ(s0s1s2.mid(1537 + 8), c0c1.mid(9));

    // S0+S1+S2 and the first chunk bytes in one read, given one byte at a time.
    const QByteArray fromServer = s0s1s2 + "CHUNKS";
    QByteArray c2;
    qsizetype used = 0;
    for (qsizetype i = 0; i < fromServer.size() && !client.isDone(); ++i)
        used += client.feed(QByteArrayView(fromServer).sliced(i, 1), c2);
    EXPECT_TRUE(client.isDone());
    EXPECT_EQ(used, 1 + 2 * 1536);
    ASSERT_EQ(c2.size(), 1536);
    EXPECT_EQ(c2.mid(8), s0s1s2.mid(9, 1528)); // echo of S1

    QByteArray none;
    EXPECT_EQ(server.feed(c2 + "MORE", none), 1536);
    EXPECT_TRUE(server.isDone());
    EXPECT_TRUE(none.isEmpty());
}

TEST(Handshake, WrongVersionFails)
{
    for (auto role : {RtmpHandshake::Role::Client, RtmpHandshake::Role::Server}) {
        RtmpHandshake h(role);
        h.start();
        QByteArray out;
        QByteArray peer(1537, '\0');
        peer[0] = char(6);
        h.feed(peer, out);
        EXPECT_EQ(h.state(), RtmpHandshake::State::Failed);
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST(Handshake, TolerantOfEchoContent)
{
    RtmpHandshake client(RtmpHandshake::Role::Client);
    client.start();
    QByteArray out;
    QByteArray server(1 + 2 * 1536, 'z');
    server[0] = char(3);
    client.feed(server, out);
    EXPECT_TRUE(client.isDone());
}

namespace {
// Two protocol ends wired to each other in memory.
struct Pair {
    QByteArray toServer, toClient;
    RtmpProtocol client{RtmpProtocol::Role::Client, RtmpLimits(),
                        [this](const QByteArray &b) { toServer += b; }};
    RtmpProtocol server{RtmpProtocol::Role::Server, RtmpLimits(),
                        [this](const QByteArray &b) { toClient += b; }};
    std::vector<RtmpMessage> atClient, atServer;

    void pump()
    {
        for (int round = 0; round < 10 && (!toServer.isEmpty() || !toClient.isEmpty()); ++round) {
            server.feed(std::exchange(toServer, QByteArray()));
            while (auto m = server.next())
                atServer.push_back(*m);
            client.feed(std::exchange(toClient, QByteArray()));
            while (auto m = client.next())
                atClient.push_back(*m);
        }
    }
};
} // namespace

TEST(Protocol, PingRequestIsAnsweredAndNotHandedOut)
{
    Pair p;
    p.client.start();
    p.pump();
    ASSERT_TRUE(p.client.isHandshakeDone());
    ASSERT_TRUE(p.server.isHandshakeDone());
    p.server.sendUserControl(usercontrol::PingRequest, 0xCAFE);
    p.server.sendUserControl(usercontrol::StreamBegin, 1);
    p.pump();
    ASSERT_EQ(p.atClient.size(), 1u); // only StreamBegin reaches the owner
    EXPECT_EQ(p.atClient[0].payload, hex("0000 00000001"));
    ASSERT_TRUE(p.atServer.empty()); // the response is consumed by the server end too
}

TEST(Protocol, PingResponseCarriesTheRequestTimestamp)
{
    QByteArray out;
    RtmpProtocol client(RtmpProtocol::Role::Client, RtmpLimits(),
                        [&out](const QByteArray &b) { out += b; });
    client.start();
    feedServerHandshake(client);
    out.clear();
    client.feed(type0(2, 0, 6, RtmpMessage::UserControl, 0) + hex("0006 0a0b0c0d"));
    EXPECT_FALSE(client.next().has_value());
    EXPECT_EQ(out, type0(2, 0, 6, RtmpMessage::UserControl, 0) + hex("0007 0a0b0c0d"));
}

TEST(Protocol, AcknowledgementsFollowThePeersWindow)
{
    QByteArray wire;
    RtmpProtocol client(RtmpProtocol::Role::Client, RtmpLimits(),
                        [&wire](const QByteArray &b) { wire += b; });
    client.start();
    feedServerHandshake(client);
    wire.clear();
    const QByteArray window = type0(2, 0, 4, RtmpMessage::WindowAckSize, 0) + be32(1000);
    client.feed(window);
    EXPECT_FALSE(client.next().has_value());
    ChunkEncoder server;
    qsizetype sent = window.size();
    for (int i = 0; i < 6; ++i) {
        const QByteArray chunk = server.encode(message(4, 9, 1, i, pattern(480)));
        sent += chunk.size();
        client.feed(chunk);
        ASSERT_TRUE(client.next().has_value());
    }
    ASSERT_GT(sent, 2500);
    ASSERT_LT(sent, 3000);
    // What the client sent: acknowledgements only, each once a window's worth arrived.
    ChunkDecoder decoder;
    decoder.append(wire);
    std::vector<quint32> acks;
    while (auto m = decoder.next()) {
        ASSERT_EQ(m->type, RtmpMessage::Acknowledgement);
        const auto *p = reinterpret_cast<const uchar *>(m->payload.constData());
        acks.push_back((quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]);
    }
    ASSERT_FALSE(decoder.hasError()) << decoder.errorText().toStdString();
    ASSERT_EQ(acks.size(), 2u) << wire.toHex().toStdString();
    EXPECT_GE(acks[0], 1000u);
    EXPECT_LT(acks[0], 1600u);
    EXPECT_GE(acks[1], acks[0] + 1000);
    EXPECT_EQ(client.bytesReceived(), quint64(sent));
}

TEST(Protocol, SetPeerBandwidthIsAnsweredWithWindowAckSize)
{
    QByteArray out;
    RtmpProtocol client(RtmpProtocol::Role::Client, RtmpLimits(),
                        [&out](const QByteArray &b) { out += b; });
    client.start();
    feedServerHandshake(client);
    out.clear();
    const QByteArray bw =
        type0(2, 0, 5, RtmpMessage::SetPeerBandwidth, 0) + be32(2500000) + char(2);
    client.feed(bw + bw); // the second, unchanged, needs no answer
    EXPECT_FALSE(client.next().has_value());
    EXPECT_EQ(out, type0(2, 0, 4, RtmpMessage::WindowAckSize, 0) + be32(2500000));
}

TEST(Protocol, ChunkSizeBothDirections)
{
    Pair p;
    p.client.start();
    p.pump();
    p.client.setOutgoingChunkSize(4096);
    p.server.setOutgoingChunkSize(60000);
    p.client.send(message(3, 20, 0, 0, pattern(10000, 1)));
    p.server.send(message(3, 20, 0, 0, pattern(70000, 2)));
    p.pump();
    ASSERT_EQ(p.atServer.size(), 1u);
    ASSERT_EQ(p.atClient.size(), 1u);
    EXPECT_EQ(p.atServer[0].payload, pattern(10000, 1));
    EXPECT_EQ(p.atClient[0].payload, pattern(70000, 2));
    EXPECT_EQ(p.server.incomingChunkSize(), 4096u);
    EXPECT_EQ(p.client.incomingChunkSize(), 60000u);
}

TEST(Protocol, OversizedPayloadIsRefused)
{
    QByteArray out;
    RtmpProtocol p(RtmpProtocol::Role::Server, RtmpLimits(),
                   [&out](const QByteArray &b) { out += b; });
    EXPECT_FALSE(p.send(message(3, 9, 1, 0, QByteArray(0x1000000, 'x'))));
    EXPECT_TRUE(out.isEmpty());
}

TEST(Protocol, MalformedControlMessageIsAnError)
{
    RtmpProtocol client(RtmpProtocol::Role::Client, RtmpLimits(), [](const QByteArray &) {});
    client.start();
    feedServerHandshake(client);
    client.feed(type0(2, 0, 2, RtmpMessage::WindowAckSize, 0) + "ab");
    EXPECT_FALSE(client.next().has_value());
    EXPECT_TRUE(client.hasError());
}
