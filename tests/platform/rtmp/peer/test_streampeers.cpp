// Live streams between our client and nginx with its RTMP module: ffmpeg
// publishes, our client plays the tag bodies; our client publishes the tags of
// a file ffmpeg made, ffprobe reads the stream. Each peer on an address of its
// own, started, bounded and stopped here.
#include "../loopbackhelpers.h"
#include "peerprocess.h"
#include "platform/rtmp/flvtag.h"
#include "platform/rtmp/netstream.h"
#include "platform/rtmp/rtmpconnection.h"
#include "support/flvfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <set>

using namespace vz;
using namespace vz::rtmp;
using namespace vz::rtmp::test;
using vz::test::FlvTag;

namespace {

constexpr quint16 kPort = 1935;

// nginx on `host` and an FLV file of the test stream, or why not.
struct PeerSetup {
    NginxRtmp nginx;
    QTemporaryDir dir;
    std::vector<FlvTag> tags;
    QString why;

    explicit PeerSetup(const QString &host)
    {
        why = nginx.start(kPort, host);
        if (!why.isEmpty())
            return;
        // Long enough to be played as it is, without a loop (an FLV file
        // without an index cannot be rewound).
        why = vz::test::makeTestFlv(dir.filePath(QStringLiteral("test.flv")), 10);
        if (why.isEmpty())
            tags = vz::test::readFlvTags(dir.filePath(QStringLiteral("test.flv")));
        if (why.isEmpty() && tags.empty())
            why = QStringLiteral("the test file has no tags");
    }
    QString url() const { return QStringLiteral("rtmp://%1:%2/live").arg(nginx.host()).arg(kPort); }
};

bool connectTo(RtmpConnection &client, const QString &url)
{
    QString code;
    const ListenerId id = client.on<NetStatusEvent>(
        NetStatusEvent::EVENT_NETSTATUS, [&code](NetStatusEvent &e) { code = e.code(); });
    client.connectTo(url, {});
    const bool answered = waitFor([&] { return !code.isEmpty(); }, 5000);
    client.removeEventListener(id);
    return answered && code == status::ConnectSuccess;
}

} // namespace

TEST(StreamPeer, OurClientPlaysWhatFfmpegPublishesIntoNginx)
{
    PeerSetup s(QStringLiteral("127.0.131.3"));
    ASSERT_TRUE(s.why.isEmpty()) << s.why.toStdString();
    std::set<QByteArray> inFile;
    for (const FlvTag &t : s.tags)
        inFile.insert(t.body);

    PeerProcess ffmpeg;
    ASSERT_TRUE(
        ffmpeg.start(PeerProcess::find(QStringLiteral("ffmpeg")),
                     {"-v", "error", "-re", "-i", s.dir.filePath(QStringLiteral("test.flv")), "-c",
                      "copy", "-f", "flv", s.url() + QStringLiteral("/peer")}));
    RtmpConnection client;
    ASSERT_TRUE(connectTo(client, s.url())) << s.nginx.errorLog().toStdString();
    NetStream player(&client);
    QStringList codes;
    std::vector<QByteArray> audio, video;
    QObject::connect(&player, &NetStream::status, [&](const amf::Value &info) {
        codes << info.get(QStringLiteral("code")).toString();
    });
    QObject::connect(&player, &NetStream::audioReceived,
                     [&](quint32, const QByteArray &b) { audio.push_back(b); });
    QObject::connect(&player, &NetStream::videoReceived,
                     [&](quint32, const QByteArray &b) { video.push_back(b); });
    // ffmpeg may still be connecting: nginx answers a play of a name not yet
    // published and sends the stream once it comes.
    player.play(QStringLiteral("peer"));
    ASSERT_TRUE(waitFor([&] { return video.size() >= 30 && audio.size() >= 30; }, 15000))
        << ffmpeg.output().toStdString() << s.nginx.errorLog().toStdString();
    EXPECT_TRUE(codes.contains(QStringLiteral("NetStream.Play.Start")))
        << codes.join(' ').toStdString();
    int keyFrames = 0;
    for (const QByteArray &b : video) {
        EXPECT_EQ(quint8(b.at(0)) & 0x0F, 2); // FLV1
        keyFrames += (quint8(b.at(0)) >> 4) == 1;
        EXPECT_TRUE(inFile.count(b)) << "a video body not in the published file";
    }
    EXPECT_GE(keyFrames, 1);
    for (const QByteArray &b : audio) {
        EXPECT_EQ(quint8(b.at(0)) >> 4, 6); // Nellymoser
        EXPECT_TRUE(inFile.count(b)) << "an audio body not in the published file";
    }
    player.close();
    client.close();
    ffmpeg.stop();
    s.nginx.stop();
}

