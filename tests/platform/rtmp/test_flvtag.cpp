// The header of FLV tag bodies: every video codec id and frame type, every
// sound format's bits, bodies too short for their header.
#include "platform/rtmp/flvtag.h"
#include "rtmptesthelpers.h"

#include <gtest/gtest.h>

using namespace vz::rtmp;
using namespace vz::rtmp::test;

TEST(FlvTagHeader, VideoEveryCodecAndFrameType)
{
    for (quint8 codec = 0; codec <= 15; ++codec) {
        for (quint8 frame = 0; frame <= 15; ++frame) {
            SCOPED_TRACE(testing::Message() << "codec " << int(codec) << " frame " << int(frame));
            // Long enough for any header: AVC NAL units, composition time -2.
            QByteArray body = hex("00 01 ff fffe 65 88");
            body[0] = char((frame << 4) | codec);
            const auto h = flv::readVideoTagHeader(body);
            const bool valid = codec >= 1 && codec <= 7 && frame >= 1 && frame <= 5;
            ASSERT_EQ(h.has_value(), valid);
            if (!valid)
                continue;
            EXPECT_EQ(h->codecId, codec);
            EXPECT_EQ(h->frameType, frame);
            EXPECT_EQ(h->isKeyFrame(), frame == 1);
            const bool avcPacket = codec == flv::video::Avc && frame != flv::video::InfoFrame;
            EXPECT_EQ(h->headerSize, avcPacket ? 5 : 1);
            EXPECT_EQ(h->avcPacketType, avcPacket ? 1 : 0);
            EXPECT_EQ(h->compositionTimeMs, avcPacket ? -2 : 0);
        }
    }
}

TEST(FlvTagHeader, VideoTooShortOrBadAvcPacket)
{
    const struct {
        const char *name;
        QByteArray body;
        bool valid;
    } rows[] = {
        {"empty", {}, false},
        {"flv1 one byte", hex("22"), true},
        {"avc without packet type", hex("17"), false},
        {"avc four bytes", hex("17 00 0000"), false},
        {"avc sequence header", hex("17 00 000000"), true},
        {"avc end of sequence", hex("27 02 000000"), true},
        {"avc packet type 3", hex("17 03 000000"), false},
        {"avc info frame", hex("57"), true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(flv::readVideoTagHeader(row.body).has_value(), row.valid);
    }
}

TEST(FlvTagHeader, AudioEverySoundFormatsBits)
{
    for (int byte = 0; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        const QByteArray body = QByteArray(1, char(byte)) + hex("01 aa");
        const auto h = flv::readAudioTagHeader(body);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->soundFormat, byte >> 4);
        EXPECT_EQ(h->soundRate, (byte >> 2) & 3);
        EXPECT_EQ(h->sixteenBit, (byte & 2) != 0);
        EXPECT_EQ(h->stereo, (byte & 1) != 0);
        const bool aac = (byte >> 4) == flv::audio::Aac;
        EXPECT_EQ(h->headerSize, aac ? 2 : 1);
        EXPECT_EQ(h->aacPacketType, aac ? 1 : 0);
    }
    // Nellymoser 11 kHz 16-bit mono, as our encoder sends it.
    EXPECT_EQ(flv::readAudioTagHeader(hex("66 00"))->soundFormat, flv::audio::Nellymoser);
    EXPECT_FALSE(flv::readAudioTagHeader({}));
    EXPECT_FALSE(flv::readAudioTagHeader(hex("af")));    // AAC without its packet type
    EXPECT_FALSE(flv::readAudioTagHeader(hex("af 02"))); // no such AAC packet
    EXPECT_EQ(flv::readAudioTagHeader(hex("af 00"))->aacPacketType, 0);
}
