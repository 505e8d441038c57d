// The shared video player against nginx serving the files statically, the slow one with
// limit_rate: playback with the duration ffprobe reads, a seek past the downloaded part that
// waits and then lands, and a missing file asked for four times before the error event.
// nginx runs from a configuration in a temporary directory and is stopped by its process.
#include "../../platform/rtmp/peer/peerprocess.h"
#include "gateway/entities/userdto.h"
#include "httpplayertest.h"
#include "platform/media/httpprogressivestream.h"
#include "platform/ui/viewfactory.h"
#include "room/context/roomcontext.h"
#include "support/roomsimfixture.h"
#include "testmedia.h"
#include "whiteboard/video/videoplayercomponent.h"
#include "whiteboard/video/videoplayercontrols.h"
#include "whiteboard/video/videoresizeevents.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace {

using vz::RoomContext;
using vz::VideoPlayerComponent;
using vz::VideoPlayerControls;
using vz::test::RoomsimFixture;

// CTest runs each case in a process of its own, side by side: each case has an nginx on an
// address of its own.
QString caseHost()
{
    // current_test_info() is null outside a running test, so the host can be asked for only from
    // within a case. Searching backwards from position 0 finds the text only at the very start,
    // which makes this a prefix test.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return name.rfind("AMissingFile", 0) == 0 ? QStringLiteral("127.0.19.6")
                                              : QStringLiteral("127.0.19.4");
}
// Fixed, so two servers on the same address would collide; the address per case prevents that.
constexpr quint16 kPort = 8080;
const QString kBoard = QStringLiteral("_whiteboard");

// Checks the same player against a server from outside the project. Each case has its own media,
// configuration directory and nginx process, and the access log in that directory is the evidence
// of what was requested. The user is a writer, which is enough to work the controls.
class VideoPeer : public vz::test::HttpPlayerTest {
protected:
    // The reason text serves both steps: makeTestMedia fills it on failure, and startNginx returns
    // it empty on success. The views are made last, when the server already answers.
    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(vz::test::makeTestMedia(media.path(), &why)) << why.toStdString();
        why = startNginx();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        RoomContext::resetForTesting();
        RoomContext::setCurrentUser(std::make_shared<vz::UserDTO>(
            QJsonObject{{QStringLiteral("clientId"), QStringLiteral("c-1")},
                        {QStringLiteral("isAllowedToWriteInWhiteboard"), true}}));
        RoomContext::setCurrentWhiteboardId(kBoard);
        makeViews(kBoard);
    }
    // The player is dropped while nginx still runs, so stopping the server cannot start a round of
    // retries.
    void TearDown() override
    {
        dropViews();
        nginx.stop();
        RoomContext::resetForTesting();
    }

    static QString host() { return caseHost(); }

    // Writes a configuration, starts nginx and waits until it accepts connections. Returns an
    // empty string on success, otherwise the reason, which SetUp prints.
    QString startNginx()
    {
        const QString program = vz::rtmp::test::PeerProcess::find(QStringLiteral("nginx"));
        if (program.isEmpty())
            return QStringLiteral("nginx not installed");
        const QString d = conf.path();
        // The temporary paths, the logs and the pid file all lie below this directory, so nginx
        // needs no system paths.
        QDir().mkpath(d + QStringLiteral("/tmp"));
        QFile file(d + QStringLiteral("/nginx.conf"));
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write nginx.conf");
        // Without daemon and master mode nginx stays the very process that was started, so
        // stopping it ends the server and isRunning() tells the truth. The exact "location =" wins
        // over the /media/ prefix, so the rate limit affects slow.flv alone. The first arg() fills
        // %1 and %2 together; the next two fill %3 with the port and %4 with the media directory.
        file.write(QStringLiteral("daemon off;\n"
                                  "master_process off;\n"
                                  "pid %1/nginx.pid;\n"
                                  "error_log %1/error.log info;\n"
                                  "events { worker_connections 64; }\n"
                                  "http {\n"
                                  "  access_log %1/access.log;\n"
                                  "  client_body_temp_path %1/tmp;\n"
                                  "  proxy_temp_path %1/tmp;\n"
                                  "  fastcgi_temp_path %1/tmp;\n"
                                  "  uwsgi_temp_path %1/tmp;\n"
                                  "  scgi_temp_path %1/tmp;\n"
                                  "  types { video/x-flv flv; video/mp4 mp4; audio/mpeg mp3; }\n"
                                  "  server {\n"
                                  "    listen %2:%3;\n"
                                  "    location = /media/slow.flv { alias %4/slow.flv; "
                                  "limit_rate 60k; }\n"
                                  "    location /media/ { alias %4/; }\n"
                                  "  }\n"
                                  "}\n")
                       .arg(d, host())
                       .arg(kPort)
                       .arg(media.path())
                       .toUtf8());
        // Closing flushes the text to disk. It has to come before the start, or nginx could read
        // an incomplete file.
        file.close();
        // The -e option names the error log for the time before the configuration is read, so
        // early messages also stay in this directory.
        if (!nginx.start(program, {QStringLiteral("-p"), d, QStringLiteral("-c"),
                                   d + QStringLiteral("/nginx.conf"), QStringLiteral("-e"),
                                   d + QStringLiteral("/error.log")}))
            return QStringLiteral("nginx did not start");
        const bool up = RoomsimFixture::waitFor(
            [&] {
                // Each try uses a new socket and waits up to 100 ms. The condition also holds when
                // nginx has exited, so a bad configuration ends the wait early instead of using
                // the full 5 s.
                QTcpSocket probe;
                probe.connectToHost(host(), kPort);
                return probe.waitForConnected(100) || !nginx.isRunning();
            },
            5000);
        // The wait succeeds for a dead process too, so only a process that still runs counts as
        // listening. Otherwise its output becomes part of the reason.
        return up && nginx.isRunning() ? QString()
                                       : QStringLiteral("nginx did not listen: ") +
                                             QString::fromLocal8Bit(nginx.output());
    }
    QString url(const QString &file) const
    {
        return QStringLiteral("http://") + host() + u':' + QString::number(kPort) +
               QStringLiteral("/media/") + file;
    }
    // Counts how often the text occurs in the whole log. A log that cannot be opened gives 0, so a
    // caller waiting for a number simply tries again.
    int accessLines(const QString &part) const
    {
        QFile f(conf.path() + QStringLiteral("/access.log"));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return int(QString::fromUtf8(f.readAll()).count(part));
    }

    QTemporaryDir media;
    QTemporaryDir conf;
    // Declared after the two directories and so destroyed before them: the process object is gone
    // before the files it serves and the logs it writes are deleted.
    vz::rtmp::test::PeerProcess nginx;
};

