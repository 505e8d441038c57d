// Our decoders fed the tag bodies of FLV files that ffmpeg writes: the codecs another
// client or a media server sends, read the way the stream layer hands them over.
#include "mediatesthelpers.h"
#include "platform/media/audiodecoder.h"
#include "platform/media/flvtag.h"
#include "platform/media/videodecoder.h"
#include "support/flvfile.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vz::media;
using vz::test::FlvTag;

namespace {

// The tests read the decoder's output as int16 mono at this rate, so one second is 44100 samples
// or 88200 bytes. The sample counts and byte offsets below derive from it.
constexpr int kOutRate = 44100;

// Each test makes its own FLV files with make() and feeds the tags to the static decode helpers,
// which return plain counts and samples to compare. googletest builds a new fixture for each test,
// so the directory and the file counter start afresh.
class FlvFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so make() can rely on ffmpeg
        // being there.
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed";
        ASSERT_TRUE(dir.isValid());
    }

    // Runs ffmpeg with `arguments` (input options first) into an FLV file; its tags.
    std::vector<FlvTag> make(const QStringList &arguments)
    {
        // The counter gives each call within a test a new name (out1.flv, out2.flv). ffmpeg would
        // refuse to write over an existing file here, since -nostdin leaves it nobody to ask.
        const QString path = dir.filePath(QStringLiteral("out%1.flv").arg(++count));
        QProcess ffmpeg;
        // ffmpeg reports errors on stderr; merging the channels brings them into the readAll() of
        // the failure message.
        ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                                 QStringLiteral("-loglevel"), QStringLiteral("error")} +
                         arguments +
                         QStringList{QStringLiteral("-f"), QStringLiteral("flv"), path});
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. After a failure
        // the function goes on and returns the tags it can read, possibly none.
        EXPECT_TRUE(ffmpeg.waitForFinished(60000));
        EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAll().toStdString();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return vz::test::readFlvFile(file.readAll());
    }

    // Cuts at every single space and knows no quoting: an argument cannot contain a space, and two
    // spaces in a row would pass ffmpeg an empty argument.
    static QStringList split(const char *text)
    {
        return QString::fromLatin1(text).split(QLatin1Char(' '));
    }

    // `tags` counts only tags that should carry a picture, so it can be compared with `decoded`;
    // `size` is that of the last decoded picture.
    struct Pictures {
        int tags = 0;
        int decoded = 0;
        QSize size;
        int firstCodec = -1;
        bool sawSequenceHeader = false;
    };
    // One decoder takes all the video tags in file order, because inter pictures build on the ones
    // before them.
    static Pictures decodePictures(const std::vector<FlvTag> &tags)
    {
        Pictures p;
        VideoDecoder decoder;
        for (const FlvTag &tag : tags) {
            if (tag.type != 9)
                continue;
            const auto header = readVideoTagHeader(tag.body);
            EXPECT_TRUE(header);
            if (!header)
                continue;
            if (p.firstCodec < 0)
                p.firstCodec = int(header->codecId);
            if (header->avcPacketType == 2)
                continue; // end of sequence
            // The decoder needs the sequence header before the first AVC picture, but no picture
            // comes of it; counting it would make `tags` one too many.
            if (header->isSequenceHeader()) {
                p.sawSequenceHeader = true;
                decoder.decode(tag.body, tag.timestamp);
                continue;
            }
            ++p.tags;
            // No frame is not an error here: a decoder that reorders pictures returns them some
            // tags later. The callers decide how many may be missing.
            if (const auto frame = decoder.decode(tag.body, tag.timestamp)) {
                ++p.decoded;
                p.size = frame->size();
            }
        }
        return p;
    }

    struct Sound {
        int format = -1;
        QByteArray samples;
    };
    // Joins the samples of all audio tags, configuration tags included, since the decoder needs
    // those too. `format` is taken from the first readable header.
    static Sound decodeSound(const std::vector<FlvTag> &tags)
    {
        Sound s;
        AudioDecoder decoder(kOutRate);
        for (const FlvTag &tag : tags) {
            if (tag.type != 8)
                continue;
            const auto header = readAudioTagHeader(tag.body);
            EXPECT_TRUE(header);
            if (header && s.format < 0)
                s.format = int(header->format);
            s.samples += decoder.decode(tag.body);
        }
        return s;
    }

    QTemporaryDir dir;
    int count = 0;
};

