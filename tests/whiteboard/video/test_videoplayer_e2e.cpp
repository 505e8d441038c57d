// The shared video player on real downloads from roomsim's HTTP side: every kind of file plays
// with the duration ffprobe reads, a seek past the downloaded part of a slow download waits and
// lands, a played-and-sought file ends, a missing file is asked for four times and then
// reported, and a token in the query reaches the server unchanged.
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

// A loopback address that the nginx cases do not use, so both can run side by side.
const QString kHost = QStringLiteral("127.0.19.1");
const QString kBoard = QStringLiteral("_whiteboard_two");
// The slow file's download rate, bytes a second.
constexpr int kSlowRate = 60000;

// Runs the real player against a real server. The media files are made once and shared, while the
// server and the views are new for each case, so a request journal holds the requests of one case
// alone. Tests go from show() to a wait on player state, then compare the player with ffprobe and
// the server's journal with the expected requests.
class VideoE2E : public vz::test::HttpPlayerTest {
protected:
    // A failure is stored with its reason instead of being asserted here; SetUp then fails each
    // case with that reason.
    static void SetUpTestSuite()
    {
        s_media = new QTemporaryDir;
        QString why;
        s_ready = vz::test::makeTestMedia(s_media->path(), &why);
        s_why = why;
        // Plain HTML under a video name: the server delivers it successfully, but it cannot be
        // played. It is not written when making the media has already failed.
        QFile bogus(s_media->filePath(QStringLiteral("bogus.flv")));
        s_ready = s_ready && bogus.open(QIODevice::WriteOnly) &&
                  bogus.write("<html>this is no video</html>") > 0;
    }
    static void TearDownTestSuite()
    {
        // Deleting the object also removes the directory from disk. It happens after the last
        // TearDown, when no server is reading from it any more.
        delete s_media;
        s_media = nullptr;
    }

    // The order matters: files first, then the user and board in the room context, then the
    // server, and the views last. A failed assertion here skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(s_ready) << s_why.toStdString();
        RoomContext::resetForTesting();
        RoomContext::setCurrentUser(std::make_shared<vz::UserDTO>(
            QJsonObject{{QStringLiteral("clientId"), QStringLiteral("c-1")},
                        {QStringLiteral("isTeacher"), true}}));
        RoomContext::setCurrentWhiteboardId(kBoard);
        roomsim.setPorts(0, 0, 0);
        roomsim.setDurationSeconds(110);
        // Only slow.flv is throttled; the other files arrive at full speed. The arguments have to
        // be in place before start().
        roomsim.addArguments({QStringLiteral("--media-dir"), s_media->path(),
                              QStringLiteral("--media-rate"),
                              QStringLiteral("slow.flv=%1").arg(kSlowRate)});
        ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
        makeViews(kBoard);
    }
    // The views go first, so a stopping server cannot reach a live player as a failed load.
    // GoogleTest calls this even after a failed SetUp.
    void TearDown() override
    {
        dropViews();
        roomsim.stop();
        RoomContext::resetForTesting();
    }

    // Asks for the port at each call, so it is meant for use after the server has started. The
    // query is appended as given, without encoding, which the token test relies on.
    QString url(const QString &file, const QString &query = {}) const
    {
        QString out = QStringLiteral("http://") + kHost + u':' +
                      QString::number(roomsim.httpPort()) + QStringLiteral("/media/") + file;
        if (!query.isEmpty())
            out += u'?' + query;
        return out;
    }
    // The media requests in journal order, each as target and status, such as
    // "/media/missing.mp4?from=mobile 404". Other HTTP requests are left out.
    QStringList mediaTargets() const
    {
        QStringList out;
        for (const QJsonObject &e : roomsim.journal(QStringLiteral("http")))
            if (e.value(QStringLiteral("target")).toString().startsWith(QStringLiteral("/media/")))
                out << e.value(QStringLiteral("target")).toString() + u' ' +
                           QString::number(e.value(QStringLiteral("status")).toInt());
        return out;
    }
    // Gives -1 without a stream, so a wait for a positive time just goes on instead of using a
    // null pointer.
    double streamTime() const { return player->stream() ? player->stream()->time() : -1; }

    static inline QTemporaryDir *s_media = nullptr;
    static inline bool s_ready = false;
    static inline QString s_why;
    RoomsimFixture roomsim{kHost};
};

