// The shared video player and its overlay against a scripted stream, in virtual time: the
// address rewrite, load retries, waiting for the download, play/pause/seek, the end, mute,
// sizing with the resize watch, the rights and removal.
#include "../boardfixture.h"
#include "gateway/entities/userdto.h"
#include "gateway/events/notifyvideomutedevent.h"
#include "gateway/events/notifyvideopausedevent.h"
#include "gateway/events/notifyvideoplayedevent.h"
#include "gateway/events/notifyvideotrackedevent.h"
#include "platform/ui/viewfactory.h"
#include "room/context/roomcontext.h"
#include "scriptedstream.h"
#include "whiteboard/video/videoaddress.h"
#include "whiteboard/video/videoplayercomponent.h"
#include "whiteboard/video/videoplayercontrols.h"
#include "whiteboard/video/videoresizeevents.h"

#include <QJsonObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>

namespace {

using vz::NotifyVideoLoadingErrorEvent;
using vz::RoomContext;
using vz::VideoPlayerComponent;
using vz::VideoPlayerControls;
using vz::test::ScriptedStream;
using Status = vz::media::ProgressiveStream::Status;

// The player and the current room both get this board id, and it is the last word of the event
// lines that the tests compare.
const QString kBoard = QStringLiteral("_whiteboard_three");
// An mp4 address without a query, so the rewrite turns it into the same address with
// "?from=mobile" appended.
const QString kUrl = QStringLiteral("http://media.test/lesson/v.mp4");

// A role stands for one flag of the user record. Other sets none of them, which makes it the case
// without rights.
enum class Role { Teacher, Writer, Admin, Other };

// Replaces the current user with one who has exactly one right, or none for Other. The client id
// stays the same, so a difference between two roles can come only from the flags. A Teacher here
// does not also hold the writing flag.
void becomes(Role role)
{
    RoomContext::setCurrentUser(std::make_shared<vz::UserDTO>(QJsonObject{
        {QStringLiteral("clientId"), QStringLiteral("c-1")},
        {QStringLiteral("isTeacher"), role == Role::Teacher},
        {QStringLiteral("isAdmin"), role == Role::Admin},
        {QStringLiteral("isAllowedToWriteInWhiteboard"), role == Role::Writer},
    }));
}

// Joins a bare player and its bare overlay to streams that the test drives by hand. Each stream
// writes the calls it receives to log, load errors from the player land in errors, and events from
// the overlay land in raised. A test therefore calls the player or the overlay, feeds stream()
// with metadata, bytes or a status, moves vt forward and compares these lists.
class PlayerTest : public vz::test::BoardTest {
protected:
    PlayerTest()
        : controls(vz::ViewFactory::createBare<VideoPlayerControls>()),
          player(vz::ViewFactory::createBare<VideoPlayerComponent>())
    {
        RoomContext::setCurrentWhiteboardId(kBoard);
        // Runs once per load attempt, so the length of streams counts the attempts. The player
        // takes ownership of the stream; the fixture keeps a weak pointer to script it.
        player->setStreamFactory([this] {
            auto s = std::make_unique<ScriptedStream>(log);
            streams << s.get();
            return s;
        });
        player->WhiteboardId(kBoard);
        player->setPlayerControls(controls.get());
        player->on<NotifyVideoLoadingErrorEvent>(
            NotifyVideoLoadingErrorEvent::EVENT_NOTIFYVIDEOLOADINGERROR,
            [this](NotifyVideoLoadingErrorEvent &e) {
                // Checked on each load error that arrives, so a test that only counts errors also
                // proves that they bubble.
                EXPECT_TRUE(e.bubbles());
                errors << e.WhiteboardId();
            });
        // The three events carry the same two values but are read through their own classes, hence
        // the two helpers. One line looks like "notifyVideoTracked 42 _whiteboard_three".
        for (const QString &type : {vz::NotifyVideoPlayedEvent::EVENT_NOTIFYVIDEOPLAYED,
                                    vz::NotifyVideoPausedEvent::EVENT_NOTIFYVIDEOPAUSED,
                                    vz::NotifyVideoTrackedEvent::EVENT_NOTIFYVIDEOTRACKED})
            controls->addEventListener(type, [this](vz::Event &e) {
                const double v = type_value(e);
                raised << QStringLiteral("%1 %2 %3").arg(e.type()).arg(v).arg(board_of(e));
            });
        controls->on<vz::NotifyVideoMutedEvent>(vz::NotifyVideoMutedEvent::EVENT_NOTIFYVIDEOMUTED,
                                                [this](vz::NotifyVideoMutedEvent &e) {
                                                    // The flag is written as a number, so a mute reads
                                                    // "notifyVideoMuted 1" followed by the board id.
                                                    raised
                                                        << QStringLiteral("notifyVideoMuted %1 %2")
                                                               .arg(e.Muted())
                                                               .arg(e.WhiteboardID());
                                                });
    }
    // Tries two classes by pointer and the last by reference. An event of yet another class makes
    // the reference cast throw std::bad_cast, so it cannot pass with an invented value.
    static double type_value(vz::Event &e)
    {
        if (auto *p = dynamic_cast<vz::NotifyVideoPlayedEvent *>(&e))
            return p->TrackValue();
        if (auto *p = dynamic_cast<vz::NotifyVideoPausedEvent *>(&e))
            return p->TrackValue();
        return dynamic_cast<vz::NotifyVideoTrackedEvent &>(e).TrackValue();
    }
    // Follows the same order of casts as type_value and throws in the same way for a foreign
    // class.
    static QString board_of(vz::Event &e)
    {
        if (auto *p = dynamic_cast<vz::NotifyVideoPlayedEvent *>(&e))
            return p->WhiteboardID();
        if (auto *p = dynamic_cast<vz::NotifyVideoPausedEvent *>(&e))
            return p->WhiteboardID();
        return dynamic_cast<vz::NotifyVideoTrackedEvent &>(e).WhiteboardID();
    }
    // Passes a record to the player the way the room would. The key "mutted" has to keep this
    // spelling, since the muted start in the volume test depends on it being recognised. Without
    // arguments the video starts at 0, paused and with sound.
    void show(double currentTime = 0, bool playing = false, bool muted = false)
    {
        player->showVideo(QVariantMap{{QStringLiteral("url"), kUrl},
                                      {QStringLiteral("currentTime"), currentTime},
                                      {QStringLiteral("playing"), playing},
                                      {QStringLiteral("mutted"), muted}});
    }
    // The newest attempt, not a fixed object: after a retry the same call returns the replacement.
    // It needs at least one opened stream, because last() must not be called on an empty list, and
    // it gives null once that stream is destroyed.
    ScriptedStream *stream() const { return streams.last(); }
    // Metadata and download of the current stream.
    void loaded(double duration, qint64 bytes, qint64 total)
    {
        stream()->metaData(duration);
        stream()->download(bytes, total);
    }
    bool logged(const QString &line) const { return log->contains(line); }