TEST_F(VideoPeer, PlaysWithItsDurationAndASeekPastTheDownloadWaitsThenLands)
{
    show(url(QStringLiteral("avc.flv")));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return player->duration() > 0; }, 15000));
    EXPECT_NEAR(player->duration(), vz::test::probeDuration(media.filePath("avc.flv")), 0.1);
    controls->togglePlayVideo();
    EXPECT_TRUE(RoomsimFixture::waitFor([&] { return player->stream()->time() > 1; }, 10000));
    // The generated file is 640 wide, and the width becomes known only with the first picture,
    // hence the wait.
    EXPECT_TRUE(RoomsimFixture::waitFor([&] { return player->VideoWidth() == 640; }, 10000));
    player->removeVideo();

    // New views for the second file, so the duration of the first cannot end the next wait too
    // early.
    makeViews(kBoard);
    show(url(QStringLiteral("slow.flv")));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return player->duration() > 0; }, 15000));
    const qint64 total = player->stream()->bytesTotal();
    ASSERT_GT(total, 0);
    // Near the end, where the rate limit keeps the download from arriving before the seek is made.
    const double target = player->duration() - 1.5;
    player->trackVideo(target);
    EXPECT_TRUE(player->isWaitingForBuffer());
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !player->isWaitingForBuffer(); }, 20000));
    // The seek may land only when the loaded share is larger than the target's share of the
    // duration, the same rule as against roomsim.
    EXPECT_GT(double(player->stream()->bytesLoaded()) / double(total), target / player->duration());
    EXPECT_NEAR(controls->currentTime(), target, 0.01);
    // Covers the second views: neither the throttling nor the long wait may count as a failed
    // load.
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(VideoPeer, AMissingFileIsAskedForFourTimes)
{
    show(url(QStringLiteral("missing.mp4")));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !errors.isEmpty(); }, 10000));
    EXPECT_EQ(errors, QStringList{kBoard});
    // nginx writes a log line when it finishes a request, which can be slightly after the player
    // has seen the answer. The count is therefore waited for, not read once.
    EXPECT_TRUE(RoomsimFixture::waitFor(
        [&] { return accessLines(QStringLiteral("/media/missing.mp4?from=mobile")) == 4; }, 10000));
}

} // namespace
