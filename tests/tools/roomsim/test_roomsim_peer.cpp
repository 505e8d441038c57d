// Real players against build/bin/roomsim: ffprobe (over RTMP and RTMPT) and
// rtmpdump connect to the demo room's address as a user would type it, and
// the journal shows their connect, accepted in the demo room; ffmpeg pushes a
// stream the room file declares, which ffprobe and rtmpdump play. Each player is
// bounded by its own timeouts and stopped here.
#include "support/flvfile.h"
#include "support/roomsimfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
    // A player that cannot start gives this text as its output, which then appears in the failure
    // messages of the caller.
    if (!process.waitForStarted(5000))
        return QStringLiteral("did not start");
    // The room has no stream: the player gives up after its connect and play.
    if (!RoomsimFixture::waitFor([&] { return process.state() == QProcess::NotRunning; }, 20000)) {
        process.kill();
        process.waitForFinished(2000);
    }
    return QString::fromUtf8(process.readAll());
}

// Runs one player against a demo room of its own and checks the journal afterwards. The caller
// supplies the arguments as a function of the address, since each player takes it in a different
// place. A fatal check here leaves only this helper, so callers should do nothing after it that
// relies on success.
void expectPlayerInDemoRoom(const QString &host, const QString &program, const QString &scheme,
                            const std::function<QStringList(const QString &url)> &args)
{
    // A player that is not installed fails the test; it is not skipped.
    const QString path = QStandardPaths::findExecutable(program);
    ASSERT_FALSE(path.isEmpty()) << program.toStdString()
                                 << " is not installed (scripts/setup installs it)";
    RoomsimFixture roomsim(host);
    // The address carries no port, so roomsim has to listen where the players look by default:
    // 1935 for rtmp and 80 for rtmpt.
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
    // A plain player sends none of the parameters that the gateway adds to its connect, and the
    // demo room still has to accept it.
    EXPECT_TRUE(connect["params"].isNull());
    const Entries accepts = roomsim.journal(QStringLiteral("accept"));
    ASSERT_EQ(accepts.size(), 1) << output.toStdString();
    EXPECT_EQ(accepts[0]["room"].toString(), roomsim.roomPath());
    // Past the connect: the player asked for its stream and was told there is none.
    const Entries plays = roomsim.journal(QStringLiteral("call"));
    // Players make other calls around the play, so the whole list is searched for it.
    bool played = false;
    for (const QJsonObject &c : plays)
        played = played || c["method"].toString() == "play";
    EXPECT_TRUE(played) << output.toStdString();
    // The single status is the answer to the play, that there is no such stream.
    EXPECT_EQ(roomsim.journal(QStringLiteral("status")).size(), 1) << output.toStdString();
}

} // namespace

TEST(RoomsimPeer, FfprobeConnectsToTheDemoRoom)
{
    expectPlayerInDemoRoom(QStringLiteral("127.0.0.120"), QStringLiteral("ffprobe"),
                           QStringLiteral("rtmp"), [](const QString &url) {
                               // The timeout is in microseconds, so this is five seconds, well
                               // below the 20 seconds after which run() kills the player.
                               return QStringList{"-v", "verbose", "-rw_timeout", "5000000", url};
                           });
}

TEST(RoomsimPeer, FfprobeConnectsOverRtmpt)
{
    expectPlayerInDemoRoom(QStringLiteral("127.0.0.121"), QStringLiteral("ffprobe"),
                           QStringLiteral("rtmpt"), [](const QString &url) {
                               // The same arguments as over rtmp: the scheme in the address alone
                               // selects the tunnel.
                               return QStringList{"-v", "verbose", "-rw_timeout", "5000000", url};
                           });
}

TEST(RoomsimPeer, RtmpdumpConnectsToTheDemoRoom)
{
    // The directory must exist while the player runs. It does, because the lambda that refers to
    // it is called before this test returns.
    QTemporaryDir dir;
    expectPlayerInDemoRoom(QStringLiteral("127.0.0.122"), QStringLiteral("rtmpdump"),
                           QStringLiteral("rtmp"), [&](const QString &url) {
                               // Here the timeout is in seconds: ten, again below the limit of
                               // run().
                               return QStringList{"-r", url,  "-o", dir.filePath("out.flv"),
                                                  "-m", "10", "-V"};
                           });
}

namespace {

// Runs a player to its end (bounded) while the publisher pushes; its output.
QString runWhile(const QString &program, const QStringList &args, int timeoutMs = 20000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForStarted(5000))
        return QStringLiteral("did not start");
    if (!RoomsimFixture::waitFor([&] { return process.state() == QProcess::NotRunning; },
                                 timeoutMs)) {
        process.terminate(); // a live recording ends here, its file complete
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
    return QString::fromUtf8(process.readAll());
}

} // namespace

