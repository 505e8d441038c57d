// The publish and play pipelines over the test devices, in virtual time with the real worker.
#include "mediatesthelpers.h"
#include "platform/media/audiocapture.h"
#include "platform/media/audiomixer.h"
#include "platform/media/flvtag.h"
#include "platform/media/mediaplayer.h"
#include "platform/media/mediapublisher.h"
#include "platform/media/videocapture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::media;
using vz::test::advanceMedia;

namespace {

// A tag as the publisher sent it: the time in milliseconds and the body, which starts with the
// codec header byte.
struct Tag {
    quint32 ts;
    QByteArray body;
};

// Collects what the publisher emits into two lists that the tests index and replay. Time is
// virtual: the tests move it with advanceMedia, so tags are counted after such a step.
class MediaPipeline : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&publisher, &MediaPublisher::videoTag, &publisher,
                         [this](quint32 ts, const QByteArray &b) {
                             video.push_back({ts, b});
                         });
        QObject::connect(&publisher, &MediaPublisher::audioTag, &publisher,
                         [this](quint32 ts, const QByteArray &b) {
                             audio.push_back({ts, b});
                         });
    }

    // The parsed header is used without a check, so the tag must have a readable video header, as
    // those from the publisher do.
    static bool isKey(const Tag &t) { return readVideoTagHeader(t.body)->isKeyframe(); }

    VirtualTime vt{1};
    // The devices are declared before the publisher, which is given plain pointers to them, so
    // they are destroyed after it.
    TestVideoCapture camera;
    TestAudioCapture microphone{440, 0.5};
    MediaPublisher publisher;
    std::vector<Tag> video;
    std::vector<Tag> audio;
};

TEST_F(MediaPipeline, PublishesStampedTagsAndKeyframesAtAttachUnmuteAndEveryTwoSeconds)
{
    // Watches from before the devices are attached, since the metadata may change several times.
    // The last one is the state that counts once the publisher runs.
    QSignalSpy meta(&publisher, &MediaPublisher::metaDataChanged);
    publisher.attachCamera(&camera);
    publisher.attachMicrophone(&microphone);
    // Attaching already opens the devices, before start() is called.
    EXPECT_TRUE(camera.isOpen());
    EXPECT_TRUE(microphone.isOpen());
    publisher.start();
    ASSERT_GE(meta.count(), 1);
    const QVariantMap m = meta.last().at(0).toMap();
    EXPECT_EQ(m.value("videocodecid").toInt(), 2);
    EXPECT_EQ(m.value("audiocodecid").toInt(), 6);
    EXPECT_EQ(m.value("width").toInt(), 192);
    EXPECT_EQ(m.value("audiosamplerate").toInt(), 11025);

    // Five seconds at 25 pictures a second make about 125 video tags, and 5 * 11025 / 256 about
    // 215 sound tags. The bounds below leave room for skipped pictures and the start-up.
    advanceMedia(vt, 5000);
    ASSERT_GE(video.size(), 100u) << "about 25 pictures a second";
    EXPECT_LE(video.size(), 130u);
    EXPECT_TRUE(isKey(video.front()));
    EXPECT_LT(video.front().ts, 100u);
    // Zero works as a start because the first tag was just checked to be a keyframe below 100 ms.
    // The subtraction is unsigned, so a stamp that went backwards would wrap to a huge number and
    // fail too.
    quint32 lastKey = 0;
    for (const Tag &t : video) {
        if (isKey(t))
            lastKey = t.ts;
        EXPECT_LE(t.ts - lastKey, 2000u + 40u) << "a keyframe at least every 2 s";
    }
    ASSERT_GE(audio.size(), 150u) << "256-sample Nellymoser tags";
    EXPECT_EQ(uint8_t(audio.front().body[0]), 0x66);

    // Muted: no pictures; unmuted: the first picture is a keyframe.
    publisher.setVideoMuted(true);
    // Half a second for pictures that were already on their way when the mute came. Only after
    // that is the count taken that must stand still.
    advanceMedia(vt, 500);
    const size_t before = video.size();
    advanceMedia(vt, 700);
    EXPECT_EQ(video.size(), before);
    publisher.setVideoMuted(false);
    advanceMedia(vt, 300);
    ASSERT_GT(video.size(), before);
    EXPECT_TRUE(isKey(video[before])) << "first packet after the unmute";
    EXPECT_FALSE(isKey(video[before + 1]));

    // A switch to another camera: a keyframe again, the old camera closes.
    TestVideoCapture other;
    // No time passes between this count and the switch, so the tag at this index is the first one
    // sent after it.
    const size_t atSwitch = video.size();
    publisher.attachCamera(&other);
    EXPECT_FALSE(camera.isOpen());
    EXPECT_TRUE(other.isOpen());
    advanceMedia(vt, 200);
    ASSERT_GT(video.size(), atSwitch);
    EXPECT_TRUE(isKey(video[atSwitch]));

    // No camera, no video; no microphone, no sound.
    publisher.attachCamera(nullptr);
    // The second camera lives only in this test, while the publisher belongs to the fixture, so it
    // has to be detached before the test ends.
    publisher.attachMicrophone(nullptr);
    EXPECT_FALSE(other.isOpen());
    EXPECT_FALSE(microphone.isOpen());
    advanceMedia(vt, 100);
    const size_t v = video.size(), a = audio.size();
    advanceMedia(vt, 500);
    EXPECT_EQ(video.size(), v);
    EXPECT_EQ(audio.size(), a);
}

