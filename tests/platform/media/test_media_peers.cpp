// Live media between our client and nginx with its RTMP module, decoded: ffmpeg publishes a
// test picture and a 440 Hz sine in each codec pair a room meets, our client plays and
// decodes them through its whole path; our client publishes the test devices through its
// publisher, ffprobe reads the stream. Each peer on an address of its own, started, bounded
// and stopped (by its process) here.
#include "platform/media/audiocapture.h"
#include "platform/media/mediapublisher.h"
#include "platform/media/streambinding.h"
#include "platform/media/videocapture.h"
#include "platform/rtmp/netstatusevent.h"
#include "platform/rtmp/peer/peerprocess.h"
#include "platform/rtmp/rtmpconnection.h"
#include "streamplayback.h"
#include "support/roomsimfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;
using vz::rtmp::test::LiveCodec;
using vz::rtmp::test::liveCodecArgs;
using vz::rtmp::test::liveCodecs;
using vz::rtmp::test::NginxRtmp;
using vz::rtmp::test::PeerProcess;

namespace {

// All nginx instances here listen on this one port and are told apart by their address.
constexpr quint16 kPort = 1935;

bool waitFor(const std::function<bool()> &done, int ms)
{
    return RoomsimFixture::waitFor(done, ms);
}

// Connecting is asynchronous: the call only starts it, and the result is false if the client is
// not connected within 5 s.
bool connectTo(rtmp::RtmpConnection &client, const QString &url)
{
    client.connectTo(url, {});
    return waitFor([&] { return client.isConnected(); }, 5000);
}

// The parameter is an index into liveCodecs(), which the test and the name generator each look up.
class DecodedPeer : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(DecodedPeer, OurClientDecodesWhatFfmpegPublishesIntoNginx)
{
    const LiveCodec row = liveCodecs().at(GetParam());
    // The last part of the address is 10 plus the index, so row 3 gets 13.
    const QString host = QStringLiteral("127.0.133.%1").arg(10 + GetParam());
    NginxRtmp nginx;
    const QString why = nginx.start(kPort, host);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString url = QStringLiteral("rtmp://%1:%2/live").arg(host).arg(kPort);
    // ffmpeg gets the full address with the stream name at its end, while our client connects to
    // the part before it and plays the name on its own. Both names come from the row and have to
    // match.
    const QStringList args = liveCodecArgs(row, url + QStringLiteral("/") + row.name);
    PeerProcess ffmpeg;
    ASSERT_TRUE(ffmpeg.start(PeerProcess::find(QStringLiteral("ffmpeg")), args));

    rtmp::RtmpConnection client;
    ASSERT_TRUE(connectTo(client, url)) << nginx.errorLog().toStdString();
    // nginx answers a play of a name not published yet and sends the stream once it comes.
    StreamPlayback played(&client, QString::fromLatin1(row.name));
    // A negative sound format marks a row with pictures only.
    const bool sound = row.soundFormat >= 0;
    ASSERT_TRUE(waitFor(
        [&] {
            // listen() takes sound only once the stream has a position in the mixer, so calling it
            // is harmless for a row without sound, and `tones` then stays empty, as checked below.
            played.listen();
            return played.pictures >= 10 && (!sound || played.tones.size() >= 10);
        },
        20000))
        << played.pictures << " pictures, " << played.tones.size() << " sound windows; "
        << ffmpeg.output().toStdString();
    EXPECT_EQ(played.size, row.size);
    if (sound) {
        EXPECT_GE(played.tonesAt(440), int(played.tones.size()) * 8 / 10);
    } else {
        EXPECT_TRUE(played.tones.empty());
    }
    // The client leaves first, then the publishing ffmpeg, and nginx goes last, so neither peer
    // loses its server in the middle of a stream.
    played.stream.close();
    client.close();
    ffmpeg.stop();
    nginx.stop();
}

// The end of Range is exclusive, so each index is valid for at(). googletest accepts only letters,
// digits and underscores in these names and wants them unique, which binds the row names too.
INSTANTIATE_TEST_SUITE_P(Rows, DecodedPeer, ::testing::Range(0, int(liveCodecs().size())),
                         [](const auto &info) {
                             return std::string(liveCodecs().at(info.param).name);
                         });

TEST(PublishedPeer, FfprobeReadsWhatThePublisherSendsIntoNginx)
{
    NginxRtmp nginx;
    const QString host = QStringLiteral("127.0.133.14");
    const QString why = nginx.start(kPort, host);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString url = QStringLiteral("rtmp://%1:%2/live").arg(host).arg(kPort);
    rtmp::RtmpConnection client;
    ASSERT_TRUE(connectTo(client, url)) << nginx.errorLog().toStdString();

    // The order of declaration matters for the end of the test: the binding is destroyed before
    // the stream and the publisher, and those before the devices and the connection they were
    // given.
    media::TestVideoCapture camera;
    media::TestAudioCapture microphone(440, 0.5);
    media::MediaPublisher publisher;
    publisher.attachCamera(&camera);
    publisher.attachMicrophone(&microphone);
    rtmp::NetStream stream(&client);
    media::PublishBinding binding(&stream, &publisher);
    stream.publish(QStringLiteral("ours"));
    // ffprobe must not start before the publish has been accepted, or it might find no stream to
    // read.
    ASSERT_TRUE(waitFor([&] { return binding.isPublishing(); }, 5000))
        << nginx.errorLog().toStdString();

    // -rw_timeout is in microseconds: 10000000 are 10 s, less than the 20 s waited below, so an
    // ffprobe that receives nothing gives up with its own error message first.
    PeerProcess ffprobe;
    ASSERT_TRUE(ffprobe.start(PeerProcess::find(QStringLiteral("ffprobe")),
                              {"-v", "error", "-rw_timeout", "10000000", "-show_entries",
                               "stream=codec_name,width,height,sample_rate,channels", "-of", "json",
                               url + QStringLiteral("/ours")}));
    // The stream being probed is published by this very process, so the wait has to let our client
    // go on sending.
    ASSERT_TRUE(waitFor([&] { return !ffprobe.isRunning(); }, 20000))
        << ffprobe.output().toStdString();
    const QByteArray out = ffprobe.output();
    QJsonObject video, audio;
    // The order of the streams in the output does not matter: only a video stream has a width.
    // Output that is not JSON leaves both objects empty, and the checks below then fail and print
    // it.
    for (const QJsonValue &v : QJsonDocument::fromJson(out).object().value("streams").toArray()) {
        const QJsonObject o = v.toObject();
        (o.contains("width") ? video : audio) = o;
    }
    EXPECT_EQ(video.value("codec_name").toString(), "flv1") << out.toStdString();
    EXPECT_EQ(video.value("width").toInt(), 192);
    EXPECT_EQ(video.value("height").toInt(), 144);
    EXPECT_EQ(audio.value("codec_name").toString(), "nellymoser") << out.toStdString();
    // ffprobe writes the sample rate as a string but the channel count as a number, hence the two
    // ways of reading them.
    EXPECT_EQ(audio.value("sample_rate").toString(), "11025");
    EXPECT_EQ(audio.value("channels").toInt(), 1);
    EXPECT_EQ(stream.droppedVideoFrames(), 0);
    // Closing the stream has to stop the publisher through the binding while the connection is
    // still open.
    stream.close();
    EXPECT_FALSE(publisher.isRunning());
    client.close();
    nginx.stop();
}
