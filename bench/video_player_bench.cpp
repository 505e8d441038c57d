// One shared-video stream from an HTTP address, as the player plays it: the download into the
// temporary file, libavformat on the reader thread, decoding on the media worker and the
// pictures into a video sink, in real time.
//
//   video_player_bench play URL SECONDS   plays from the start for SECONDS (or to the end)
//   video_player_bench seek URL SECONDS   waits for the whole file, then seeks to SECONDS and
//                                         times the first picture after the seek
//
// Prints one line: "cpu_ms=<user+system> peak_kb=<peak resident> pictures=<n>" (play) or
// "seek_ms=<to the first picture> cpu_ms=... peak_kb=..." (seek).
#include "platform/media/httpprogressivestream.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QVideoFrame>
#include <QVideoSink>

#include <sys/resource.h>

#include <cstdio>

namespace {

struct Usage {
    double cpuMs;
    long peakKb;
};

Usage usage()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const double ms = (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
                      (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
    return {ms, u.ru_maxrss};
}

bool spin(const std::function<bool()> &done, qint64 timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[1] != u"play" && args[1] != u"seek")) {
        std::fprintf(stderr, "usage: video_player_bench play|seek URL SECONDS\n");
        return 2;
    }
    const bool seekMode = args[1] == u"seek";
    const double seconds = args[3].toDouble();
    vz::media::HttpProgressiveStream stream;
    QVideoSink sink;
    int pictures = 0;
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, [&] { ++pictures; });
    bool ended = false;
    bool failed = false;
    QObject::connect(&stream, &vz::media::ProgressiveStream::statusReported,
                     [&](vz::media::ProgressiveStream::Status s) {
                         using S = vz::media::ProgressiveStream::Status;
                         ended |= s == S::Stopped;
                         failed |= s == S::Failed || s == S::NotFound;
                     });
    stream.setVideoSink(&sink);
    stream.setVolume(0);
    stream.play(QUrl(args[2]));
    if (!seekMode) {
        QElapsedTimer t;
        t.start();
        spin([&] { return ended || failed || t.elapsed() >= qint64(seconds * 1000); },
             qint64(seconds * 1000) + 10000);
        const Usage u = usage();
        std::printf("cpu_ms=%.1f peak_kb=%ld pictures=%d%s\n", u.cpuMs, u.peakKb, pictures,
                    failed ? " failed" : "");
        stream.close();
        return failed ? 1 : 0;
    }
    stream.pause();
    if (!spin(
            [&] { return stream.bytesTotal() > 0 && stream.bytesLoaded() >= stream.bytesTotal(); },
            60000) ||
        !spin([&] { return pictures > 0 || failed; }, 200) || failed) {
        // The first picture may not come while paused; go on without it.
    }
    stream.resume();
    spin([&] { return pictures > 0; }, 5000);
    stream.pause();
    const int before = pictures;
    QElapsedTimer t;
    t.start();
    stream.seek(seconds);
    stream.resume();
    spin([&] { return pictures > before || failed; }, 10000);
    const qint64 ms = t.elapsed();
    const Usage u = usage();
    std::printf("seek_ms=%lld cpu_ms=%.1f peak_kb=%ld\n", static_cast<long long>(ms), u.cpuMs,
                u.peakKb);
    stream.close();
    return pictures > before ? 0 : 1;
}
