// A student receiving N remote FLV1 streams through roomsim against ffmpeg playing the same
// streams, at the same time: N ffmpeg publishers push 192 x 144 FLV1 at 25 fps with
// Nellymoser (room-file streams, announced as participants' cameras); the client's room (its
// controllers on bare parts, the tiles and video views skinned, the window shown) plays them
// over RTMP through its decoders, sinks and tiles, and one ffmpeg process plays the same N
// names into `-f null`. Printed, on one line: the CPU each used over the measured span once
// every stream showed its first picture (and ours over as long in the room before any
// stream), the peak resident memory of each process (VmHWM), and the time from a stream's
// "notifyNewStreamInRoom" to its first picture (ours: shown in its tile, after the ~150 ms
// jitter buffer by design; ffmpeg: its first decoded picture, after it has opened and probed
// every input, one after the other), median and slowest. bench/streams_vs_ffmpeg.sh runs it
// for 1, 4 and 9 streams on an X display.
//   streams_bench N [seconds, default 10] [roomsim address, default 127.0.37.20]
#include "gateway/events/notifynewstreaminroom.h"
#include "gateway/gateways/streaminggateway.h"
#include "gateway/gateways/zymgateway.h"
#include "people/participantslistwindow.h"
#include "platform/device/keepawake.h"
#include "platform/media/mediaworker.h"
#include "platform/rtmp/peer/peerprocess.h" // tests/
#include "platform/time/timer.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "room/events/roomevent.h"
#include "room/roomui/roomparts.h" // tests/
#include "room/storage/appstoragemanager.h"
#include "shell/properties/tabletproperties.h"
#include "streaming/streamingcontroller.h"
#include "streaming/videobroadcastwindow.h"
#include "streaming/videoview.h"
#include "support/quietkeepawake.h" // tests/
#include "support/roomsimfixture.h" // tests/

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

using namespace vz;
using namespace vz::test;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Every stream shows its first picture within this, or the run fails.
constexpr int kFirstPicturesMs = 30000;

QString streamName(int i)
{
    return QStringLiteral("bench-%1").arg(i + 1);
}

