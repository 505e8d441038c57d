// Real third-party peers on 127.0.0.1: ffmpeg (ffprobe) and rtmpdump against
// our server side, ffprobe's RTMPT client against our RTMPT front, and our
// client against nginx with its RTMP module. Each peer is started here,
// bounded by timeouts and stopped here.
#include "../loopbackhelpers.h"
#include "peerprocess.h"
#include "platform/rtmp/rtmpconnection.h"
#include "platform/rtmp/rtmpserver.h"
#include "platform/rtmp/rtmptserver.h"

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::rtmp;
using namespace vz::rtmp::test;

namespace {

// Records what a peer client did against one of our servers: its connect,
// its calls; accepts the connect and ends the session once "play" arrives.
class Observer : public QObject {
public:
    std::optional<RtmpServerSession::ConnectRequest> request;
    std::vector<QString> calls;
    quint32 streams = 0;
    bool played = false;
    QString playName;

    void adopt(RtmpServerSession *s)
    {
        connect(s, &RtmpServerSession::connectRequested, this, [this, s](const auto &req) {
            request = req;
            s->accept();
        });
        connect(s, &RtmpServerSession::streamCreated, this, [this](quint32) { ++streams; });
        connect(s, &RtmpServerSession::callReceived, this, [this, s](const auto &call) {
            calls.push_back(call.name);
            if (call.name == QLatin1String("play")) {
                played = true;
                if (!call.args.empty())
                    playName = call.args[0].toString();
                s->close();
            } else if (call.transactionId != 0) {
                s->sendResult(call.transactionId, amf::Value::null());
            }
        });
    }
};

QString tool(const char *name)
{
    const QString path = PeerProcess::find(QString::fromLatin1(name));
    EXPECT_FALSE(path.isEmpty()) << name << " is not installed (scripts/setup installs it)";
    return path;
}

void expectConnectAndPlay(Observer &o, PeerProcess &peer, const QString &tcUrl)
{
    ASSERT_TRUE(waitFor([&] { return o.played || !peer.isRunning(); }, 15000))
        << peer.output().toStdString();
    ASSERT_TRUE(o.request.has_value()) << peer.output().toStdString();
    EXPECT_EQ(o.request->app, QStringLiteral("live"));
    EXPECT_EQ(o.request->tcUrl, tcUrl);
    // Past the connect: the peer read our _result and went on to its stream.
    EXPECT_GE(o.streams, 1u) << peer.output().toStdString();
    EXPECT_TRUE(o.played) << peer.output().toStdString();
    EXPECT_EQ(o.playName, QStringLiteral("stream"));
}

} // namespace

TEST(Peer, FfprobeConnectsToOurServer)
{
    const QString ffprobe = tool("ffprobe");
    ASSERT_FALSE(ffprobe.isEmpty());
    RtmpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    Observer o;
    QObject::connect(&server, &RtmpServer::newSession, &o, &Observer::adopt);
    const QString base = QStringLiteral("rtmp://127.0.0.1:%1/live").arg(server.port());
    PeerProcess peer;
    ASSERT_TRUE(peer.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("verbose"),
                                     QStringLiteral("-rw_timeout"), QStringLiteral("5000000"),
                                     base + QStringLiteral("/stream")}));
    expectConnectAndPlay(o, peer, base);
}

TEST(Peer, RtmpdumpConnectsToOurServer)
{
    const QString rtmpdump = tool("rtmpdump");
    ASSERT_FALSE(rtmpdump.isEmpty());
    RtmpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    Observer o;
    QObject::connect(&server, &RtmpServer::newSession, &o, &Observer::adopt);
    const QString base = QStringLiteral("rtmp://127.0.0.1:%1/live").arg(server.port());
    QTemporaryDir dir;
    PeerProcess peer;
    ASSERT_TRUE(
        peer.start(rtmpdump, {QStringLiteral("-r"), base + QStringLiteral("/stream"),
                              QStringLiteral("-o"), dir.filePath(QStringLiteral("out.flv")),
                              QStringLiteral("-m"), QStringLiteral("10"), QStringLiteral("-V")}));
    expectConnectAndPlay(o, peer, base);
}

TEST(Peer, FfprobeOverRtmptToOurFront)
{
    const QString ffprobe = tool("ffprobe");
    ASSERT_FALSE(ffprobe.isEmpty());
    RtmptServer front;
    ASSERT_TRUE(front.listen(QHostAddress::LocalHost, 0));
    Observer o;
    QObject::connect(&front, &RtmptServer::newSession, &o, &Observer::adopt);
    const QString base = QStringLiteral("rtmpt://127.0.0.1:%1/live").arg(front.port());
    PeerProcess peer;
    ASSERT_TRUE(peer.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("verbose"),
                                     QStringLiteral("-rw_timeout"), QStringLiteral("5000000"),
                                     base + QStringLiteral("/stream")}));
    expectConnectAndPlay(o, peer, base);
}

TEST(Peer, OurClientAgainstNginx)
{
    NginxRtmp nginx;
    const QString why = nginx.start(unusedPort());
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();

    RtmpConnection client;
    StatusLog log;
    log.attach(client);
    const amf::Value params =
        amf::Value::ecmaArray({{QStringLiteral("userSecurityToken"), amf::Value("token")},
                               {QStringLiteral("displayName"), amf::Value("Ana")},
                               {QStringLiteral("fromTablet"), amf::Value("false")},
                               {QStringLiteral("fromPhone"), amf::Value("true")}});
    client.connectTo(QStringLiteral("RTMP://127.0.0.1:%1/live").arg(nginx.port()), {params});
    ASSERT_TRUE(waitFor([&] { return log.count() > 0; }, 5000)) << nginx.errorLog().toStdString();
    ASSERT_EQ(log.code(), status::ConnectSuccess) << nginx.errorLog().toStdString();

    // A generic call with a result, then the stream API.
    std::vector<amf::Value> results;
    client.call(QStringLiteral("createStream"), [&](const amf::Value &v) { results.push_back(v); },
                {});
    std::vector<quint32> ids;
    client.createStream([&](quint32 id) { ids.push_back(id); });
    ASSERT_TRUE(waitFor([&] { return results.size() == 1 && ids.size() == 1; }, 5000))
        << nginx.errorLog().toStdString();
    EXPECT_TRUE(results[0].isNumeric());
    EXPECT_GE(ids[0], 1u);
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(log.count(), 1);

    client.close();
    nginx.stop();
}
