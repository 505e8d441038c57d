/*
 * Checks how the headers of FLV video and audio tags are read, on bytes written by hand, without
 * files or decoders. Each table row is parsed, and a row marked invalid must give no header at
 * all. For a valid row the fields are compared and then packed again, which must reproduce the
 * first byte of the body, so reading and writing are held to the same layout. A separate test
 * covers what only AVC has: the sequence header and a composition time that can be negative.
 */
#include "platform/media/flvtag.h"

#include <gtest/gtest.h>

using namespace vz::media;

namespace {

// Takes int so that values above 0x7f can stand in the braces, where a narrowing to char would not
// compile; the cast keeps the low eight bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// In rows with `valid` false the fields after it are fillers that the test does not compare.
struct VideoRow {
    const char *name;
    QByteArray body;
    bool valid;
    VideoFrameType type;
    VideoCodecId codec;
    int payloadOffset;
    bool keyframe;
};

// The first byte holds the frame type in its high four bits and the codec in the low four: 0x26 is
// type 2 (inter) with codec 6 (screen video 2).
TEST(FlvTag, VideoHeaders)
{
    // The payload starts after one byte for most codecs, after two for VP6 with its adjustment
    // byte, and after five for AVC with a packet type and three bytes of composition time. The row
    // above the limit is filled with 0x12, a valid first byte, so only its length can get it
    // rejected.
    const VideoRow rows[] = {
        {"FLV1 key", bytes({0x12, 0}), true, VideoFrameType::Key, VideoCodecId::SorensonH263, 1,
         true},
        {"FLV1 inter", bytes({0x22, 0}), true, VideoFrameType::Inter, VideoCodecId::SorensonH263, 1,
         false},
        {"FLV1 disposable", bytes({0x32, 0}), true, VideoFrameType::DisposableInter,
         VideoCodecId::SorensonH263, 1, false},
        {"generated key", bytes({0x42, 0}), true, VideoFrameType::GeneratedKey,
         VideoCodecId::SorensonH263, 1, true},
        {"screen video", bytes({0x13, 0}), true, VideoFrameType::Key, VideoCodecId::ScreenVideo, 1,
         true},
        {"VP6 with adjustment", bytes({0x14, 0x21, 0}), true, VideoFrameType::Key,
         VideoCodecId::Vp6, 2, true},
        {"VP6 alpha", bytes({0x25, 0x00, 0}), true, VideoFrameType::Inter, VideoCodecId::Vp6Alpha,
         2, false},
        {"screen video 2", bytes({0x26, 0}), true, VideoFrameType::Inter,
         VideoCodecId::ScreenVideo2, 1, false},
        {"AVC picture", bytes({0x17, 1, 0, 0, 0x28, 0}), true, VideoFrameType::Key,
         VideoCodecId::Avc, 5, true},
        {"command frame", bytes({0x52, 0}), true, VideoFrameType::Command,
         VideoCodecId::SorensonH263, 1, false},
        {"empty", QByteArray(), false, {}, {}, 0, false},
        {"codec id 1", bytes({0x11, 0}), false, {}, {}, 0, false},
        {"codec id 8", bytes({0x18, 0}), false, {}, {}, 0, false},
        {"frame type 0", bytes({0x02, 0}), false, {}, {}, 0, false},
        {"frame type 6", bytes({0x62, 0}), false, {}, {}, 0, false},
        {"AVC without its offset", bytes({0x17, 1, 0, 0}), false, {}, {}, 0, false},
        {"AVC packet type 3", bytes({0x17, 3, 0, 0, 0}), false, {}, {}, 0, false},
        {"VP6 without adjustment", bytes({0x14}), false, {}, {}, 0, false},
        {"above the limit", QByteArray(kMaxVideoTagBytes + 1, 0x12), false, {}, {}, 0, false},
    };
    for (const VideoRow &row : rows) {
        SCOPED_TRACE(row.name);
        const auto h = readVideoTagHeader(row.body);
        // ASSERT, because `h` is dereferenced below; a mismatch ends the test and leaves the later
        // rows unchecked.
        ASSERT_EQ(h.has_value(), row.valid);
        if (!row.valid)
            continue;
        EXPECT_EQ(h->frameType, row.type);
        EXPECT_EQ(h->codecId, row.codec);
        if (row.type != VideoFrameType::Command) {
            EXPECT_EQ(h->payloadOffset, row.payloadOffset);
        }
        EXPECT_EQ(h->isKeyframe(), row.keyframe);
        // The way back: type and codec packed together must give the byte that was read.
        EXPECT_EQ(videoTagByte(row.type, row.codec), uint8_t(row.body[0]));
    }
}

TEST(FlvTag, AvcSequenceHeaderAndSignedCompositionTime)
{
    const auto seq = readVideoTagHeader(bytes({0x17, 0, 0, 0, 0, 1}));
    ASSERT_TRUE(seq);
    EXPECT_TRUE(seq->isSequenceHeader());
    // The three bytes are a signed 24-bit number: 0xffffd8 is 16777176, less 16777216 gives -40.
    // Read as unsigned it would put the picture hours late.
    const auto late = readVideoTagHeader(bytes({0x27, 1, 0xff, 0xff, 0xd8, 0}));
    ASSERT_TRUE(late);
    EXPECT_FALSE(late->isSequenceHeader());
    EXPECT_EQ(late->compositionTime, -40);
    EXPECT_EQ(readVideoTagHeader(bytes({0x27, 1, 0x00, 0x01, 0x00, 0}))->compositionTime, 256);
}

// `rate` and `channels` are what the header's methods report, which for some formats is not what
// the bits of the byte say.
struct AudioRow {
    const char *name;
    QByteArray body;
    bool valid;
    SoundFormat format;
    int rate;
    int channels;
    bool sixteenBit;
    int payloadOffset;
};

// The first byte holds four bits of format, two of rate, one of sample size and one of stereo:
// 0x1b is format 1, rate index 2 (22050), 16-bit, stereo.
TEST(FlvTag, AudioHeaders)
{
    // Some formats fix their rate: 0x42 has rate index 0, which means 5512 for PCM, yet Nellymoser
    // 16 kHz reports 16000. AAC has a packet type byte, so its payload starts at 2.
    const AudioRow rows[] = {
        {"PCM platform 5.5 kHz 8-bit mono", bytes({0x00, 0}), true, SoundFormat::PcmPlatform, 5512,
         1, false, 1},
        {"ADPCM 22 kHz 16-bit stereo", bytes({0x1b, 0}), true, SoundFormat::Adpcm, 22050, 2, true,
         1},
        {"MP3 44 kHz stereo", bytes({0x2f, 0}), true, SoundFormat::Mp3, 44100, 2, true, 1},
        {"PCM little-endian 11 kHz", bytes({0x36, 0}), true, SoundFormat::PcmLittleEndian, 11025, 1,
         true, 1},
        {"Nellymoser 16 kHz", bytes({0x42, 0}), true, SoundFormat::Nellymoser16k, 16000, 1, true,
         1},
        {"Nellymoser 8 kHz", bytes({0x52, 0}), true, SoundFormat::Nellymoser8k, 8000, 1, true, 1},
        {"Nellymoser 11 kHz (ours)", bytes({0x66, 0}), true, SoundFormat::Nellymoser, 11025, 1,
         true, 1},
        {"G.711 A-law", bytes({0x72, 0}), true, SoundFormat::G711ALaw, 8000, 1, true, 1},
        {"G.711 mu-law", bytes({0x82, 0}), true, SoundFormat::G711MuLaw, 8000, 1, true, 1},
        {"AAC raw", bytes({0xaf, 1, 0}), true, SoundFormat::Aac, 44100, 2, true, 2},
        {"Speex (always 16 kHz mono)", bytes({0xb2, 0}), true, SoundFormat::Speex, 16000, 1, true,
         1},
        {"MP3 8 kHz", bytes({0xe2, 0}), true, SoundFormat::Mp38k, 8000, 1, true, 1},
        {"empty", QByteArray(), false, {}, 0, 0, false, 0},
        {"format 9", bytes({0x92, 0}), false, {}, 0, 0, false, 0},
        {"format 12", bytes({0xc2, 0}), false, {}, 0, 0, false, 0},
        {"format 15", bytes({0xf2, 0}), false, {}, 0, 0, false, 0},
        {"AAC without packet type", bytes({0xaf}), false, {}, 0, 0, false, 0},
        {"AAC packet type 2", bytes({0xaf, 2}), false, {}, 0, 0, false, 0},
        {"above the limit", QByteArray(kMaxAudioTagBytes + 1, 0x66), false, {}, 0, 0, false, 0},
    };
    for (const AudioRow &row : rows) {
        SCOPED_TRACE(row.name);
        const auto h = readAudioTagHeader(row.body);
        ASSERT_EQ(h.has_value(), row.valid);
        if (!row.valid)
            continue;
        EXPECT_EQ(h->format, row.format);
        EXPECT_EQ(h->sampleRate(), row.rate);
        EXPECT_EQ(h->channels(), row.channels);
        EXPECT_EQ(h->sixteenBit, row.sixteenBit);
        EXPECT_EQ(h->payloadOffset, row.payloadOffset);
        // Packs the raw `rateIndex`, not sampleRate(): for a format with a fixed rate the reported
        // value no longer tells which bits stood in the byte.
        EXPECT_EQ(audioTagByte(h->format, h->rateIndex, h->sixteenBit, h->stereo),
                  uint8_t(row.body[0]));
    }
}

} // namespace