TEST(StreamPeer, FfprobeReadsWhatOurClientPublishesIntoNginx)
{
    PeerSetup s(QStringLiteral("127.0.131.4"));
    ASSERT_TRUE(s.why.isEmpty()) << s.why.toStdString();
    RtmpConnection client;
    ASSERT_TRUE(connectTo(client, s.url())) << s.nginx.errorLog().toStdString();
    NetStream publisher(&client);
    QStringList codes;
    QObject::connect(&publisher, &NetStream::status, [&](const amf::Value &info) {
        codes << info.get(QStringLiteral("code")).toString();
    });
    publisher.publish(QStringLiteral("ours"));
    ASSERT_TRUE(waitFor([&] { return codes.contains("NetStream.Publish.Start"); }, 5000))
        << codes.join(' ').toStdString() << s.nginx.errorLog().toStdString();
    publisher.sendMetaData({{QStringLiteral("width"), 192},
                            {QStringLiteral("height"), 144},
                            {QStringLiteral("framerate"), 25},
                            {QStringLiteral("videocodecid"), 2},
                            {QStringLiteral("audiocodecid"), 6},
                            {QStringLiteral("audiosamplerate"), 11025},
                            {QStringLiteral("stereo"), false}});

    PeerProcess ffprobe;
    ASSERT_TRUE(ffprobe.start(PeerProcess::find(QStringLiteral("ffprobe")),
                              {"-v", "error", "-rw_timeout", "10000000", "-show_entries",
                               "stream=codec_name,width,height,sample_rate,channels", "-of", "json",
                               s.url() + QStringLiteral("/ours")}));
    // The file's tags in real time, looped, until ffprobe has seen enough.
    QElapsedTimer clock;
    clock.start();
    quint32 offset = 0;
    size_t next = 0;
    while (ffprobe.isRunning() && clock.elapsed() < 20000) {
        const FlvTag &t = s.tags[next];
        if (t.timestamp + offset <= quint32(clock.elapsed())) {
            if (t.type == 8)
                publisher.sendAudio(t.timestamp + offset, t.body);
            else if (t.type == 9)
                publisher.sendVideo(t.timestamp + offset, t.body);
            if (++next == s.tags.size()) {
                next = 0;
                offset += s.tags.back().timestamp + 40;
            }
            continue;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_FALSE(ffprobe.isRunning()) << ffprobe.output().toStdString();
    const QByteArray out = ffprobe.output();
    const QJsonArray streams = QJsonDocument::fromJson(out).object().value("streams").toArray();
    QJsonObject videoStream, audioStream;
    for (const QJsonValue &v : streams) {
        const QJsonObject o = v.toObject();
        if (o.contains("width"))
            videoStream = o;
        else
            audioStream = o;
    }
    EXPECT_EQ(videoStream.value("codec_name").toString(), "flv1") << out.toStdString();
    EXPECT_EQ(videoStream.value("width").toInt(), 192);
    EXPECT_EQ(videoStream.value("height").toInt(), 144);
    EXPECT_EQ(audioStream.value("codec_name").toString(), "nellymoser") << out.toStdString();
    EXPECT_EQ(audioStream.value("sample_rate").toString(), "11025");
    EXPECT_EQ(audioStream.value("channels").toInt(), 1);
    EXPECT_EQ(publisher.droppedVideoFrames(), 0);
    publisher.close();
    client.close();
    s.nginx.stop();
}

namespace {

class CodecPeer : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(CodecPeer, OurClientReceivesTheTagsWithTheirCodecIds)
{
    const LiveCodec row = liveCodecs().at(GetParam());
    const QString host = QStringLiteral("127.0.131.%1").arg(6 + GetParam());
    NginxRtmp nginx;
    const QString why = nginx.start(kPort, host);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString url = QStringLiteral("rtmp://%1:%2/live").arg(host).arg(kPort);
    const QStringList args = liveCodecArgs(row, url + QStringLiteral("/codec"));
    PeerProcess ffmpeg;
    ASSERT_TRUE(ffmpeg.start(PeerProcess::find(QStringLiteral("ffmpeg")), args));

    RtmpConnection client;
    ASSERT_TRUE(connectTo(client, url)) << nginx.errorLog().toStdString();
    NetStream player(&client);
    std::vector<QByteArray> audio, video;
    QObject::connect(&player, &NetStream::audioReceived,
                     [&](quint32, const QByteArray &b) { audio.push_back(b); });
    QObject::connect(&player, &NetStream::videoReceived,
                     [&](quint32, const QByteArray &b) { video.push_back(b); });
    player.play(QStringLiteral("codec"));
    const size_t wanted = 8;
    ASSERT_TRUE(waitFor(
        [&] { return video.size() >= wanted && (row.soundFormat < 0 || audio.size() >= wanted); },
        20000))
        << row.name << " " << video.size() << " " << audio.size() << ffmpeg.output().toStdString();
    for (const QByteArray &b : video) {
        const auto h = flv::readVideoTagHeader(b);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->codecId, row.videoCodec);
    }
    for (const QByteArray &b : audio) {
        const auto h = flv::readAudioTagHeader(b);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->soundFormat, row.soundFormat);
    }
    if (row.codecHeaders) {
        // The decoder's set-up comes first, even for a player that joined late.
        EXPECT_EQ(flv::readVideoTagHeader(video.front())->avcPacketType, 0);
        EXPECT_TRUE(flv::readVideoTagHeader(video.front())->isKeyFrame());
        EXPECT_EQ(flv::readAudioTagHeader(audio.front())->aacPacketType, 0);
    }
    // A picture from the first video message on: it is a keyframe.
    EXPECT_TRUE(flv::readVideoTagHeader(video.front())->isKeyFrame());
    if (row.soundFormat == flv::audio::Speex) {
        // Speex is always 16 kHz mono, whatever the rate bits say.
        EXPECT_FALSE(flv::readAudioTagHeader(audio.front())->stereo);
    }
    player.close();
    client.close();
    ffmpeg.stop();
    nginx.stop();
}

INSTANTIATE_TEST_SUITE_P(Rows, CodecPeer, ::testing::Range(0, int(liveCodecs().size())),
                         [](const auto &info) {
                             return std::string(liveCodecs().at(info.param).name);
                         });
