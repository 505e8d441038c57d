// The codecs in process: our encoders' tags read back by our decoders.
#include "mediatesthelpers.h"
#include "platform/media/audiodecoder.h"
#include "platform/media/audioencoder.h"
#include "platform/media/flvtag.h"
#include "platform/media/samplepath.h"
#include "platform/media/videocapture.h"
#include "platform/media/videodecoder.h"
#include "platform/media/videoencoder.h"

#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace vz::media;

namespace {

// Bytes per second: the tests below allow 2 * 12200 = 24400 bytes in two seconds and 122000 in
// ten.
constexpr int kCap = 12200;

// Gives 16-bit mono samples, two bytes apiece. The amplitude is a share of full scale and must
// stay within 0 to 1, or the value no longer fits int16_t. The buffer may start uninitialized
// because the loop writes every sample.
QByteArray sine(int rate, double frequency, double amplitude, int samples)
{
    QByteArray out(samples * 2, Qt::Uninitialized);
    auto *s = reinterpret_cast<int16_t *>(out.data());
    for (int i = 0; i < samples; ++i)
        s[i] = int16_t(
            std::lround(32767 * amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate)));
    return out;
}

TEST(MediaCodecs, TestPatternThroughFlv1KeepsSizeAndReadableFrameNumbers)
{
    auto encoder = makeFlv1Encoder({});
    ASSERT_TRUE(encoder);
    VideoDecoder decoder;
    int decoded = 0;
    for (int n = 0; n < 60; ++n) {
        const QVideoFrame picture =
            VideoCapture::scale(TestVideoCapture::drawFrame(n, {192, 144}), {192, 144});
        ASSERT_TRUE(picture.isValid());
        const auto tag = encoder->encode(picture, quint32(n * 40), n == 0);
        if (!tag)
            continue; // skipped to hold the cap

        // The low four bits of the first body byte name the codec, the high four the frame type:
        // 0x12 is a FLV1 keyframe, 0x22 an inter picture.
        EXPECT_EQ(uint8_t(tag->body[0]) & 0x0f, 2) << "codec id FLV1";
        EXPECT_EQ(tag->timestamp, quint32(n * 40));
        if (n == 0) {
            EXPECT_TRUE(tag->keyframe);
        }
        const auto out = decoder.decode(tag->body, tag->timestamp);
        ASSERT_TRUE(out) << n;
        EXPECT_EQ(out->size(), QSize(192, 144));
        // Tags count in milliseconds, QVideoFrame in microseconds: picture 3 is stamped 120 and
        // must start at 120000.
        EXPECT_EQ(out->startTime(), qint64(n) * 40000);
        // The number is read back from the decoded pixels, so this fails both when pictures are
        // mixed up and when compression ruins the picture.
        EXPECT_EQ(TestVideoCapture::readFrameNumber(*out), n);
        ++decoded;
    }
    // Up to five of the 60 pictures may be skipped for the cap.
    EXPECT_GE(decoded, 55);
}

TEST(MediaCodecs, Flv1StaysUnderTheCameraCapInEveryTwoSecondWindow)
{
    // Noise that changes every picture: the hardest input for the rate control.
    auto encoder = makeFlv1Encoder({});
    ASSERT_TRUE(encoder);
    // The fixed seed gives the same noise on every run, so the sizes can be compared between runs.
    QRandomGenerator random(7);
    std::vector<std::pair<quint32, int>> sent;
    int keyframes = 0;
    for (int n = 0; n < 250; ++n) {
        QImage image(192, 144, QImage::Format_RGB32);
        for (int y = 0; y < 144; y += 4)
            for (int x = 0; x < 192; x += 4)
                QPainter(&image).fillRect(x, y, 4, 4, QColor::fromRgb(random.generate()));
        // One picture every 40 ms, with a keyframe asked for at 0, 50, 100, 150 and 200, that is
        // every two seconds. The check at the end wants at least three of these five.
        const auto tag =
            encoder->encode(VideoCapture::scale(image, {192, 144}), quint32(n * 40), n % 50 == 0);
        if (tag) {
            sent.push_back({tag->timestamp, int(tag->body.size())});
            keyframes += tag->keyframe;
        }
    }
    // Pictures that would break the cap are skipped before they are encoded, judged by the
    // size of the last picture with 5 % kept free for growth: no tolerance above the cap.
    constexpr double kTolerance = 1.0;
    // It is enough to start a window at each sent tag, since any other two-second window holds no
    // more than the one starting at its first tag. The end is exclusive: a tag exactly 2000 ms
    // later belongs to the next window.
    for (size_t first = 0; first < sent.size(); ++first) {
        int window = 0;
        for (size_t i = first; i < sent.size() && sent[i].first < sent[first].first + 2000; ++i)
            window += sent[i].second;
        ASSERT_LE(window, 2 * kCap * kTolerance) << "window from " << sent[first].first << " ms";
    }
    EXPECT_GT(sent.size(), 10u) << "the noise is sent, sparsely";
    EXPECT_GE(keyframes, 3) << "the keyframes asked for still come";
}