// user + system CPU of this process in ms (every thread).
double ownCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// user + system CPU of a child in ms, from fields 14 and 15 of /proc/<pid>/stat.
double childCpuMs(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

// VmHWM of /proc/<pid or self>/status in kB.
long peakKb(const QString &pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression hwm(QStringLiteral(R"(VmHWM:\s+(\d+) kB)"));
    const QRegularExpressionMatch m = hwm.match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? m.captured(1).toLong() : -1;
}

struct Spread {
    qint64 median = -1;
    qint64 slowest = -1;
};
Spread spread(std::vector<qint64> ms)
{
    if (ms.empty())
        return {};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

QJsonObject roomFile(int count)
{
    QJsonArray streams;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Peer %1").arg(i + 1);
        streams.append(QJsonObject{
            {QStringLiteral("streamPublishedName"), streamName(i)},
            {QStringLiteral("streamUser"),
             QJsonObject{{QStringLiteral("clientId"), QStringLiteral("bench-peer-%1").arg(i + 1)},
                         {QStringLiteral("completeUserName"), name}}}});
    }
    return {{QStringLiteral("rooms"),
             QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("bench")},
                                    {QStringLiteral("eventKey"), QStringLiteral("bench")},
                                    {QStringLiteral("streams"), streams}}}}};
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::clamp(atoi(argv[1]), 1, 16) : 1;
    const int seconds = argc > 2 ? std::max(3, atoi(argv[2])) : 10;
    const QString host = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("127.0.37.20");

    KeepAwake::Instance().setBackend(std::make_unique<QuietKeepAwake>());
    ZymGateway::MAX_AMOUNT_OF_RECONNECTIONS = 1000;
    QTemporaryDir storage;
    AppStorageManager::Instance().setStorageDirectory(storage.path());
    AppStorageManager::Instance().setShowHelpPopupOnConnect(false);
    TabletProperties tablet;
    RoomContext::setCurrentDeviceProperties(&tablet);

    RoomsimFixture roomsim(host);
    roomsim.setRooms(roomFile(count));
    roomsim.setDurationSeconds(seconds + 120);
    if (!roomsim.start()) {
        std::fprintf(stderr, "roomsim: %s\n", qPrintable(roomsim.why()));
        return 1;
    }

    // The room in a QML engine, so its tiles and video views are made with their skins.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(VZ_QML_DIR));
    QQuickWindow window;
    window.resize(kWidth, kHeight);
    auto room = std::make_unique<RoomComponent>();
    QQmlEngine::setContextForObject(room.get(), engine.rootContext());
    room->setParentItem(window.contentItem());
    room->setSize(QSizeF(kWidth, kHeight));
    room->setScreenWidth(kWidth);
    room->setScreenHeight(kHeight);
    RoomParts parts;
    parts.build(room.get(), kWidth, kHeight);
    auto *list = new ParticipantsListWindow(room.get());
    list->setObjectName(QStringLiteral("participantsListWindow"));
    list->setSize(QSizeF(kWidth, kHeight));
    list->completeBare();
    room->completeBare();
    window.show();
    int entered = 0;
    room->addEventListener(RoomEvent::EVENT_SUCCESSENTERROOM, [&](Event &) { ++entered; });

    // The announcement of each stream, and its tile's first picture.
    std::map<QString, qint64> announced, ours;
    QObject context;
    StreamingGateway::Instance().addEventListener(
        NotifyNewStreamInRoom::EVENT_NOTIFYNEWSTREAMINROOM, &context, [&](Event &e) {
            auto *n = dynamic_cast<NotifyNewStreamInRoom *>(&e);
            if (!n)
                return;
            const QString name = n->Stream().StreamPublishedName;
            announced.emplace(name, Timer::now());
            // After the controller has made the tile (the same dispatch), before any picture.
            QMetaObject::invokeMethod(
                &context,
                [&, name] {
                    for (QQuickItem *t : room->streamingController()->visibleStreamingWindows()) {
                        auto *tile = qobject_cast<VideoBroadcastWindow *>(t);
                        auto *view = tile ? qobject_cast<VideoView *>(tile->videoView()) : nullptr;
                        if (!view ||
                            tile->objectName() != name + StreamingController::VIDEONAMESUFIX)
                            continue;
                        QObject::connect(view, &VideoView::pictureSizeChanged, &context,
                                         [&, name] { ours.emplace(name, Timer::now()); });
                    }
                },
                Qt::QueuedConnection);
        });

    QString link = roomsim.launchLinks().first();
    link.replace(QRegularExpression(QStringLiteral("displayName=[^&]*")),
                 QStringLiteral("displayName=Bench%20Student"));
    room->startRoomByURL(link, QStringLiteral("vantrelzym://"));
    if (!RoomsimFixture::waitFor([&] { return entered > 0; }, 10000)) {
        std::fprintf(stderr, "no entry: %s\n", qPrintable(roomsim.log()));
        return 1;
    }
    if (room->uiController()->notificationsPopup())
        room->uiController()->cleanPopup();

    // The room alone, before any stream: what the client spends without media.
    RoomsimFixture::waitFor([] { return false; }, 1000);
    const double idleBefore = ownCpuMs();
    RoomsimFixture::waitFor([] { return false; }, seconds * 1000);
    const double idleCpu = ownCpuMs() - idleBefore;

    const QString server = QStringLiteral("rtmp://%1:%2").arg(host).arg(roomsim.rtmpPort());
    // ffmpeg as the player: waits on the declared names, then decodes every stream's sound and
    // pictures into nothing; one showinfo per stream, after a select that passes only the first
    // picture, names the stream of each first picture.
    QStringList playArgs{"-hide_banner", "-nostdin", "-loglevel", "info"};
    for (int i = 0; i < count; ++i)
        playArgs << "-fflags"
                 << "nobuffer"
                 << "-flags"
                 << "low_delay"
                 << "-analyzeduration"
                 << "1500000"
                 << "-t" << QString::number(seconds + 60) << "-rtmp_app" << roomsim.roomPath()
                 << "-rtmp_playpath" << streamName(i) << "-rtmp_live"
                 << "live"
                 << "-i" << server;
    for (int i = 0; i < count; ++i)
        playArgs << "-map" << QStringLiteral("%1:v").arg(i) << "-map"
                 << QStringLiteral("%1:a?").arg(i) << "-vf"
                 << QStringLiteral("select='eq(n\\,0)',showinfo@%1").arg(streamName(i))
                 << "-fps_mode"
                 << "passthrough"
                 << "-f"
                 << "null"
                 << "-";
    rtmp::test::PeerProcess player;
    player.process().setProcessChannelMode(QProcess::SeparateChannels);
    std::map<QString, qint64> theirs;
    QByteArray playerLog;
    static const QRegularExpression firstPicture(QStringLiteral(R"(\[showinfo@(\S+) @ )"));
    QObject::connect(&player.process(), &QProcess::readyReadStandardError, [&] {
        playerLog += player.process().readAllStandardError();
        qsizetype end;
        while ((end = playerLog.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(playerLog.left(end));
            playerLog.remove(0, end + 1);
            const QRegularExpressionMatch m = firstPicture.match(line);
            if (m.hasMatch() && line.contains(QLatin1String(" n:")))
                theirs.emplace(m.captured(1), Timer::now());
            else if (!m.hasMatch())
                std::fprintf(stderr, "ffmpeg: %s\n", qPrintable(line));
        }
    });
    if (!player.start(QStringLiteral("ffmpeg"), playArgs)) {
        std::fprintf(stderr, "ffmpeg did not start\n");
        return 1;
    }
    // The player's play is waiting on the first name before the publishers start.
    RoomsimFixture::waitFor([&] { return !roomsim.journal(QStringLiteral("play")).isEmpty(); },
                            10000);

    std::vector<std::unique_ptr<rtmp::test::PeerProcess>> publishers;
    for (int i = 0; i < count; ++i) {
        auto p = std::make_unique<rtmp::test::PeerProcess>();
        p->start(QStringLiteral("ffmpeg"),
                 {"-nostdin",
                  "-v",
                  "error",
                  "-re",
                  "-f",
                  "lavfi",
                  "-i",
                  "testsrc=size=192x144:rate=25",
                  "-f",
                  "lavfi",
                  "-i",
                  QStringLiteral("sine=frequency=%1:sample_rate=11025").arg(220 + 40 * i),
                  "-t",
                  QString::number(seconds + 60),
                  "-c:v",
                  "flv",
                  "-g",
                  "25",
                  "-c:a",
                  "nellymoser",
                  "-ar",
                  "11025",
                  "-ac",
                  "1",
                  "-f",
                  "flv",
                  "-rtmp_app",
                  roomsim.roomPath(),
                  "-rtmp_playpath",
                  streamName(i),
                  server});
        publishers.push_back(std::move(p));
    }
    const auto stopAll = [&] {
        player.stop();
        for (auto &p : publishers)
            p->stop();
    };

    const bool allShown = RoomsimFixture::waitFor(
        [&] { return int(ours.size()) >= count && int(theirs.size()) >= count; }, kFirstPicturesMs);
    if (!allShown) {
        std::fprintf(stderr, "first pictures: ours %zu, ffmpeg %zu of %d\n", ours.size(),
                     theirs.size(), count);
        stopAll();
        return 1;
    }

    const double oursBefore = ownCpuMs();
    const double theirsBefore = childCpuMs(player.process().processId());
    RoomsimFixture::waitFor([] { return false; }, seconds * 1000);
    const double oursCpu = ownCpuMs() - oursBefore;
    const double theirsCpu = childCpuMs(player.process().processId()) - theirsBefore;
    const long oursPeak = peakKb(QStringLiteral("self"));
    const long theirsPeak = peakKb(QString::number(player.process().processId()));
    int picturesShown = 0;
    for (QQuickItem *t : room->streamingController()->visibleStreamingWindows()) {
        if (auto *tile = qobject_cast<VideoBroadcastWindow *>(t)) {
            if (auto *view = qobject_cast<VideoView *>(tile->videoView()))
                picturesShown += view->picturesShown();
        }
    }
    stopAll();

    std::vector<qint64> oursDelay, theirsDelay;
    for (const auto &[name, at] : announced) {
        if (auto it = ours.find(name); it != ours.end())
            oursDelay.push_back(it->second - at);
        if (auto it = theirs.find(name); it != theirs.end())
            theirsDelay.push_back(it->second - at);
    }
    const Spread o = spread(oursDelay);
    const Spread t = spread(theirsDelay);
    std::printf("streams=%d seconds=%d ours_idle_ms=%.0f ours_cpu_ms=%.0f ffmpeg_cpu_ms=%.0f "
                "cpu_ratio=%.2f "
                "ours_peak_kb=%ld ffmpeg_peak_kb=%ld peak_ratio=%.2f "
                "ours_first_ms=%lld/%lld ffmpeg_first_ms=%lld/%lld first_ratio=%.2f "
                "ours_pictures=%d\n",
                count, seconds, idleCpu, oursCpu, theirsCpu,
                theirsCpu > 0 ? oursCpu / theirsCpu : 0.0, oursPeak, theirsPeak,
                theirsPeak > 0 ? double(oursPeak) / theirsPeak : 0.0, (long long)o.median,
                (long long)o.slowest, (long long)t.median, (long long)t.slowest,
                t.median > 0 ? double(o.median) / t.median : 0.0, picturesShown);

    ZymGateway::Instance().stopTryingToReconnect(true);
    room.reset();
    media::MediaWorker::instance().drain();
    RoomContext::setCurrentDeviceProperties(nullptr);
    return 0;
}