// The mp3 row is asked for under one name and served under another, because the address rewrite
// turns it into .flv. Its duration is therefore probed on the served file, and the picture checks
// are skipped.
TEST_F(VideoE2E, EveryKindOfFilePlaysWithItsDuration)
{
    const struct {
        const char *asked;
        const char *served;
        bool picture;
    } cases[] = {{"flv1.flv", "flv1.flv", true},
                 {"avc.flv", "avc.flv", true},
                 {"first.mp4", "first.mp4", true},
                 {"last.mp4", "last.mp4", true},
                 {"song.mp3", "song.flv", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        show(url(QString::fromLatin1(c.asked)));
        // The duration becomes positive when the metadata has arrived, so this is the wait for a
        // usable video.
        ASSERT_TRUE(RoomsimFixture::waitFor([&] { return player->duration() > 0; }, 15000));
        const double probed =
            vz::test::probeDuration(s_media->path() + u'/' + QLatin1String(c.served));
        EXPECT_NEAR(player->duration(), probed, 0.1);
        EXPECT_DOUBLE_EQ(controls->totalVideoTime(), player->duration());
        controls->togglePlayVideo();
        EXPECT_TRUE(RoomsimFixture::waitFor([&] { return streamTime() > 1.0; }, 10000));
        if (c.picture) {
            EXPECT_TRUE(RoomsimFixture::waitFor([&] { return player->VideoWidth() > 0; }, 10000));
            EXPECT_GT(player->holderWidth(), 0);
        }
        EXPECT_TRUE(errors.isEmpty());
        // The name has to be read now: after removeVideo the player no longer has the stream to
        // ask. The cast holds because the views here play through the HTTP stream.
        const QString file =
            static_cast<vz::media::HttpProgressiveStream *>(player->stream())->bufferFileName();
        EXPECT_TRUE(QFile::exists(file));
        player->stopBufferingVideo();
        player->pauseVideo(0);
        player->removeVideo();
        EXPECT_FALSE(QFile::exists(file)) << "the buffer goes with the stream";
        // The next file starts with new views, so no duration or picture width from this one can
        // satisfy its waits.
        makeViews(kBoard);
    }
    const QStringList targets = mediaTargets();
    EXPECT_TRUE(targets.contains(QStringLiteral("/media/song.flv 200")))
        << targets.join(u',').toStdString();
}

TEST_F(VideoE2E, ASeekPastTheDownloadedPartWaitsThenLandsAndAPlayedVideoEnds)
{
    show(url(QStringLiteral("slow.flv")));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return player->duration() > 0; }, 15000));
    const qint64 total = player->stream()->bytesTotal();
    ASSERT_GT(total, 0);
    // Close enough to the end that the throttled download has not got there, yet with 1.5 s left
    // to play afterwards.
    const double target = player->duration() - 1.5;
    player->trackVideo(target);
    EXPECT_TRUE(player->isWaitingForBuffer());
    // Confirms that the wait has a real cause: the download is still incomplete at this moment.
    EXPECT_LT(player->stream()->bytesLoaded(), total);
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !player->isWaitingForBuffer(); }, 20000));
    // The share of bytes must exceed the share of time. In a 10 s file the target would be 8.5, so
    // more than 85 % has to be loaded.
    EXPECT_GT(double(player->stream()->bytesLoaded()) / double(total), target / player->duration());
    EXPECT_NEAR(controls->currentTime(), target, 0.01);
    EXPECT_NEAR(streamTime(), target, 0.01);

    // Played from there, it reaches its end.
    controls->togglePlayVideo();
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return player->isEnded(); }, 10000));
    EXPECT_FALSE(controls->isVideoPlaying());
    // At the end the overlay shows the full duration exactly, not the last clock value.
    EXPECT_DOUBLE_EQ(controls->currentTime(), player->duration());
}

TEST_F(VideoE2E, AMissingFileIsAskedForFourTimesThenReported)
{
    show(url(QStringLiteral("missing.mp4")));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !errors.isEmpty(); }, 10000));
    EXPECT_EQ(errors, QStringList{kBoard});
    // One first attempt and three retries, each for the same rewritten address. Comparing the
    // whole list also rules out a fifth request.
    const QStringList expected(4, QStringLiteral("/media/missing.mp4?from=mobile 404"));
    EXPECT_EQ(mediaTargets(), expected);
}

// Here the request succeeds with status 200 and the failure comes from the content. It still has
// to use up one attempt each time, so a file reported as bad twice would show up as fewer than
// four requests.
TEST_F(VideoE2E, AFileThatIsNoVideoFailsEachAttemptOnce)
{
    show(url(QStringLiteral("bogus.flv")));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !errors.isEmpty(); }, 10000));
    EXPECT_EQ(errors, QStringList{kBoard});
    const QStringList expected(4, QStringLiteral("/media/bogus.flv?from=mobile 200"));
    EXPECT_EQ(mediaTargets(), expected);
}

// "%2F" and "%3D" must arrive still encoded, since decoding them would change the token. The added
// parameter comes after the existing ones, and the single entry shows that one request was enough.
TEST_F(VideoE2E, ATokenInTheQueryReachesTheServerUnchanged)
{
    show(url(QStringLiteral("flv1.flv"), QStringLiteral("token=a%2Fb%3D&u=1")));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return player->duration() > 0; }, 15000));
    EXPECT_EQ(mediaTargets(),
              QStringList{QStringLiteral("/media/flv1.flv?token=a%2Fb%3D&u=1&from=mobile 200")});
}

} // namespace