TEST(MediaCodecs, Flv1OfTheTestCameraStaysUnderTheCapAndSkipsLittle)
{
    auto encoder = makeFlv1Encoder({});
    ASSERT_TRUE(encoder);
    int total = 0, sent = 0;
    for (int n = 0; n < 250; ++n) {
        const auto tag = encoder->encode(
            VideoCapture::scale(TestVideoCapture::drawFrame(n, {192, 144}), {192, 144}),
            quint32(n * 40), n % 50 == 0);
        if (tag)
            total += int(tag->body.size()), ++sent;
    }
    // The rate control aims at 90 % of the cap; at its start it overshoots and a few
    // pictures are skipped.
    EXPECT_GE(sent, 240);
    // 250 pictures of 40 ms make ten seconds, hence ten times the cap per second.
    EXPECT_LE(total, 10 * kCap);
}

TEST(MediaCodecs, ForcedKeyframeComesOutAsKeyframe)
{
    auto encoder = makeFlv1Encoder({});
    ASSERT_TRUE(encoder);
    const QVideoFrame picture =
        VideoCapture::scale(TestVideoCapture::drawFrame(1, {192, 144}), {192, 144});
    // Ten unforced pictures go first, and none may be skipped. The picture never changes, so its
    // content gives no reason for a keyframe and the one at 440 ms has to come from the flag.
    for (int n = 0; n < 10; ++n)
        ASSERT_TRUE(encoder->encode(picture, quint32(n * 40), false));
    const auto inter = encoder->encode(picture, 400, false);
    const auto key = encoder->encode(picture, 440, true);
    ASSERT_TRUE(inter && key);
    EXPECT_FALSE(inter->keyframe);
    EXPECT_EQ(uint8_t(inter->body[0]), 0x22);
    EXPECT_TRUE(key->keyframe);
    EXPECT_EQ(uint8_t(key->body[0]), 0x12);
}

TEST(MediaCodecs, Sine440ThroughNellymoserPeaksAt440)
{
    auto encoder = makeNellymoserEncoder();
    ASSERT_TRUE(encoder);
    EXPECT_EQ(encoder->sampleRate(), 11025);
    AudioDecoder decoder(44100);
    // One second of sound: 11025 samples in 22050 bytes.
    const QByteArray input = sine(11025, 440, 0.5, 11025);
    std::vector<EncodedTag> tags;
    // In uneven pieces, as a capture delivers them.
    for (qsizetype at = 0; at < input.size(); at += 734) {
        // The stamp is the time of the piece's first sample: at byte 734, 367 * 1000 / 11025 gives
        // 33 ms. A call can return several tags or none, so the results are gathered in one list.
        auto part = encoder->encode(input.mid(at, 734), quint32(at / 2 * 1000 / 11025));
        tags.insert(tags.end(), part.begin(), part.end());
    }
    ASSERT_GT(tags.size(), 30u);
    QByteArray output;
    quint32 last = 0;
    for (const EncodedTag &tag : tags) {
        EXPECT_EQ(uint8_t(tag.body[0]), 0x66) << "Nellymoser, 11 kHz, 16-bit, mono";
        EXPECT_GE(tag.timestamp, last);
        last = tag.timestamp;
        // One decoder takes the tags in order, so that what it keeps from one block is there for
        // the next.
        output += decoder.decode(tag.body);
    }
    EXPECT_LE(last, 1000u);
    ASSERT_GT(output.size(), 44100); // most of a second at 44.1 kHz
    // Past the codec's start-up.
    EXPECT_EQ(vz::test::strongestFrequency(output.mid(8820), 44100, 100, 3000, 10), 440);
}

// The level is the peak in percent of full scale: a sine of amplitude 0.8 reads 80, where a
// mean-square level would read about 57. Gain 50 leaves the samples as they are, so 25 halves them
// and 100 doubles them. applyGain works in place, which is why each case starts from its own copy
// of the tone.
TEST(MediaCodecs, LevelOfSilenceIsZeroAndGainIsLinear)
{
    QByteArray silence(2000, 0);
    EXPECT_EQ(SamplePath::level(silence), 0);
    SamplePath::applyGain(silence, 100);
    EXPECT_EQ(SamplePath::level(silence), 0);

    const QByteArray tone = sine(11025, 440, 0.8, 1000);
    EXPECT_EQ(SamplePath::level(tone), 80);
    QByteArray half = tone;
    SamplePath::applyGain(half, 25);
    EXPECT_EQ(SamplePath::level(half), 40);
    QByteArray same = tone;
    SamplePath::applyGain(same, 50);
    EXPECT_EQ(same, tone);
    // Doubling 0.8 gives 1.6 of full scale, so the samples must be held at the limit. Wrapping
    // round would flip the sign of the peaks.
    QByteArray loud = tone;
    SamplePath::applyGain(loud, 100);
    EXPECT_EQ(SamplePath::level(loud), 100) << "clipped at full scale";
    QByteArray off = tone;
    SamplePath::applyGain(off, 0);
    EXPECT_EQ(SamplePath::level(off), 0);
}