TEST_F(MediaPipeline, MutedSoundSendsNoAudioTags)
{
    publisher.attachMicrophone(&microphone);
    publisher.start();
    // Muted before any time has passed, so not a single tag may come out. The video list stays
    // empty because no camera is attached.
    publisher.setAudioMuted(true);
    advanceMedia(vt, 1000);
    EXPECT_TRUE(audio.empty());
    EXPECT_TRUE(video.empty());
    publisher.setAudioMuted(false);
    advanceMedia(vt, 500);
    EXPECT_FALSE(audio.empty());
}

// Uses the device without a publisher: acquire() opens it and release() closes it. The level
// follows the sound produced, so time has to pass after each change before it is read. Amplitude
// 0.5 reads 50, and gain 25 makes it 25.
TEST_F(MediaPipeline, TestMicrophoneLevelFollowsGainAndSilence)
{
    microphone.acquire();
    advanceMedia(vt, 100);
    EXPECT_EQ(microphone.level(), 50);
    microphone.setGain(25);
    advanceMedia(vt, 100);
    EXPECT_EQ(microphone.level(), 25) << "gain 25 halves the level";
    microphone.setTone(0, 0.5);
    advanceMedia(vt, 100);
    EXPECT_EQ(microphone.level(), 0) << "silence";
    microphone.release();
    EXPECT_FALSE(microphone.isOpen());
    // Changing the gain and the tone did not open the device again.
    EXPECT_EQ(microphone.openCount(), 1);
}

TEST_F(MediaPipeline, PlayerShowsPicturesInStepWithTheSoundOfItsName)
{
    publisher.attachCamera(&camera);
    publisher.attachMicrophone(&microphone);
    publisher.start();
    advanceMedia(vt, 3000);
    // Stopped before the playback, so the lists no longer grow while they are being delivered.
    publisher.stop();
    ASSERT_FALSE(video.empty());
    ASSERT_FALSE(audio.empty());

    MediaPlayer player(QStringLiteral("stream1"));
    std::vector<int> shown;
    int byTheSound = 0;
    QObject::connect(&player, &MediaPlayer::pictureShown, &player, [&](const QVideoFrame &f) {
        shown.push_back(TestVideoCapture::readFrameNumber(f));
        // Shown no earlier than the sound of its time, and not far behind it.
        const qint64 sound = AudioMixer::instance().position(QStringLiteral("stream1"));
        // A negative position means that no sound of this name is playing yet, so there is nothing
        // to compare with. Otherwise, with the sound at 1000 ms, a picture stamped from 900 to
        // 1001 passes.
        if (sound >= 0) {
            ++byTheSound;
            EXPECT_LE(f.startTime() / 1000, sound + 1);
            EXPECT_GE(f.startTime() / 1000, sound - 100);
        }
    });
    // Deliver as a network would: in time order, as their timestamps come due.
    size_t vi = 0, ai = 0;
    // The tags' stamps count from about the start of the publishing, so the playback needs its own
    // zero. A tag stamped 40 is pushed in the first 10 ms step at which 40 ms have gone by.
    const qint64 start = vt.now();
    while (vi < video.size() || ai < audio.size()) {
        const qint64 t = vt.now() - start;
        while (vi < video.size() && video[vi].ts <= t)
            player.pushVideo(video[vi].ts, video[vi].body), ++vi;
        while (ai < audio.size() && audio[ai].ts <= t)
            player.pushAudio(audio[ai].ts, audio[ai].body), ++ai;
        advanceMedia(vt, 10);
    }
    // Time for the player to show what it still holds after the last tag was pushed.
    advanceMedia(vt, 500);
    EXPECT_EQ(player.pictureSize(), QSize(192, 144));
    ASSERT_GT(shown.size(), video.size() * 8 / 10);
    // Strictly growing numbers rule out repeated pictures as well as swapped ones. Together with
    // the first number being at least 0, they also rule out a negative number anywhere.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(shown[i], shown[i - 1]) << "in order, each readable";
    EXPECT_GE(shown.front(), 0);
    EXPECT_GT(byTheSound, int(shown.size()) / 2) << "the sound is the clock once it plays";
}

TEST_F(MediaPipeline, PlayerSwitchesAndLateJoin)
{
    publisher.attachCamera(&camera);
    publisher.start();
    // Longer than the two seconds between keyframes, so that a second keyframe is in the
    // recording.
    advanceMedia(vt, 2500);
    publisher.stop();
    ASSERT_GT(video.size(), 50u);

    MediaPlayer player(QStringLiteral("late"));
    // Joining between keyframes: nothing until the next keyframe, then pictures.
    size_t firstKey = 0;
    // Starts at 1 to pass over the keyframe that opens the recording. The index found is the next
    // one, so the tags from 5 up to it are all inter pictures, which cannot be decoded without
    // what came before them.
    for (size_t i = 1; i < video.size(); ++i) {
        if (isKey(video[i])) {
            firstKey = i;
            break;
        }
    }
    ASSERT_GT(firstKey, 0u);
    for (size_t i = 5; i < firstKey; ++i)
        player.pushVideo(video[i].ts, video[i].body);
    advanceMedia(vt, 300);
    EXPECT_EQ(player.picturesShown(), 0);
    for (size_t i = firstKey; i < video.size(); ++i)
        player.pushVideo(video[i].ts, video[i].body);
    advanceMedia(vt, 1000);
    EXPECT_GT(player.picturesShown(), 0);

    // The picture switch off: nothing more is shown.
    player.setOutputPicture(false);
    const int shown = player.picturesShown();
    // The whole recording goes in again, keyframes included, so the pictures are not missing for
    // want of one.
    for (const Tag &t : video)
        player.pushVideo(t.ts, t.body);
    advanceMedia(vt, 500);
    EXPECT_EQ(player.picturesShown(), shown);
}

} // namespace
