// Real players against build/bin/roomsim: ffprobe (over RTMP and RTMPT) and
// rtmpdump connect to the demo room's address as a user would type it, and
// the journal shows their connect, accepted in the demo room. Each player is
// bounded by its own timeouts and stopped here.
#include "support/roomsimfixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vz::test;

namespace {

using Entries = RoomsimFixture::Entries;

struct Player {
    const char *program;
    const char *scheme;
    QStringList args; // before (ffprobe) or after (rtmpdump: "-r") the address
};

// Runs the player to its end (bounded) and returns its output.
QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForStarted(5000))
        return QStringLiteral("did not start");
    // The room has no stream: the player gives up after its connect and play.
    if (!RoomsimFixture::waitFor([&] { return process.state() == QProcess::NotRunning; }, 20000)) {
        process.kill();
        process.waitForFinished(2000);
    }
    return QString::fromUtf8(process.readAll());
}

void expectPlayerInDemoRoom(const QString &host, const QString &program, const QString &scheme,
                            const std::function<QStringList(const QString &url)> &args)
{
    const QString path = QStandardPaths::findExecutable(program);
    ASSERT_FALSE(path.isEmpty()) << program.toStdString()
                                 << " is not installed (scripts/setup installs it)";
    RoomsimFixture roomsim(host);
    roomsim.setPorts(1935, 80, 0);
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    const QString url = QStringLiteral("%1://%2/%3").arg(scheme, host, roomsim.roomPath());
    const QString output = run(path, args(url));

    const Entries connects = roomsim.journal(QStringLiteral("connect"));
    ASSERT_EQ(connects.size(), 1) << output.toStdString();
    const QJsonObject &connect = connects[0];
    EXPECT_EQ(connect["transport"].toString(), scheme);
    // Players split the address into an application and a stream name.
    EXPECT_TRUE(roomsim.roomPath().startsWith(connect["app"].toString() + '/') ||
                roomsim.roomPath() == connect["app"].toString())
        << connect["app"].toString().toStdString();
    EXPECT_TRUE(connect["params"].isNull());
    const Entries accepts = roomsim.journal(QStringLiteral("accept"));
    ASSERT_EQ(accepts.size(), 1) << output.toStdString();
    EXPECT_EQ(accepts[0]["room"].toString(), roomsim.roomPath());
    // Past the connect: the player asked for its stream and was told there is none.
    const Entries plays = roomsim.journal(QStringLiteral("call"));
    bool played = false;
    for (const QJsonObject &c : plays)
        played = played || c["method"].toString() == "play";
    EXPECT_TRUE(played) << output.toStdString();
    EXPECT_EQ(roomsim.journal(QStringLiteral("status")).size(), 1) << output.toStdString();
}

} // namespace

TEST(RoomsimPeer, FfprobeConnectsToTheDemoRoom)
{
    expectPlayerInDemoRoom(QStringLiteral("127.0.0.120"), QStringLiteral("ffprobe"),
                           QStringLiteral("rtmp"), [](const QString &url) {
                               return QStringList{"-v", "verbose", "-rw_timeout", "5000000", url};
                           });
}

TEST(RoomsimPeer, FfprobeConnectsOverRtmpt)
{
    expectPlayerInDemoRoom(QStringLiteral("127.0.0.121"), QStringLiteral("ffprobe"),
                           QStringLiteral("rtmpt"), [](const QString &url) {
                               return QStringList{"-v", "verbose", "-rw_timeout", "5000000", url};
                           });
}

TEST(RoomsimPeer, RtmpdumpConnectsToTheDemoRoom)
{
    QTemporaryDir dir;
    expectPlayerInDemoRoom(QStringLiteral("127.0.0.122"), QStringLiteral("rtmpdump"),
                           QStringLiteral("rtmp"), [&](const QString &url) {
                               return QStringList{"-r", url,  "-o", dir.filePath("out.flv"),
                                                  "-m", "10", "-V"};
                           });
}