TEST_F(FlvFiles, Flv1AndNellymoserAsTheClientPublishes)
{
    const auto tags = make(
        split("-f lavfi -i testsrc=size=192x144:rate=25 -f lavfi -i sine=f=440:sample_rate=11025 "
              "-t 2 -c:v flv -b:v 90k -c:a nellymoser -ar 11025 -ac 1"));
    const Pictures p = decodePictures(tags);
    EXPECT_EQ(p.firstCodec, 2);
    // 2 s at 25 pictures a second; without reordering each tag gives its picture at once.
    EXPECT_EQ(p.tags, 50);
    EXPECT_EQ(p.decoded, 50);
    EXPECT_EQ(p.size, QSize(192, 144));
    const Sound s = decodeSound(tags);
    EXPECT_EQ(s.format, 6);
    // 2 s are 88200 samples; the tolerance of 4410 is 100 ms.
    EXPECT_NEAR(s.samples.size() / 2, 2 * kOutRate, kOutRate / 10);
    // The offset is in bytes: 22050 bytes are 11025 samples, so the first quarter of a second,
    // where a codec may still be settling, is left out. The search runs 100, 110, 120 and so on,
    // and so meets 440 exactly.
    EXPECT_EQ(vz::test::strongestFrequency(s.samples.mid(kOutRate / 2), kOutRate, 100, 3000, 10),
              440);
}

// -bf 2 asks for B-pictures, so the order of decoding differs from the order of showing, and the
// decoder has to hold pictures back.
TEST_F(FlvFiles, AvcWithReorderedPicturesAndAac)
{
    const auto tags = make(split(
        "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=f=440:sample_rate=44100 "
        "-t 2 -c:v libx264 -preset ultrafast -bf 2 -g 25 -pix_fmt yuv420p -c:a aac -b:a 64k"));
    const Pictures p = decodePictures(tags);
    EXPECT_EQ(p.firstCodec, 7);
    EXPECT_TRUE(p.sawSequenceHeader);
    EXPECT_EQ(p.tags, 50);
    // The decoder holds back the reordered pictures at the end.
    EXPECT_GE(p.decoded, 45);
    EXPECT_EQ(p.size, QSize(320, 240));
    const Sound s = decodeSound(tags);
    EXPECT_EQ(s.format, 10);
    // At least 1.5 s of the 2 s, 66150 samples.
    EXPECT_GT(s.samples.size() / 2, kOutRate * 3 / 2);
    EXPECT_EQ(vz::test::strongestFrequency(s.samples.mid(kOutRate / 2), kOutRate, 100, 3000, 10),
              440);
}