    // Shared with the streams, so the lines of a closed attempt stay readable and the whole run
    // across retries is one sequence.
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    // Weak pointers turn null when the player destroys a stream, which lets a test ask whether an
    // old attempt still exists before using it.
    QList<QPointer<ScriptedStream>> streams;
    QStringList errors;
    QStringList raised;
    // Members are destroyed in reverse order, so the player goes before the controls it was given,
    // and both go before the lists that their handlers write to.
    std::unique_ptr<VideoPlayerControls> controls;
    std::unique_ptr<VideoPlayerComponent> player;
};

// An .mp3 ending becomes .flv where it closes the path or the whole query; other accepted
// addresses get from=mobile. With "f=clip.mp3&token=x" the name is neither, so the parameter is
// appended. Anything that is not http or https gives an empty address.
TEST(VideoAddress, RewritesOnTheAddressPartsAndRefusesOtherSchemes)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"http://h.test/m/clip.mp3", "http://h.test/m/clip.flv"},
        {"http://h.test/m/clip.mp3?t=1", "http://h.test/m/clip.flv?t=1"},
        {"https://h.test/m/v.mp4", "https://h.test/m/v.mp4?from=mobile"},
        {"http://h.test/m/v.mp4?a=1", "http://h.test/m/v.mp4?a=1&from=mobile"},
        {"http://h.test/get?f=clip.mp3", "http://h.test/get?f=clip.flv"},
        {"http://h.test/get?token=a%2Fb&f=clip.mp3", "http://h.test/get?token=a%2Fb&f=clip.flv"},
        {"http://h.test/get?f=clip.mp3&token=x",
         "http://h.test/get?f=clip.mp3&token=x&from=mobile"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://h.test/v.mp4", ""},
        {"not an address", ""},
    };
    // The fully encoded form keeps "%2F" visible. A decoded comparison could hide a token that had
    // been changed on the way.
    for (const auto &c : cases)
        EXPECT_EQ(vz::playableVideoAddress(QString::fromUtf8(c.in)).toString(QUrl::FullyEncoded),
                  QString::fromUtf8(c.out))
            << c.in;
}