TEST(MediaCodecs, SamplePathResamplesCaptureToElevenKilohertzMono)
{
    SamplePath path(11025);
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Float);
    // One second of interleaved stereo. Both channels carry the same 1000 Hz tone, so mixing them
    // down cannot cancel it.
    std::vector<float> stereo(48000 * 2);
    for (int i = 0; i < 48000; ++i)
        stereo[size_t(2 * i)] = stereo[size_t(2 * i + 1)] =
            float(0.5 * std::sin(2 * std::numbers::pi * 1000 * i / 48000));
    const QByteArray out = path.convert(
        QByteArray(reinterpret_cast<const char *>(stereo.data()), qsizetype(stereo.size() * 4)),
        format);
    // Two bytes per sample. The 64 samples of slack, about 6 ms, leave room for what the resampler
    // holds back or adds at the edges.
    EXPECT_NEAR(out.size() / 2, 11025, 64);
    EXPECT_EQ(vz::test::strongestFrequency(out.mid(200), 11025, 200, 4000, 50), 1000);
    // A default QAudioFormat has no sample format, so the bytes cannot be interpreted and nothing
    // comes out, even on a path that has just converted a valid format.
    QAudioFormat unknown;
    EXPECT_TRUE(path.convert(QByteArray(100, 0), unknown).isEmpty());
}

// The limit holds for each side by itself: a picture exactly at it is decoded, and 16 more in
// width or in height is refused.
TEST(MediaCodecs, PicturesAboveTheSizeLimitAreDropped)
{
    struct Row {
        QSize size;
        bool shown;
    };
    const Row rows[] = {{{kMaxPictureSide, 16}, true},
                        {{kMaxPictureSide + 16, 16}, false},
                        {{16, kMaxPictureSide + 16}, false}};
    for (const Row &row : rows) {
        // Packs both sides into one number for the failure message, the height in the last five
        // digits.
        SCOPED_TRACE(row.size.width() * 100000 + row.size.height());
        VideoEncoderSettings settings;
        settings.width = row.size.width();
        settings.height = row.size.height();
        // The rates are set far above the default test's cap so that the encoder does not skip the
        // large pictures. The tag is asserted below, which leaves the decoder as the one that
        // drops them.
        settings.capBytesPerSecond = 10'000'000;
        settings.bytesPerSecond = 5'000'000;
        auto encoder = makeFlv1Encoder(settings);
        ASSERT_TRUE(encoder);
        QImage image(row.size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const auto tag = encoder->encode(VideoCapture::scale(image, row.size), 0, true);
        ASSERT_TRUE(tag);
        // A new decoder for each row, so no picture or state of the row before can influence the
        // result.
        VideoDecoder decoder;
        const auto picture = decoder.decode(tag->body, 0);
        EXPECT_EQ(picture.has_value(), row.shown);
        if (picture) {
            EXPECT_EQ(picture->size(), row.size);
        }
    }
}

TEST(MediaCodecs, DecodersDropWhatTheyCannotRead)
{
    VideoDecoder video;
    // The lengths are given because several bodies contain zero bytes, at which a plain C string
    // would end. The empty body has not even a header byte to read.
    const QByteArray broken[] = {
        QByteArray(),
        QByteArray(1, 0x12),
        QByteArray("\x12garbage garbage garbage", 24),
        QByteArray("\x27\x01\0\0\0\0\0\0\x01", 9), // AVC picture before its sequence header
        QByteArray("\x17\x00\0\0\0\x01\x02", 7),   // a sequence header that is no configuration
        QByteArray("\x52\x00", 2),                 // a command frame
    };
    for (const QByteArray &body : broken)
        EXPECT_FALSE(video.decode(body, 0));
    // The high four bits of the first byte are the sound format. 0xaf is AAC, and the 1 after it
    // marks raw data, which needs the configuration from an earlier header packet. 0x3e is 16-bit
    // mono PCM, so the four bytes after it are two samples.
    AudioDecoder audio(44100);
    EXPECT_TRUE(audio.decode(QByteArray()).isEmpty());
    EXPECT_TRUE(audio.decode(QByteArray("\xaf\x01\x01\x02", 4)).isEmpty())
        << "AAC before its header";
    EXPECT_TRUE(audio.decode(QByteArray("\x9f\x01\x01\x02", 4)).isEmpty()) << "format 9";
    // PCM has no structure to break: every byte is sound.
    EXPECT_FALSE(audio.decode(QByteArray("\x3e\x01\x02\x03\x04", 5)).isEmpty());
}

} // namespace