// One publisher and two players on a room with a declared stream. The publisher runs in the
// background for the whole test, and the players follow one after the other.
TEST(RoomsimPeer, FfmpegPublishesADeclaredStreamThatFfprobeAndRtmpdumpPlay)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    const QString rtmpdump = QStandardPaths::findExecutable(QStringLiteral("rtmpdump"));
    ASSERT_FALSE(ffmpeg.isEmpty() || ffprobe.isEmpty() || rtmpdump.isEmpty())
        << "ffmpeg, ffprobe and rtmpdump are installed by scripts/setup";
    QTemporaryDir dir;
    const QString host = QStringLiteral("127.0.131.5");
    RoomsimFixture roomsim(host);
    // The published name "cam1" ties everything together: the publisher, both players and the
    // journal checks use the same one.
    const QJsonObject declared{{"streamPublishedName", "cam1"},
                               {"hasVideo", true},
                               {"hasAudio", true},
                               {"streamUser", QJsonObject{{"completeUserName", "Camera One"}}}};
    roomsim.setRooms(
        QJsonObject{{"rooms", QJsonArray{QJsonObject{{"name", "peer"},
                                                     {"eventKey", "peer"},
                                                     {"streams", QJsonArray{declared}}}}}});
    roomsim.setPorts(1935, 80, 0);
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    // The address holds only host and port. The room path has several parts, so each tool is given
    // the application and the stream name separately and does not have to split the address
    // itself.
    const QString server = QStringLiteral("rtmp://%1:1935").arg(host);

    QProcess publisher;
    publisher.setProcessChannelMode(QProcess::MergedChannels);
    // With -re ffmpeg sends at the stream's own speed. Without it the stream would be pushed in
    // one burst and could be over before a player connects.
    publisher.start(
        ffmpeg, QStringList{"-v", "error", "-re"} + testStreamArgs(30) +
                    QStringList{"-rtmp_app", roomsim.roomPath(), "-rtmp_playpath", "cam1", server});
    ASSERT_TRUE(publisher.waitForStarted(5000));
    // The players may start only once the stream is published, otherwise they could ask for it too
    // early and find nothing.
    ASSERT_TRUE(roomsim.waitForJournal(
        [](const Entries &j) {
            for (const QJsonObject &e : j)
                if (e["kind"] == "publish" && e["name"] == "cam1")
                    return true;
            return false;
        },
        10000))
        << QString::fromUtf8(publisher.readAll()).toStdString();

    // The output is parsed as JSON although error messages share the same channel; "-v error"
    // keeps ordinary log lines out of it. The timeout is ten seconds, given in microseconds.
    const QString probed = runWhile(
        ffprobe, {"-v", "error", "-rw_timeout", "10000000", "-rtmp_app", roomsim.roomPath(),
                  "-rtmp_playpath", "cam1", "-rtmp_live", "live", "-show_entries",
                  "stream=codec_name,width,height,sample_rate", "-of", "json", server});
    // Output that is not valid JSON gives an empty list, and the comparison below then fails and
    // prints the raw text.
    const QJsonArray streams =
        QJsonDocument::fromJson(probed.toUtf8()).object().value("streams").toArray();
    QStringList codecs;
    for (const QJsonValue &v : streams)
        codecs << v.toObject().value("codec_name").toString();
    // Sorted, because the order in which the two streams are reported does not matter.
    codecs.sort();
    EXPECT_EQ(codecs, (QStringList{"flv1", "nellymoser"})) << probed.toStdString();

    const QString dumped = dir.filePath(QStringLiteral("dump.flv"));
    // A live stream has no end for rtmpdump to wait for, so it records until runWhile() stops it
    // after five seconds.
    const QString dumpLog = runWhile(
        rtmpdump,
        {"-r", server, "-a", roomsim.roomPath(), "-y", "cam1", "-v", "-m", "10", "-o", dumped},
        5000);
    const auto tags = readFlvTags(dumped);
    int video = 0, audio = 0;
    for (const FlvTag &t : tags) {
        // In an FLV video tag the low four bits of the first byte give the codec, and 2 is the one
        // ffprobe calls flv1. A first byte of 0x22 counts, as 0x22 & 0x0F is 2.
        video += t.type == 9 && (quint8(t.body.at(0)) & 0x0F) == 2;
        // In an audio tag the format is in the high four bits, and 6 is Nellymoser: 0x62 >> 4 is
        // 6.
        audio += t.type == 8 && (quint8(t.body.at(0)) >> 4) == 6;
    }
    QString journal;
    for (const QJsonObject &e : roomsim.journal())
        journal += QString::fromUtf8(QJsonDocument(e).toJson(QJsonDocument::Compact)) + '\n';
    // The recording joins a running stream and is cut off by time, so the exact number of tags is
    // not fixed. Five of each show that media really flowed.
    EXPECT_GE(video, 5) << dumpLog.toStdString() << journal.toStdString();
    EXPECT_GE(audio, 5) << dumpLog.toStdString();

    publisher.kill();
    publisher.waitForFinished(2000);
    // Both players were journalled as plays of the pushed stream.
    int plays = 0;
    // One play comes from ffprobe and one from rtmpdump, so at least two must name the stream.
    for (const QJsonObject &e : roomsim.journal(QStringLiteral("play")))
        plays += e["name"] == "cam1";
    EXPECT_GE(plays, 2) << roomsim.log().toStdString();
}