// 5 pictures a second for 2 s make 10 tags. With -g 5 a keyframe comes every fifth picture, so the
// pictures between them test decoding against earlier ones.
TEST_F(FlvFiles, ScreenVideoOneAndTwoAtDesktopSize)
{
    struct Row {
        const char *name;
        const char *arguments;
        int codec;
    };
    const Row rows[] = {
        {"flashsv2 800 x 600", "-f lavfi -i testsrc=size=800x600:rate=5 -t 2 -c:v flashsv2 -g 5",
         6},
        {"flashsv 320 x 240", "-f lavfi -i testsrc=size=320x240:rate=5 -t 2 -c:v flashsv -g 5", 3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Pictures p = decodePictures(make(split(row.arguments)));
        EXPECT_EQ(p.firstCodec, row.codec);
        EXPECT_EQ(p.tags, 10);
        EXPECT_EQ(p.decoded, 10);
        EXPECT_EQ(p.size, row.codec == 6 ? QSize(800, 600) : QSize(320, 240));
    }
}

// Whatever rate and channel count a row encodes, the decoder has to deliver kOutRate mono; a
// missed conversion would shift the 440 Hz tone. The three Nellymoser formats come from one
// encoder and differ by sample rate alone.
TEST_F(FlvFiles, EverySoundFormatGivesItsTone)
{
    struct Row {
        const char *name;
        const char *arguments;
        int format;
    };
    const Row rows[] = {
        {"Speex 16 kHz", "-c:a libspeex -ar 16000 -ac 1", 11},
        {"Nellymoser 8 kHz", "-c:a nellymoser -ar 8000 -ac 1", 5},
        {"Nellymoser 16 kHz", "-c:a nellymoser -ar 16000 -ac 1", 4},
        {"Nellymoser 22 kHz", "-c:a nellymoser -ar 22050 -ac 1", 6},
        {"ADPCM 22 kHz", "-c:a adpcm_swf -ar 22050 -ac 1", 1},
        {"MP3 44 kHz stereo", "-c:a libmp3lame -ar 44100 -ac 2", 2},
        {"PCM 16-bit", "-c:a pcm_s16le -ar 11025 -ac 1", 3},
        {"PCM 8-bit", "-c:a pcm_u8 -ar 22050 -ac 1", 0},
        {"G.711 A-law", "-c:a pcm_alaw -ar 8000 -ac 1", 7},
        {"G.711 mu-law", "-c:a pcm_mulaw -ar 8000 -ac 1", 8},
        {"AAC stereo", "-c:a aac -ar 44100 -ac 2", 10},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Sound s = decodeSound(
            make(split("-f lavfi -i sine=f=440:sample_rate=44100 -t 1.5") + split(row.arguments)));
        EXPECT_EQ(s.format, row.format);
        EXPECT_GT(s.samples.size() / 2, kOutRate) << "most of the 1.5 s";
        // Half a second, a quarter of a second in (offsets in bytes).
        EXPECT_EQ(vz::test::strongestFrequency(s.samples.mid(kOutRate / 2, kOutRate), kOutRate, 100,
                                               3000, 10),
                  440);
    }
}

// The same two decoders see the damaged second and then the intact one, so state spoilt by the
// damage would show in the second half. -g 25 at 25 pictures a second puts a keyframe at 1000 ms,
// and -bf 0 keeps pictures from being held back.
TEST_F(FlvFiles, DamagedTagsAreDroppedAndTheNextKeyframeRecovers)
{
    const auto tags =
        make(split("-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=f=440 "
                   "-t 2 -c:v libx264 -preset ultrafast -bf 0 -g 25 -pix_fmt yuv420p -c:a aac"));
    VideoDecoder video;
    AudioDecoder audio(kOutRate);
    // The first second damaged: tags cut short or with flipped bytes in their middle.
    for (const FlvTag &tag : tags) {
        if (tag.timestamp >= 1000)
            break;
        QByteArray body = tag.body;
        // Pictures are 40 ms apart, so damage alternates: the tag at 80 ms (80 / 40 = 2, even) is
        // cut in half, the one at 40 ms gets eight bytes flipped from its middle on. More than 16
        // bytes guarantees that those eight lie inside the body.
        if (body.size() > 8 && (tag.timestamp / 40) % 2 == 0)
            body.truncate(body.size() / 2);
        else if (body.size() > 16)
            for (qsizetype i = body.size() / 2; i < body.size() / 2 + 8; ++i)
                body[i] = char(body[i] ^ 0x5a);
        // The configurations stay intact: without them nothing could recover.
        const bool configuration =
            (tag.type == 9 && readVideoTagHeader(tag.body)->isSequenceHeader()) ||
            (tag.type == 8 && readAudioTagHeader(tag.body)->isSequenceHeader());
        const QByteArray &input = configuration ? tag.body : body;
        // The results are ignored: damaged input may give a picture or none, but must not break
        // the decoder.
        if (tag.type == 9)
            video.decode(input, tag.timestamp);
        else if (tag.type == 8)
            audio.decode(input);
    }
    // From the keyframe at 1 s on, intact tags decode as before.
    int pictures = 0, pictureTags = 0;
    QByteArray sound;
    for (const FlvTag &tag : tags) {
        if (tag.timestamp < 1000)
            continue;
        if (tag.type == 9) {
            ++pictureTags;
            if (const auto frame = video.decode(tag.body, tag.timestamp)) {
                ++pictures;
                EXPECT_EQ(frame->size(), QSize(320, 240));
            }
        } else if (tag.type == 8) {
            sound += audio.decode(tag.body);
        }
    }
    // `pictureTags` counts every video tag, including an end-of-sequence tag that holds no
    // picture; hence the one that may be missing. The next check keeps this one from passing on an
    // empty list.
    EXPECT_GE(pictures, pictureTags - 1);
    EXPECT_GT(pictureTags, 20);
    EXPECT_GT(sound.size() / 2, kOutRate / 2);
}

} // namespace
