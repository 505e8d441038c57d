#include "platform/rtmp/chunkdecoder.h"
#include "platform/rtmp/chunkencoder.h"
#include "rtmptesthelpers.h"

#include <gtest/gtest.h>

using namespace vz::rtmp;
using namespace vz::rtmp::test;

namespace {

std::vector<RtmpMessage> drain(ChunkDecoder &d)
{
    std::vector<RtmpMessage> out;
    while (std::optional<RtmpMessage> m = d.next())
        out.push_back(std::move(*m));
    return out;
}

// Feeds `bytes` in pieces of `step` bytes, draining after each.
std::vector<RtmpMessage> decodeInSteps(const QByteArray &bytes, int step, ChunkDecoder &d)
{
    std::vector<RtmpMessage> out;
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        d.append(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(step, bytes.size() - at)));
        for (RtmpMessage &m : drain(d))
            out.push_back(std::move(m));
    }
    return out;
}

QByteArray setChunkSizeMessage(quint32 size)
{
    return type0(2, 0, 4, RtmpMessage::SetChunkSize, 0) + be32(size);
}

} // namespace

// Messages that exercise every header form the encoder picks: new streams
// (type 0), changed length (type 1), changed delta (type 2), same delta
// (type 3), timestamps and deltas beyond 24 bits, chunk stream ids that need
// 2- and 3-byte basic headers, payloads over several chunks, empty payloads.
TEST(ChunkStream, EncoderOutputDecodesToTheSameMessagesAtAnyFeedGranularity)
{
    const std::vector<RtmpMessage> messages = {
        message(3, 20, 0, 0, pattern(10)),
        message(3, 20, 0, 40, pattern(10, 1)),         // type 2
        message(3, 20, 0, 80, pattern(10, 2)),         // type 3, same delta
        message(3, 20, 0, 80, pattern(300, 3)),        // type 1, three chunks
        message(4, 9, 1, 0x01000000, pattern(500, 4)), // extended, continuation chunks
        message(4, 9, 1, 0x02000001, pattern(500, 5)), // extended delta
        message(4, 9, 1, 0x03000002, pattern(500, 6)), // same extended delta: type 3
        message(64, 8, 1, 5, pattern(129, 7)),         // 2-byte basic header
        message(319, 8, 1, 5, pattern(1, 8)),
        message(320, 8, 1, 5, pattern(2, 9)), // 3-byte basic header
        message(65599, 18, 2, 7, pattern(256, 10)),
        message(5, 20, 0, 9, QByteArray()),   // empty
        message(5, 20, 0, 3, pattern(4, 11)), // timestamp backwards: type 0
    };
    ChunkEncoder encoder;
    QByteArray wire;
    for (const RtmpMessage &m : messages)
        encoder.encode(m, wire);

    for (int step : {1, 7, 128, 1 << 20}) {
        SCOPED_TRACE(step);
        ChunkDecoder decoder;
        const std::vector<RtmpMessage> got = decodeInSteps(wire, step, decoder);
        ASSERT_FALSE(decoder.hasError()) << decoder.errorText().toStdString();
        ASSERT_EQ(got.size(), messages.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(sameMessage(got[i], messages[i])) << "message " << i;
        EXPECT_EQ(decoder.pendingBytes(), 0);
    }
}

TEST(ChunkStream, ExtendedTimestampIsRepeatedOnContinuationChunks)
{
    const quint32 ts = 0x12345678;
    ChunkEncoder encoder;
    const QByteArray wire = encoder.encode(message(3, 9, 1, ts, pattern(200)));
    // 12-byte header + 4 extended + 128 payload, then 1 basic + 4 extended + 72.
    ASSERT_EQ(wire.size(), 12 + 4 + 128 + 1 + 4 + 72);
    EXPECT_EQ(wire.mid(1, 3), hex("ffffff"));
    EXPECT_EQ(wire.mid(12, 4), be32(ts));
    EXPECT_EQ(quint8(wire[144]), 0xC3);
    EXPECT_EQ(wire.mid(145, 4), be32(ts));

    // Hand-made: the same, as a peer would send it.
    const QByteArray peer = type0(3, ts, 200, 9, 1) + pattern(200).left(128) + hex("c3") +
                            be32(ts) + pattern(200).mid(128);
    ChunkDecoder decoder;
    decoder.append(peer);
    const std::vector<RtmpMessage> got = drain(decoder);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].timestamp, ts);
    EXPECT_EQ(got[0].payload, pattern(200));
}

TEST(ChunkStream, MessagesInterleavedAcrossChunkStreams)
{
    // Two 300-byte messages on chunk streams 4 and 5, chunks alternating.
    const QByteArray a = pattern(300, 1), b = pattern(300, 2);
    QByteArray wire = type0(4, 10, 300, 9, 1) + a.left(128) + type0(5, 20, 300, 8, 1) + b.left(128);
    wire += hex("c4") + a.mid(128, 128) + hex("c5") + b.mid(128, 128);
    wire += hex("c5") + b.mid(256) + hex("c4") + a.mid(256);
    ChunkDecoder decoder;
    decoder.append(wire);
    const std::vector<RtmpMessage> got = drain(decoder);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].chunkStreamId, 5u);
    EXPECT_EQ(got[0].payload, b);
    EXPECT_EQ(got[0].timestamp, 20u);
    EXPECT_EQ(got[1].chunkStreamId, 4u);
    EXPECT_EQ(got[1].payload, a);
}