// Fractions are cut, not rounded: 59.9 stays at 59 s, and 125.7 is 2 minutes and 5 s. Negative and
// NaN input count as zero, and hours may grow past two digits, as 360000 / 3600 = 100 shows.
TEST(VideoAddress, TimeFormat)
{
    const struct {
        double in;
        const char *out;
    } cases[] = {{0, "00:00:00"},      {59.9, "00:00:59"}, {125.7, "00:02:05"},
                 {3600, "01:00:00"},   {-3, "00:00:00"},   {std::nan(""), "00:00:00"},
                 {360000, "100:00:00"}};
    for (const auto &c : cases)
        EXPECT_EQ(vz::formatTimeHHMMSS(c.in), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(PlayerTest, OpensTheRewrittenAddressPausedAndFailedLoadsRetryAtOnce)
{
    show();
    // Volume lines are dropped so that the first two entries can be compared as opening and then
    // pausing, wherever the volume was set.
    log->removeIf([](const QString &line) { return line.startsWith(QStringLiteral("volume")); });
    EXPECT_EQ(log->mid(0, 2),
              (QStringList{QStringLiteral("play ") + kUrl + QStringLiteral("?from=mobile"),
                           QStringLiteral("pause")}));
    // The overlay must hold the same stream as the player, or its buttons would act on another
    // one.
    EXPECT_EQ(controls->stream(), stream());

    // Never found: the first attempt and three more, then one error with the board id.
    for (int i = 0; i < 4; ++i)
        stream()->report(i % 2 ? Status::NotFound : Status::Failed);
    // Failures one to three each close the stream and open the next, giving four streams and three
    // closes. The fourth has no retry left, so it raises the error instead.
    EXPECT_EQ(streams.size(), 4);
    EXPECT_EQ(log->count(QStringLiteral("close")), 3);
    EXPECT_EQ(errors, QStringList{kBoard});
    {
        QStringList plays = log->filter(QStringLiteral("play "));
        plays.removeDuplicates();
        EXPECT_EQ(plays.size(), 1) << "same address each time";
    }
    // A late report after giving up must not raise the error a second time.
    stream()->report(Status::Failed);
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(PlayerTest, AFailureThenASuccessAndRepeatedReportsOfOneAttemptCountOnce)
{
    show();
    stream()->report(Status::Failed);
    stream()->report(Status::Started);
    EXPECT_EQ(streams.size(), 2);
    // The counter holds the retries that are left. One failure leaves 2, and the successful start
    // of the second stream does not refill it.
    EXPECT_EQ(player->loadingRetries(), 2);

    // One attempt reporting three failures in one go is one failure.
    ScriptedStream *second = stream();
    // The first report may replace and destroy this stream at once. The weak pointer tells whether
    // it is still there; if it is, the further reports must be ignored because its failure has
    // already been counted.
    second->report(Status::Failed);
    if (!streams[1].isNull()) {
        second->report(Status::Failed);
        second->report(Status::NotFound);
    }
    EXPECT_EQ(streams.size(), 3);
    EXPECT_EQ(player->loadingRetries(), 1);
    EXPECT_TRUE(errors.isEmpty());
}

// The scheme is refused before a stream is made, so there is nothing to retry. The error still
// comes through the normal event, but only once virtual time moves, which means a caller never
// receives it inside showVideo.
TEST_F(PlayerTest, ARefusedAddressIsNeverRequestedAndFailsOnce)
{
    player->showVideo(QVariantMap{{QStringLiteral("url"), QStringLiteral("file:///etc/hosts")}});
    EXPECT_TRUE(streams.isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << "reported after showVideo returned";
    vt.advance(10);
    EXPECT_EQ(errors, QStringList{kBoard});
}

TEST_F(PlayerTest, ASeekWaitsForTheDownloadAndLandsAtTheFirstCheckBeyondIt)
{
    show();
    // With 250 of 1000 bytes of a 100 s video, 25 s are available, so a seek to 30 has to wait.
    loaded(100, 250, 1000);
    player->trackVideo(30);
    EXPECT_FALSE(logged(QStringLiteral("seek 30")));
    EXPECT_TRUE(player->isWaitingForBuffer());
    // Time passes with too little data first, to show that waiting alone never releases the seek.
    vt.advance(120);
    stream()->download(300, 1000); // exactly 30 s: not beyond
    vt.advance(50);
    EXPECT_FALSE(logged(QStringLiteral("seek 30")));
    const qint64 before = vt.now();
    // 301 of 1000 bytes reach 30.1 s, the first amount here beyond 30. The 50 ms that follow are
    // the longest the next check may take.
    stream()->download(301, 1000);
    vt.advance(50);
    EXPECT_TRUE(logged(QStringLiteral("seek 30")));
    EXPECT_LE(vt.now() - before, 50);
    EXPECT_FALSE(logged(QStringLiteral("resume"))) << "a seek while paused stays paused";
    // The overlay must show the sought position as well, although playback has not started.
    EXPECT_DOUBLE_EQ(controls->currentTime(), 30);
    EXPECT_FALSE(player->isWaitingForBuffer());
}

// Availability is a share of bytes applied to a duration, so it needs both totals. A finished
// download with duration 0, an empty one, and 500 bytes of an unknown size must all keep even a
// seek to 1 s waiting, rather than divide by zero or count as complete.
TEST_F(PlayerTest, NothingIsAvailableWhileDurationOrSizeIsUnknown)
{
    const struct {
        double duration;
        qint64 loaded, total;
    } cases[] = {{0, 1000, 1000}, {100, 0, 0}, {100, 500, 0}};
    for (const auto &c : cases) {
        log->clear();
        show();
        loaded(c.duration, c.loaded, c.total);
        player->trackVideo(1);
        vt.advance(500);
        EXPECT_TRUE(log->filter(QStringLiteral("seek")).isEmpty()) << c.duration << " " << c.total;
        // The player is reused for the next row, so the waiting seek and its stream have to go
        // first.
        player->removeVideo();
    }
}

// Only 10 s are available when the play at 50 is asked for, so it waits. The pause has to cancel
// that intent: when the full download arrives, a leftover wait would start the video for a user
// who had just paused it.
TEST_F(PlayerTest, APauseWhileAPlayWaitsKeepsTheVideoPaused)
{
    show();
    loaded(100, 100, 1000);
    player->playVideo(50);
    player->pauseVideo(20);
    stream()->download(1000, 1000);
    vt.advance(500);
    EXPECT_FALSE(logged(QStringLiteral("resume")));
    EXPECT_FALSE(controls->isVideoPlaying());
    EXPECT_DOUBLE_EQ(controls->currentTime(), 20);

    // A later seek replaces an earlier waiting one: only the latest position is sought.
    stream()->download(100, 1000);
    player->trackVideo(60);
    player->trackVideo(5);
    vt.advance(500);
    EXPECT_EQ(log->filter(QStringLiteral("seek")).last(), QStringLiteral("seek 5"));
    EXPECT_FALSE(logged(QStringLiteral("seek 60")));
}

// A record seeks when it has a position or is playing. Playing at 0 therefore still seeks, while
// paused at 0 leaves the fresh stream alone.
TEST_F(PlayerTest, TheRecordDecidesTheStartingState)
{
    const struct {
        double time;
        bool playing;
        bool seeks, plays;
    } cases[] = {{0, false, false, false},
                 {12, false, true, false},
                 {12, true, true, true},
                 {0, true, true, true}};
    for (const auto &c : cases) {
        log->clear();
        show(c.time, c.playing);
        loaded(100, 1000, 1000);
        // Slightly more than one 50 ms check, enough for a waiting start to be carried out.
        vt.advance(60);
        EXPECT_EQ(!log->filter(QStringLiteral("seek")).isEmpty(), c.seeks) << c.time << c.playing;
        EXPECT_EQ(logged(QStringLiteral("resume")), c.plays) << c.time << c.playing;
        EXPECT_EQ(controls->isVideoPlaying(), c.plays);
        EXPECT_DOUBLE_EQ(player->position(), c.time);
        // One player and one overlay serve all four rows, so playback is paused at 0 and the
        // stream removed before the next record arrives.
        player->pauseVideo(0);
        player->removeVideo();
    }
}

TEST_F(PlayerTest, AVideoPlayedFromTheStartEndsAndTheNextPlayRestartsIt)
{
    // The later press on the play button acts and raises its event only for a user with the right
    // to control the video.
    becomes(Role::Teacher);
    show();
    loaded(10, 1000, 1000);
    player->playVideo(0);
    EXPECT_TRUE(controls->isVideoPlaying());
    // 9.7 of 10 s already counts as the end, because a stream's clock may stop short of its stated
    // duration. The overlay is then set to the full 10, not left at 9.7.
    stream()->clock(9.7);
    stream()->report(Status::Progress);
    EXPECT_TRUE(player->isEnded());
    EXPECT_FALSE(controls->isVideoPlaying());
    EXPECT_DOUBLE_EQ(controls->currentTime(), 10);
    const int pauses = log->count(QStringLiteral("pause"));
    // A stream can report its stop after the clock has already triggered the end. The unchanged
    // number of pauses shows that the second signal does nothing.
    stream()->report(Status::Stopped);
    EXPECT_EQ(log->count(QStringLiteral("pause")), pauses) << "the end is handled once";

    raised.clear();
    // After the end the button starts over: the event carries 0 instead of the end position 10,
    // and the stream is resumed last.
    controls->togglePlayVideo();
    EXPECT_EQ(raised, QStringList{QStringLiteral("notifyVideoPlayed 0 ") + kBoard});
    EXPECT_FALSE(player->isEnded());
    EXPECT_EQ(log->last(), QStringLiteral("resume"));
    EXPECT_TRUE(logged(QStringLiteral("seek 0")));
}

// Reaching the end does not need a clock report: a play asked for at 10 of 10 s is ended at once.
// The later clock of 9.9 lies inside the end margin too, and must not pause the stream again.
TEST_F(PlayerTest, APlayAtTheDurationCountsAsEnded)
{
    show();
    loaded(10, 1000, 1000);
    player->playVideo(10);
    EXPECT_TRUE(player->isEnded());
    const int pauses = log->count(QStringLiteral("pause"));
    stream()->clock(9.9);
    stream()->report(Status::Progress);
    EXPECT_EQ(log->count(QStringLiteral("pause")), pauses);
}

TEST_F(PlayerTest, MuteTogglesAndForcedMutesKeepTheSavedVolume)
{
    show();
    controls->toggleMute();
    EXPECT_DOUBLE_EQ(stream()->volume(), 0);
    // Muting while already muted must not save the current volume 0 as the one to restore. The
    // unmute below proves it by returning to 1.
    player->forceMuteVideo(true);
    EXPECT_DOUBLE_EQ(stream()->volume(), 0);
    player->forceMuteVideo(false);
    EXPECT_DOUBLE_EQ(stream()->volume(), 1);
    EXPECT_FALSE(controls->isVideoMuted());
    // The record's own mute applies at once.
    player->removeVideo();
    show(0, false, true);
    EXPECT_DOUBLE_EQ(stream()->volume(), 0);
}

TEST_F(PlayerTest, SizingFitsThenShowsNativeAndTheWatchReportsTheResize)
{
    // The box is 320 by 240 and the picture 640 by 360. Fitting takes the smaller of 320/640 = 0.5
    // and 240/360 = 0.67, so the picture becomes 320 by 180.
    player->setSize(QSizeF(320, 240));
    record(*player, {vz::NotifyVideoBeganResize::EVENT_NOTIFYVIDEOBEGANRESIZE,
                     vz::NotifyVideoEndedResize::EVENT_NOTIFYVIDEOENDEDRESIZE});
    QList<QSizeF> resized;
    player->on<vz::NotifyVideoResized>(
        vz::NotifyVideoResized::EVENT_NOTIFYVIDEORESIZED,
        [&](vz::NotifyVideoResized &e) { resized << QSizeF(e.VideoWidth(), e.VideoHeight()); });
    show();
    EXPECT_TRUE(player->fitToScreen());
    stream()->picture(QSize(640, 360));
    EXPECT_EQ(resized, QList<QSizeF>{QSizeF(320, 180)});
    EXPECT_DOUBLE_EQ(player->CurrentVideoScale(), 0.5);
    EXPECT_EQ(player->VideoWidth(), 640);
    stream()->picture(QSize(640, 360)); // only the first picture sizes
    EXPECT_EQ(resized.size(), 1);

    // Switches from fitted to native size: scale 1 and the picture's own 640 by 360, even though
    // that is larger than the box.
    player->adjustVideoSize();
    EXPECT_EQ(resized.last(), QSizeF(640, 360));
    EXPECT_DOUBLE_EQ(player->CurrentVideoScale(), 1);

    // A width change re-applies native; the watch ends 300 or 350 ms later.
    const qint64 t0 = vt.now();
    player->setWidth(330);
    EXPECT_EQ(resized.last(), QSizeF(640, 360));
    EXPECT_DOUBLE_EQ(player->CurrentVideoScale(), 1);
    ASSERT_EQ(heard.size(), 1);
    // The began event carries the time of the width change itself, so it is raised during setWidth
    // and not by a later timer.
    EXPECT_EQ(heard[0], QStringLiteral("notifyVideoBeganResize@%1").arg(t0));
    vt.advance(400);
    ASSERT_EQ(heard.size(), 2);
    const qint64 ended = heard[1].section(u'@', 1).toLongLong() - t0;
    EXPECT_TRUE(ended == 300 || ended == 350) << ended;

    // Fit again, then a width change while the watch runs starts no second watch.
    player->adjustVideoSize();
    heard.clear();
    player->setWidth(300);
    vt.advance(20);
    player->setWidth(280);
    vt.advance(1000);
    EXPECT_EQ(heard.filter(QStringLiteral("Began")).size(), 1);
    EXPECT_EQ(heard.filter(QStringLiteral("Ended")).size(), 1);
}

// Controlling the video and announcing a mute are separate rights: an Admin has only the second.
// Without the first, the buttons must neither touch the stream nor raise an event. Muting one's
// own sound works for each role.
TEST_F(PlayerTest, RightsDecideTheLocalEffectAndTheEvent)
{
    const struct {
        Role role;
        bool controls, announcesMute;
    } cases[] = {{Role::Teacher, true, true},
                 {Role::Writer, true, true},
                 {Role::Admin, false, true},
                 {Role::Other, false, false}};
    for (const auto &c : cases) {
        becomes(c.role);
        log->clear();
        raised.clear();
        // The overlay outlives a round, so its position goes back to 0. Otherwise the 42 from the
        // slider could appear in the next role's play event.
        controls->adjustTracker(0);
        show();
        loaded(100, 1000, 1000);
        const int who = int(c.role);
        controls->togglePlayVideo(); // play
        EXPECT_EQ(logged(QStringLiteral("resume")), c.controls) << who;
        controls->togglePlayVideo(); // pause
        // A slider seek is a press followed by a release, and the release carries the position.
        controls->handleSliderPressed();
        controls->handleSliderRelease(42);
        EXPECT_EQ(logged(QStringLiteral("seek 42")), c.controls) << who;
        controls->toggleMute();
        EXPECT_DOUBLE_EQ(stream()->volume(), 0) << who << ": mutes locally for everyone";
        // Built in the order of the actions above, so the comparison checks the sequence too. Play
        // and pause both carry 0 because the scripted clock never moves between them.
        QStringList expected;
        if (c.controls)
            expected << QStringLiteral("notifyVideoPlayed 0 ") + kBoard
                     << QStringLiteral("notifyVideoPaused 0 ") + kBoard
                     << QStringLiteral("notifyVideoTracked 42 ") + kBoard;
        if (c.announcesMute)
            expected << QStringLiteral("notifyVideoMuted 1 ") + kBoard;
        EXPECT_EQ(raised, expected) << who;
        player->removeVideo();
        // The overlay keeps its mute after the video is removed. Without this, the next role's
        // toggle would turn the sound on and the volume check would fail.
        controls->forceMuteVideo(false);
    }
}

// Until a total is known the bar stays at 0 and still counts as buffering. After that it shows
// loaded / total at each 50 ms check, 250 / 1000 = 0.25, and ends the buffering state at 1.
TEST_F(PlayerTest, TheDownloadBarWaitsForTheSizeAndStopsWhenComplete)
{
    show();
    vt.advance(200);
    EXPECT_DOUBLE_EQ(controls->bufferProgress(), 0);
    EXPECT_TRUE(controls->isBuffering());
    stream()->download(250, 1000);
    vt.advance(50);
    EXPECT_DOUBLE_EQ(controls->bufferProgress(), 0.25);
    stream()->download(1000, 1000);
    vt.advance(50);
    EXPECT_DOUBLE_EQ(controls->bufferProgress(), 1);
    EXPECT_FALSE(controls->isBuffering());
}

TEST_F(PlayerTest, EachPlayArmsTheAutoHideAgain)
{
    becomes(Role::Writer);
    show();
    loaded(100, 1000, 1000);
    controls->show();
    player->playVideo(1);
    // Stops one millisecond before the 4 s limit and then steps onto it, which pins the delay
    // exactly.
    vt.advance(3999);
    EXPECT_TRUE(controls->showPlayer());
    vt.advance(1);
    EXPECT_FALSE(controls->showPlayer());

    controls->show();
    player->playVideo(2);
    controls->clickedOnPLayer(); // a tap cancels it
    // Longer than the 4 s delay, so a hide that had survived the tap would have fired by now.
    vt.advance(5000);
    EXPECT_TRUE(controls->showPlayer());
    player->playVideo(3);
    vt.advance(4000);
    EXPECT_FALSE(controls->showPlayer());
}

// Builds up a waiting seek, an armed hide, a resize watch and position tracking at the same time,
// then removes the video. None of them may act later on a closed stream.
TEST_F(PlayerTest, RemovalClosesTheStreamAndNothingFiresAfterwards)
{
    becomes(Role::Teacher);
    player->setSize(QSizeF(320, 240));
    show();
    // 10 of 1000 bytes make 1 s available, so the play at 50 is sure to be waiting at removal.
    loaded(100, 10, 1000);
    controls->show();
    player->playVideo(50); // waits for the download and arms the auto-hide
    player->setWidth(300); // and a resize watch
    ASSERT_TRUE(player->isWaitingForBuffer());
    ASSERT_TRUE(controls->hideIsPending());
    controls->startPlaying();

    QStringList after;
    // Registered after the width change, so heard starts empty and would receive only the end of
    // the watch that is still running.
    record(*player, {vz::NotifyVideoEndedResize::EVENT_NOTIFYVIDEOENDEDRESIZE});
    player->stopBufferingVideo();
    player->pauseVideo(0);
    player->removeVideo();
    EXPECT_EQ(log->last(), QStringLiteral("close"));
    EXPECT_EQ(controls->stream(), nullptr);
    // Ten virtual seconds outlast each of the pending delays. An unchanged log length then shows
    // that no timer reached the stream after its close.
    const qsizetype lines = log->size();
    vt.advance(10000);
    EXPECT_EQ(log->size(), lines);
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_TRUE(controls->showPlayer()) << "the pending hide did not fire";
    EXPECT_FALSE(controls->isTracking());
    EXPECT_FALSE(player->isVisible());
    player->setWidth(200);
    EXPECT_TRUE(heard.isEmpty());
}

} // namespace
