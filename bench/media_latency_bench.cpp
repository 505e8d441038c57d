// The arrival of frame N through roomsim: one client publishes the test camera, our player
// and ffmpeg (decoding to raw pictures on a pipe) play the stream at once; for every frame
// number both read back, the delay from its capture to the tag's arrival at our stream, to
// its showing by our player (which waits ~150 ms for the sound clock by design) and to the
// picture ffmpeg hands out. bench/media_latency.sh runs it; it prints one line a measure.
//   media_latency_bench [seconds, default 10] [roomsim address, default 127.0.133.20]
#include "platform/media/mediapublisher.h"
#include "platform/media/streambinding.h"
#include "platform/media/streamplayback.h" // tests/
#include "platform/media/videocapture.h"
#include "platform/rtmp/netstream.h"
#include "platform/time/timer.h"
#include "support/roomsimparticipant.h" // tests/

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

using namespace vz;
using namespace vz::test;

namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 144;
constexpr qsizetype kPictureBytes = kWidth * kHeight * 3 / 2;
// Frames before this much of the run are left out (connecting, probing, the first keyframe).
constexpr qint64 kWarmUpMs = 2000;

QVideoFrame yuvPicture(const QByteArray &raw)
{
    QVideoFrame f(QVideoFrameFormat(QSize(kWidth, kHeight), QVideoFrameFormat::Format_YUV420P));
    if (!f.map(QVideoFrame::WriteOnly))
        return {};
    const auto *src = reinterpret_cast<const uchar *>(raw.constData());
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane == 0 ? kWidth : kWidth / 2;
        const int h = plane == 0 ? kHeight : kHeight / 2;
        for (int y = 0; y < h; ++y)
            memcpy(f.bits(plane) + y * f.bytesPerLine(plane), src + y * w, size_t(w));
        src += w * h;
    }
    f.unmap();
    return f;
}

// Median and 90th percentile of the delays (ms) after the warm-up.
void report(const char *name, const std::map<int, qint64> &arrivals,
            const std::map<int, qint64> &captures, qint64 warmUpEnd)
{
    std::vector<qint64> delays;
    for (const auto &[frame, at] : arrivals) {
        auto c = captures.find(frame);
        if (c != captures.end() && c->second >= warmUpEnd)
            delays.push_back(at - c->second);
    }
    if (delays.empty()) {
        std::printf("%s frames=0\n", name);
        return;
    }
    std::sort(delays.begin(), delays.end());
    std::printf("%s frames=%zu median_ms=%lld p90_ms=%lld\n", name, delays.size(),
                (long long)delays[delays.size() / 2], (long long)delays[delays.size() * 9 / 10]);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(3, atoi(argv[1])) : 10;
    RoomsimFixture roomsim(argc > 2 ? QString::fromLocal8Bit(argv[2])
                                    : QStringLiteral("127.0.133.20"));
    roomsim.setRooms(QJsonObject{
        {QStringLiteral("rooms"),
         QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("bench")},
                                {QStringLiteral("eventKey"), QStringLiteral("bench")}}}}});
    roomsim.setPorts(0, 0, 0);
    roomsim.setDurationSeconds(seconds + 60);
    if (!roomsim.start()) {
        std::fprintf(stderr, "roomsim: %s\n", qPrintable(roomsim.why()));
        return 1;
    }
    RoomsimParticipant ana(roomsim, false, QStringLiteral("Ana"));
    if (!RoomsimFixture::waitFor([&] { return ana.entered(); }, 10000)) {
        std::fprintf(stderr, "no entry\n");
        return 1;
    }

    std::map<int, qint64> captured, arrived, shown, ffmpegOut;
    media::TestVideoCapture camera;
    QObject::connect(&camera, &media::VideoCapture::pictureCaptured,
                     [&](const QVideoFrame &f, qint64 ms) {
                         captured.emplace(media::TestVideoCapture::readFrameNumber(f), ms);
                     });
    media::MediaPublisher publisher;
    publisher.attachCamera(&camera);
    rtmp::NetStream published(&ana.connection);
    media::PublishBinding binding(&published, &publisher);
    // Tags are stamped from the publisher's start, which the binding makes just before this.
    qint64 publishStart = -1;
    QObject::connect(&binding, &media::PublishBinding::publishingChanged, [&] {
        if (publishStart < 0)
            publishStart = Timer::now();
    });
    published.publish(ana.broadcastId);
    if (!RoomsimFixture::waitFor([&] { return binding.isPublishing(); }, 10000)) {
        std::fprintf(stderr, "no publish\n");
        return 1;
    }
    const qint64 start = Timer::now();

    // Our player on a plain connection of its own, as ffmpeg plays.
    rtmp::RtmpConnection ours;
    ours.connectTo(QStringLiteral("rtmp://%1:%2/%3")
                       .arg(roomsim.host())
                       .arg(roomsim.rtmpPort())
                       .arg(roomsim.roomPath()),
                   {});
    RoomsimFixture::waitFor([&] { return ours.isConnected(); }, 5000);
    StreamPlayback played(&ours, ana.broadcastId);
    // A tag's timestamp is its picture's capture time from the publish start (give or take
    // the millisecond between the start and its notice).
    QObject::connect(&played.stream, &rtmp::NetStream::videoReceived,
                     [&](quint32 ts, const QByteArray &) {
                         for (const auto &[frame, at] : captured) {
                             if (std::abs(at - publishStart - qint64(ts)) <= 1) {
                                 arrived.emplace(frame, Timer::now());
                                 break;
                             }
                         }
                     });
    QObject::connect(&played.player, &media::MediaPlayer::pictureShown, [&](const QVideoFrame &f) {
        shown.emplace(media::TestVideoCapture::readFrameNumber(f), Timer::now());
    });

    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-hide_banner",
                  "-nostdin",
                  "-loglevel",
                  "error",
                  "-fflags",
                  "nobuffer",
                  "-flags",
                  "low_delay",
                  "-probesize",
                  "32",
                  "-analyzeduration",
                  "0",
                  "-rtmp_app",
                  roomsim.roomPath(),
                  "-rtmp_playpath",
                  ana.broadcastId,
                  "-rtmp_live",
                  "live",
                  "-i",
                  QStringLiteral("rtmp://%1:%2").arg(roomsim.host()).arg(roomsim.rtmpPort()),
                  "-an",
                  "-f",
                  "rawvideo",
                  "-pix_fmt",
                  "yuv420p",
                  "pipe:1"});
    QByteArray pending;
    QObject::connect(&ffmpeg, &QProcess::readyReadStandardOutput, [&] {
        pending += ffmpeg.readAllStandardOutput();
        while (pending.size() >= kPictureBytes) {
            const int n =
                media::TestVideoCapture::readFrameNumber(yuvPicture(pending.left(kPictureBytes)));
            ffmpegOut.emplace(n, Timer::now());
            pending.remove(0, kPictureBytes);
        }
    });
    RoomsimFixture::waitFor([] { return false; }, seconds * 1000);
    ffmpeg.terminate();
    if (!ffmpeg.waitForFinished(2000)) {
        ffmpeg.kill();
        ffmpeg.waitForFinished(2000);
    }

    const qint64 warmUpEnd = start + kWarmUpMs;
    report("ours_tag_arrival", arrived, captured, warmUpEnd);
    report("ours_shown", shown, captured, warmUpEnd);
    report("ffmpeg_decoded", ffmpegOut, captured, warmUpEnd);
    std::fprintf(stderr, "%s", ffmpeg.readAllStandardError().constData());
    return 0;
}