TEST(ChunkStream, SetChunkSizeTakesEffectRightAfterItsMessage)
{
    // The chunk size changes between two messages that arrive in one read.
    const QByteArray big = pattern(1000);
    QByteArray wire = setChunkSizeMessage(4096) + type0(3, 0, 1000, 20, 0) + big;
    wire += setChunkSizeMessage(100) + type0(3, 0, 250, 20, 0) + big.left(100) + hex("c3") +
            big.mid(100, 100) + hex("c3") + big.mid(200, 50);
    ChunkDecoder decoder;
    decoder.append(wire);
    const std::vector<RtmpMessage> got = drain(decoder);
    ASSERT_FALSE(decoder.hasError()) << decoder.errorText().toStdString();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[1].payload, big);
    EXPECT_EQ(got[3].payload, big.left(250));
    EXPECT_EQ(decoder.chunkSize(), 100u);
}

TEST(ChunkStream, EncoderChunkSizeChange)
{
    ChunkEncoder encoder;
    encoder.setChunkSize(4096);
    const QByteArray wire = encoder.encode(message(3, 20, 0, 0, pattern(5000)));
    EXPECT_EQ(wire.size(), 12 + 4096 + 1 + 904);
    ChunkDecoder decoder;
    decoder.append(setChunkSizeMessage(4096) + wire);
    const std::vector<RtmpMessage> got = drain(decoder);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].payload, pattern(5000));
}

TEST(ChunkStream, AbortDropsThePartialMessage)
{
    const QByteArray p = pattern(300);
    QByteArray wire = type0(4, 0, 300, 9, 1) + p.left(128);
    wire += type0(2, 0, 4, RtmpMessage::Abort, 0) + be32(4);
    // A fresh message on the aborted chunk stream, with a type 1 header.
    wire += hex("44") + be24(0) + be24(3) + char(9) + QByteArray("xyz");
    ChunkDecoder decoder;
    decoder.append(wire);
    const std::vector<RtmpMessage> got = drain(decoder);
    ASSERT_FALSE(decoder.hasError()) << decoder.errorText().toStdString();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, RtmpMessage::Abort);
    EXPECT_EQ(got[1].payload, QByteArray("xyz"));
    EXPECT_EQ(got[1].streamId, 1u);
    EXPECT_EQ(decoder.pendingBytes(), 0);
}

TEST(ChunkStream, Type3StartsANewMessageWithThePreviousDelta)
{
    QByteArray wire = type0(3, 100, 2, 8, 1) + QByteArray("aa");
    wire += hex("83") + be24(30) + QByteArray("bb"); // type 2: delta 30
    wire += hex("c3") + QByteArray("cc");            // type 3: delta 30 again
    ChunkDecoder decoder;
    decoder.append(wire);
    const std::vector<RtmpMessage> got = drain(decoder);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].timestamp, 100u);
    EXPECT_EQ(got[1].timestamp, 130u);
    EXPECT_EQ(got[2].timestamp, 160u);
    EXPECT_EQ(got[2].payload, QByteArray("cc"));
}

struct HostileCase {
    const char *name;
    QByteArray bytes;
    const char *errorPart;
};

class ChunkStreamHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(ChunkStreamHostile, EndsWithAnErrorAndHoldsNothing)
{
    ChunkDecoder decoder;
    decoder.append(GetParam().bytes);
    drain(decoder);
    ASSERT_TRUE(decoder.hasError());
    EXPECT_TRUE(decoder.errorText().contains(QLatin1String(GetParam().errorPart)))
        << decoder.errorText().toStdString();
    EXPECT_EQ(decoder.pendingBytes() <= 128, true);
    // Sticky: more bytes change nothing.
    decoder.append(type0(3, 0, 1, 20, 0) + "x");
    EXPECT_FALSE(decoder.next().has_value());
}

QByteArray manyChunkStreams()
{
    QByteArray b;
    for (int i = 0; i < 300; ++i)
        b += hex("01") + char(i & 0xff) + char(i >> 8) + be24(0) + be24(1) + char(20) + be32(0) +
             "x";
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChunkStreamHostile,
    ::testing::Values(
        HostileCase{"length16MiB", type0(3, 0, 0xFFFFFF, 20, 0) + "abc", "message length"},
        HostileCase{"chunkSize2p31m1", setChunkSizeMessage(0x7FFFFFFF), "chunk size"},
        HostileCase{"chunkSizeZero", setChunkSizeMessage(0), "chunk size"},
        HostileCase{"chunkSizeTopBit", setChunkSizeMessage(0x80000080), "chunk size"},
        HostileCase{"shortSetChunkSize", type0(2, 0, 2, 1, 0) + "ab", "Set Chunk Size"},
        HostileCase{"continuationOnUnknownStream", hex("c7") + "x", "without a full header"},
        HostileCase{"type1OnUnknownStream", hex("47") + be24(0) + be24(1) + char(20), "without"},
        HostileCase{"headerInsideMessage",
                    type0(3, 0, 200, 20, 0) + pattern(128) + type0(3, 0, 5, 20, 0), "inside"},
        HostileCase{"tooManyChunkStreams", manyChunkStreams(), "chunk streams"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ChunkStream, PendingBytesOverAllStreamsAreCapped)
{
    RtmpLimits limits;
    limits.maxPendingBytes = 1000;
    ChunkDecoder decoder(limits);
    QByteArray wire;
    for (int csid = 3; csid < 20; ++csid)
        wire += type0(csid, 0, 4000, 9, 1) + pattern(128);
    decoder.append(wire);
    drain(decoder);
    EXPECT_TRUE(decoder.hasError());
    EXPECT_LE(decoder.pendingBytes(), 1000);
}
