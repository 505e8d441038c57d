// Our media path on recorded input, for the side-by-side run against ffmpeg
// (bench/media_vs_ffmpeg.sh):
//
//   media_bench decode FILE.flv STREAMS   decodes every tag of FILE as STREAMS independent
//                                         streams (own decoders each: pictures to QVideoFrames,
//                                         sound to the mixer's rate), as the media worker does
//   media_bench encode SECONDS            encodes SECONDS of the test camera and a 440 Hz sine
//                                         with the default profile (FLV1 192 x 144 at 25 fps,
//                                         Nellymoser 11025 Hz)
//
// Prints one line: "cpu_ms=<user+system CPU ms> units=<pictures or tags>".
#include "platform/media/audiodecoder.h"
#include "platform/media/audiomixer.h"
#include "platform/media/encoderprofile.h"
#include "platform/media/videocapture.h"
#include "platform/media/videodecoder.h"
#include "support/flvfile.h" // tests/: the FLV file reader of the tests

#include <QFile>
#include <QGuiApplication>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <vector>

using namespace vz::media;

namespace {

double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

int decode(const QString &path, int streams)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const std::vector<vz::test::FlvTag> tags = vz::test::readFlvFile(file.readAll());
    struct Stream {
        VideoDecoder video;
        AudioDecoder audio{AudioMixer::kRate};
    };
    std::vector<std::unique_ptr<Stream>> all;
    for (int i = 0; i < streams; ++i)
        all.push_back(std::make_unique<Stream>());
    const double start = cpuMs();
    long pictures = 0;
    // Interleaved, as the worker meets the streams' tags.
    for (const vz::test::FlvTag &tag : tags) {
        for (auto &s : all) {
            if (tag.type == 9)
                pictures += s->video.decode(tag.body, tag.timestamp).has_value();
            else if (tag.type == 8)
                s->audio.decode(tag.body);
        }
    }
    std::printf("cpu_ms=%.1f units=%ld\n", cpuMs() - start, pictures);
    return 0;
}

int encode(int seconds)
{
    const EncoderProfile *profile = findEncoderProfile(QString::fromLatin1(kDefaultEncoderProfile));
    auto video = profile->makeVideo({});
    auto audio = profile->makeAudio();
    if (!video || !audio)
        return 2;
    const double start = cpuMs();
    long tags = 0;
    const int perBlock = audio->sampleRate() / 25;
    QByteArray block(perBlock * 2, Qt::Uninitialized);
    long sample = 0;
    for (int n = 0; n < seconds * 25; ++n) {
        const QVideoFrame picture =
            VideoCapture::scale(TestVideoCapture::drawFrame(n, {192, 144}), {192, 144});
        tags += video->encode(picture, quint32(n * 40), n % 50 == 0).has_value();
        auto *s = reinterpret_cast<int16_t *>(block.data());
        for (int i = 0; i < perBlock; ++i, ++sample)
            s[i] = int16_t(16000 *
                           std::sin(2 * std::numbers::pi * 440 * sample / audio->sampleRate()));
        tags += long(audio->encode(block, quint32(n * 40)).size());
    }
    std::printf("cpu_ms=%.1f units=%ld\n", cpuMs() - start, tags);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("decode"))
        return decode(args[2], args[3].toInt());
    if (args.size() == 3 && args[1] == QLatin1String("encode"))
        return encode(args[2].toInt());
    std::fprintf(stderr, "usage: media_bench decode FILE.flv STREAMS | encode SECONDS\n");
    return 1;
}
