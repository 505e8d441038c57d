// The publisher and the player bound to streams of a faked connection, in virtual time with
// the real media worker and the test devices.
#include "gateway/fakenetconnection.h"
#include "mediatesthelpers.h"
#include "platform/media/audiocapture.h"
#include "platform/media/flvtag.h"
#include "platform/media/mediaplayer.h"
#include "platform/media/mediapublisher.h"
#include "platform/media/streambinding.h"
#include "platform/media/videocapture.h"
#include "platform/rtmp/netstream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vz;
using namespace vz::media;
using vz::rtmp::NetStream;
using vz::rtmp::RtmpMessage;
using vz::test::advanceMedia;
using vz::test::FakeConnectionRecord;
using vz::test::FakeNetConnection;

namespace {

// Builds the status command a server sends: transaction id 0, a null command object, then one info
// object with the level and the code.
rtmp::CommandMessage onStatus(const QString &code, const QString &level)
{
    amf::Value info = amf::Value::object();
    info.set(QStringLiteral("level"), level);
    info.set(QStringLiteral("code"), code);
    return {QStringLiteral("onStatus"), 0, amf::Value::null(), {info}};
}

// Sets up a stream that is ready for use on a faked connection. The members are public because the
// table of endings below has lambdas that reach them through a Binding reference, which protected
// access would forbid even inside a derived test.
class Binding : public ::testing::Test {
public:
    void SetUp() override
    {
        // The order matters: the connection is accepted, the stream is created on it, and the
        // answer then gives it the id 1. The status messages and tags below are delivered to that
        // same id.
        connection.accept();
        stream = std::make_unique<NetStream>(&connection);
        connection.answerCreateStream(1);
        ASSERT_EQ(stream->state(), NetStream::State::Ready);
    }
    // Plays the server's part, delivering a status to stream 1. The level defaults to the one for
    // success.
    void status(const QString &code, const QString &level = QStringLiteral("status"))
    {
        connection.deliverStreamCommand(1, onStatus(code, level));
    }
    // Counts the recorded messages of one type, each comparison adding 0 or 1.
    size_t sent(quint8 type) const
    {
        size_t n = 0;
        for (const RtmpMessage &m : record->streamMessages)
            n += m.type == type;
        return n;
    }

