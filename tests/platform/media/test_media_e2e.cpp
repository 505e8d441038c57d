// Live media between two clients through build/bin/roomsim, over RTMP and over RTMPT: one
// publishes the test camera and the test microphone, the other decodes the pictures (their
// frame numbers readable, in order) and the 440 Hz sound; the journal shows the publish, the
// play and the second stream description.
#include "platform/media/audiocapture.h"
#include "platform/media/mediapublisher.h"
#include "platform/media/streambinding.h"
#include "platform/media/videocapture.h"
#include "streamplayback.h"
#include "support/roomsimparticipant.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;
using namespace vz::test;

namespace {

// The parameter chooses the transport: true for RTMPT, false for RTMP.
class MediaThroughRoomsim : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(MediaThroughRoomsim, ASecondClientDecodesTheFirstsTestDevices)
{
    const bool rtmpt = GetParam();
    // Each transport gets a loopback address of its own, so the two runs do not share a server
    // address.
    RoomsimFixture roomsim(rtmpt ? QStringLiteral("127.0.133.2") : QStringLiteral("127.0.133.1"));
    roomsim.setRooms(QJsonObject{
        {QStringLiteral("rooms"),
         QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("media")},
                                {QStringLiteral("eventKey"), QStringLiteral("media")}}}}});
    roomsim.setPorts(0, 0, 0);
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();

    RoomsimParticipant ana(roomsim, rtmpt, QStringLiteral("Ana"), true, true),
        ben(roomsim, rtmpt, QStringLiteral("Ben"));
    // Both must be in the room before Ana publishes, since Ben's callback about the new stream is
    // the signal awaited below.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return ana.entered() && ben.entered(); }, 10000))
        << dumpJournal(roomsim.journal());

    // Locals are destroyed in reverse order: the binding goes before the stream and the publisher
    // it was given, and the publisher before the devices attached to it. Keep this order when
    // adding to it.
    media::TestVideoCapture camera;
    media::TestAudioCapture microphone(440, 0.5);
    media::MediaPublisher publisher;
    publisher.attachCamera(&camera);
    publisher.attachMicrophone(&microphone);
    rtmp::NetStream published(&ana.connection);
    media::PublishBinding binding(&published, &publisher);
    published.publish(ana.broadcastId);
    ASSERT_TRUE(RoomsimFixture::waitFor(
        [&] { return !ben.callbacksNamed(QStringLiteral("notifyNewStreamInRoom")).empty(); },
        10000))
        << dumpJournal(roomsim.journal());
    EXPECT_TRUE(binding.isPublishing());
    // Indexing is fine because the wait above ended with at least one callback; its first argument
    // describes the stream.
    const QJsonObject info =
        ben.callbacksNamed(QStringLiteral("notifyNewStreamInRoom"))[0].toArray().at(0).toObject();
    EXPECT_EQ(info.value(QStringLiteral("hasAudio")), QJsonValue(true));

    StreamPlayback played(&ben.connection, ana.broadcastId);
    ASSERT_TRUE(RoomsimFixture::waitFor(
        [&] {
            // Each poll takes at most one window of 100 ms from the mixer, so ten windows are a
            // second of sound. Without this call `tones` would stay empty and the wait would run
            // out.
            played.listen();
            return played.pictures >= 50 && played.tones.size() >= 10;
        },
        20000))
        << played.pictures << " pictures, " << played.tones.size() << " sound windows; "
        << played.codes.join(' ').toStdString();
    EXPECT_TRUE(played.codes.contains(QStringLiteral("NetStream.Play.Start")));
    EXPECT_EQ(played.size, QSize(192, 144));
    // The numbers must grow but may skip: 3, 4, 6 passes, while 4, 4 or 5, 4 fails. A negative
    // number counts as unreadable.
    for (size_t i = 0; i < played.frameNumbers.size(); ++i) {
        EXPECT_GE(played.frameNumbers[i], 0) << "picture " << i << " readable";
        if (i > 0) {
            EXPECT_GT(played.frameNumbers[i], played.frameNumbers[i - 1]) << "in order";
        }
    }
    // Windows cut across a gap in the sound may miss; most carry the tone.
    EXPECT_GE(played.tonesAt(440), int(played.tones.size()) * 8 / 10);

    const auto publishes = roomsim.journal(QStringLiteral("publish"));
    ASSERT_EQ(publishes.size(), 1) << dumpJournal(roomsim.journal());
    EXPECT_EQ(publishes[0].value(QStringLiteral("name")).toString(), ana.broadcastId);
    // The journal knows clients by number. Ana's is taken from her publish, and then shows that
    // the play came from someone else and picks out her stream descriptions.
    const int anaNumber = publishes[0].value(QStringLiteral("client")).toInt();
    const auto plays = roomsim.journal(QStringLiteral("play"));
    ASSERT_FALSE(plays.isEmpty());
    EXPECT_EQ(plays[0].value(QStringLiteral("name")).toString(), ana.broadcastId);
    EXPECT_NE(plays[0].value(QStringLiteral("client")).toInt(), anaNumber);
    const auto infos = roomsim.journal(QStringLiteral("streamInfo"), anaNumber);
    ASSERT_EQ(infos.size(), 2) << "at entry and at the publish";
    EXPECT_EQ(infos[1].value(QStringLiteral("value")).toObject().value(QStringLiteral("hasAudio")),
              QJsonValue(true));

    // Closing the stream alone must stop the publisher; the test never stops it directly, so this
    // checks the binding, which is still alive here.
    published.close();
    EXPECT_FALSE(publisher.isRunning());
}

// Bool() runs the test with false and with true; the generator turns them into readable test
// names.
INSTANTIATE_TEST_SUITE_P(Transports, MediaThroughRoomsim, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Rtmpt" : "Rtmp"; });