    VirtualTime vt{1};
    // Shared with the connection, so the tests can read here what was sent through it. It comes
    // before the connection because that is constructed from it, and the stream comes after the
    // connection so that it is destroyed first.
    std::shared_ptr<FakeConnectionRecord> record = std::make_shared<FakeConnectionRecord>();
    FakeNetConnection connection{record};
    std::unique_ptr<NetStream> stream;
    TestVideoCapture camera;
    TestAudioCapture microphone{440, 0.5};
};

TEST_F(Binding, PublishSendsNothingBeforeTheServerStartsItThenMetaDataAndTags)
{
    MediaPublisher publisher;
    publisher.attachCamera(&camera);
    publisher.attachMicrophone(&microphone);
    PublishBinding binding(stream.get(), &publisher);
    // Only asks for the publishing. The half second that follows would be enough for many tags if
    // the binding did not wait for the server's status.
    stream->publish(QStringLiteral("b7"));
    advanceMedia(vt, 500);
    EXPECT_FALSE(publisher.isRunning());
    EXPECT_FALSE(binding.isPublishing());
    EXPECT_TRUE(record->streamMessages.empty());

    status(QStringLiteral("NetStream.Publish.Start"));
    EXPECT_TRUE(publisher.isRunning());
    EXPECT_TRUE(binding.isPublishing());
    advanceMedia(vt, 1000);
    ASSERT_FALSE(record->streamMessages.empty());
    const RtmpMessage &first = record->streamMessages.front();
    EXPECT_EQ(first.type, RtmpMessage::DataAmf0) << "the metadata goes first";
    EXPECT_TRUE(first.payload.contains("onMetaData"));
    // One second makes about 25 pictures and 11025 / 256 = 43 sound tags, and the bounds lie a
    // little below.
    EXPECT_GE(sent(RtmpMessage::Video), 20u);
    EXPECT_GE(sent(RtmpMessage::Audio), 30u);
    // Looks at the first video message only and then leaves the loop: a receiver can start
    // decoding only at a keyframe.
    for (const RtmpMessage &m : record->streamMessages) {
        if (m.type == RtmpMessage::Video) {
            EXPECT_TRUE(readVideoTagHeader(m.payload)->isKeyframe()) << "the first picture";
            break;
        }
    }
    // A device change while it runs sends the new metadata.
    const size_t metas = sent(RtmpMessage::DataAmf0);
    // No time is advanced before the check, so the new metadata has to go out during the call
    // itself, and exactly once.
    publisher.attachCamera(nullptr);
    EXPECT_EQ(sent(RtmpMessage::DataAmf0), metas + 1);
}

// Every way a publish ends stops the publisher, and nothing more goes on the stream.
TEST_F(Binding, EveryEndOfThePublishStopsThePublisher)
{
    // An ending gets the fixture and the owning pointer of the binding, because some rows destroy
    // the stream or the binding itself.
    struct Row {
        const char *name;
        std::function<void(Binding &, std::unique_ptr<PublishBinding> &)> end;
    };
    const std::vector<Row> rows = {
        {"close", [](Binding &t, auto &) { t.stream->close(); }},
        {"unpublished",
         [](Binding &t, auto &) { t.status(QStringLiteral("NetStream.Unpublish.Success")); }},
        {"error status",
         [](Binding &t, auto &) {
             t.status(QStringLiteral("NetStream.Publish.BadName"), QStringLiteral("error"));
         }},
        {"stream destroyed", [](Binding &t, auto &) { t.stream.reset(); }},
        {"binding destroyed", [](Binding &, auto &b) { b.reset(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row ends by dropping its stream, so from the second row on a new one is made, again
        // with the id 1. The first row uses the one from SetUp.
        if (!stream) {
            stream = std::make_unique<NetStream>(&connection);
            connection.answerCreateStream(1);
        }
        MediaPublisher publisher;
        publisher.attachCamera(&camera);
        auto binding = std::make_unique<PublishBinding>(stream.get(), &publisher);
        stream->publish(QStringLiteral("b7"));
        status(QStringLiteral("NetStream.Publish.Start"));
        advanceMedia(vt, 300);
        // The record is emptied after each row, so this shows that pictures were flowing in this
        // very row before the ending is tried.
        ASSERT_GT(sent(RtmpMessage::Video), 0u);
        row.end(*this, binding);
        EXPECT_FALSE(publisher.isRunning());
        // The last row has destroyed the binding, which leaves only the publisher to ask.
        if (binding) {
            EXPECT_FALSE(binding->isPublishing());
        }
        // Counted right after the ending, with no time in between, so a picture still being
        // encoded at that moment must not reach the stream either.
        const size_t before = record->streamMessages.size();
        advanceMedia(vt, 300);
        EXPECT_EQ(record->streamMessages.size(), before);
        binding.reset();
        stream.reset();
        record->streamMessages.clear();
    }
}

// The binding outlives the publisher it was given. It still follows the stream's status, so it
// counts as publishing after the start and stops with the close, with no publisher to run.
TEST_F(Binding, PublisherGoneFirstIsHarmless)
{
    auto publisher = std::make_unique<MediaPublisher>();
    PublishBinding binding(stream.get(), publisher.get());
    stream->publish(QStringLiteral("b7"));
    publisher.reset();
    status(QStringLiteral("NetStream.Publish.Start"));
    EXPECT_TRUE(binding.isPublishing());
    stream->close();
    EXPECT_FALSE(binding.isPublishing());
}

TEST_F(Binding, PlayHandsTheStreamsTagsToThePlayerAndItsSwitches)
{
    // Tags as a publisher makes them.
    std::vector<std::pair<quint32, QByteArray>> video;
    {
        // This publisher lives only inside the block. It is started directly, without a binding,
        // since only its tags are wanted for the server's side below.
        MediaPublisher publisher;
        QObject::connect(&publisher, &MediaPublisher::videoTag,
                         [&](quint32 ts, const QByteArray &b) { video.emplace_back(ts, b); });
        publisher.attachCamera(&camera);
        publisher.start();
        advanceMedia(vt, 1000);
    }
    ASSERT_GT(video.size(), 10u);

    // Switched off before the binding exists, so the binding has to pass on the present state when
    // it is made and not only later changes.
    stream->setOutputSound(false);
    stream->play(QStringLiteral("b7"));
    MediaPlayer player(QStringLiteral("b7"));
    auto binding = std::make_unique<PlayBinding>(stream.get(), &player);
    EXPECT_FALSE(player.outputSound()) << "the switches as they are at the start";
    EXPECT_TRUE(player.outputPicture());
    std::vector<int> numbers;
    QObject::connect(&player, &MediaPlayer::pictureShown, [&](const QVideoFrame &f) {
        numbers.push_back(TestVideoCapture::readFrameNumber(f));
    });
    // Delivers the tags from `from` up to but not including `to`, as messages from the server. The
    // 40 ms steps match the spacing of the pictures, and the last 500 ms let the player show what
    // it still holds.
    const auto deliver = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            RtmpMessage m;
            m.type = RtmpMessage::Video;
            m.timestamp = video[i].first;
            m.payload = video[i].second;
            connection.deliverStreamMessage(1, m);
            advanceMedia(vt, 40);
        }
        advanceMedia(vt, 500);
    };
    const size_t half = video.size() / 2;
    deliver(0, half);
    ASSERT_GT(numbers.size(), half / 2);
    for (size_t i = 1; i < numbers.size(); ++i)
        EXPECT_GT(numbers[i], numbers[i - 1]);

    stream->setOutputPicture(false);
    EXPECT_FALSE(player.outputPicture());
    stream->setOutputSound(true);
    EXPECT_TRUE(player.outputSound());
    const int shown = player.picturesShown();
    // Five more tags arrive with the picture switched off, and the count must not move.
    deliver(half, half + 5);
    EXPECT_EQ(player.picturesShown(), shown);

    // Unbound: the stream's tags and switches reach the player no more.
    stream->setOutputPicture(true);
    // The picture was switched on while still bound, so the player has it on. Switching it off
    // after the binding is gone must leave the player as it is, and with its output on, the switch
    // can no longer be what keeps the count still.
    binding.reset();
    stream->setOutputPicture(false);
    EXPECT_TRUE(player.outputPicture());
    deliver(half + 5, video.size());
    EXPECT_EQ(player.picturesShown(), shown);
}

} // namespace
