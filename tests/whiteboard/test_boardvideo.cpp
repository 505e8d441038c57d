// The board manager's shared videos and shared desktops: videos placed from the status, the
// server's notices and the library, their strokes hidden until the picture has settled and then
// laid over it (following its scroll in native size), the video kept in step both ways, the
// hide-and-pause of the board switches and the editor, a video that cannot load, and desktops
// shown on their board, current or not. Players run on a scripted stream, desktops on a stand-in
// display, in virtual time.
#include "boardmanagerfixture.h"
#include "gateway/entities/streaminfo.h"
#include "platform/i18n/texts.h"
#include "platform/media/httpprogressivestream.h"
#include "video/scriptedstream.h"
#include "whiteboard/documentlibraryevents.h"
#include "whiteboard/pinchrecognizer.h"
#include "whiteboard/video/desktopsharingcomponent.h"
#include "whiteboard/video/videoplayercomponent.h"
#include "whiteboard/video/videoplayercontrols.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace vz;
using namespace vz::test;
using Status = media::ProgressiveStream::Status;

// A stand-in for the streaming side's video display: it reports the picture's size.
class FakeDisplay : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QSize pictureSize MEMBER size)
public:
    // The tests here leave it at the invalid default QSize(), so the sizes they expect of a
    // desktop come from the StreamInfo: a width of 800 there gives a holder 800 wide.
    QSize size;
};

// The fields of a paused, unmuted video, as the room status carries them too. The key stays
// "v.mp4" unless one is given, whatever the address says, so a test must not expect the two to
// agree.
QJsonObject videoFields(const QString &url, double time = 0, const QString &key = "v.mp4")
{
    return QJsonObject{{QStringLiteral("url"), url},
                       {QStringLiteral("currentTime"), time},
                       {QStringLiteral("playing"), false},
                       {QStringLiteral("mutted"), false},
                       {QStringLiteral("key"), key}};
}

// Replaces the players' stream with a scripted one, which the tests drive by hand: they report its
// data, picture or failure, then read what the player did from `log` and what was sent to the
// server from calls().
class BoardVideoTest : public BoardManagerTest {
protected:
    void SetUp() override
    {
        BoardManagerTest::SetUp();
        // The factory is a static default that captures this fixture, so it must not outlive the
        // test; TearDown puts the real one back.
        VideoPlayerComponent::setDefaultStreamFactory([this] {
            auto s = std::make_unique<ScriptedStream>(log);
            // The player gets the ownership with the return, and the list keeps a guarded pointer
            // that turns null once the stream is deleted.
            streams << s.get();
            return s;
        });
    }
    void TearDown() override
    {
        // The base is torn down first, while the scripted factory is still set, so nothing made on
        // the way out can open a real HTTP stream.
        BoardManagerTest::TearDown();
        VideoPlayerComponent::setDefaultStreamFactory(media::HttpProgressiveStream::factory());
    }
    // Replaces the current user halfway through a test if need be. The first flag decides in these
    // tests whether the user's play, pause and board switches act on the video for everyone; the
    // second lets the user write on the boards.
    static void teacher(bool isTeacher, bool writer)
    {
        RoomContext::setCurrentUser(std::make_shared<UserDTO>(QJsonObject{
            {QStringLiteral("clientId"), QStringLiteral("me")},
            {QStringLiteral("isTeacher"), isTeacher},
            {QStringLiteral("isAllowedToWriteInWhiteboard"), writer},
        }));
    }
    // The newest stream, which is the one to script after a load or a retry. It is null when none
    // was made, and also when the last one has been deleted.
    ScriptedStream *stream() const { return streams.isEmpty() ? nullptr : streams.last().data(); }
    // Null when the board has no player, so a test that expects none should ask videoPlayer()
    // instead of using the result.
    VideoPlayerControls *controls(const QString &id) const
    {
        VideoPlayerComponent *player = boards->videoPlayer(id);
        return player ? player->playerControls() : nullptr;
    }
    bool loading(const QString &id) const
    {
        // The loading flags are kept by board index, unlike the videos and document types, which
        // are kept by board id.
        return RoomContext::CurrentWhiteboardLoadingDocument().value(
            RoomContext::whiteboardIdToIndex(id));
    }
    // A video on `id` whose whole file is there and that plays.
    void playing(const QString &id)
    {
        boards->loadVideo(videoFields(QStringLiteral("http://h/v.mp4")), id);
        // The metadata and the complete download come before the toggle, so that playing does not
        // have to wait for data.
        stream()->metaData(100);
        stream()->download(100, 100);
        controls(id)->togglePlayVideo();
        // A failed ASSERT in a helper leaves the helper and not the test that called it.
        ASSERT_TRUE(controls(id)->isVideoPlaying());
        // Reading calls() also empties it, so the play message sent by a teacher's toggle does not
        // turn up in the test's own comparison.
        calls();
    }
    // The notice of a share's start and that of its end are built from the same values, the
    // published name included, so that the end matches the share it closes.
    static StreamInfo desktop(const QString &board, int w, int h)
    {
        StreamInfo info;
        info.StreamPublishedName = QStringLiteral("d1");
        info.HasDesktopSharing = true;
        info.DesktopSharingWhiteboardId = board;
        info.DesktopSharingWidth = w;
        info.DesktopSharingHeight = h;
        return info;
    }

    // Shared with each stream, so a "close" written while a stream goes away can still be read
    // after it. All streams of a test write here, and the entries of different players are told
    // apart by clearing it in between.
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    QList<QPointer<ScriptedStream>> streams;
};

TEST_F(BoardVideoTest, AReplayedVideosStrokesWaitForThePictureAndLieOverIt)
{
    const QJsonObject video{
        {QStringLiteral("url"), QStringLiteral("http://h/v.mp4?s={session.key}&t={user.token}")},
        {QStringLiteral("currentTime"), 12},
        {QStringLiteral("playing"), false},
        {QStringLiteral("mutted"), false},
        {QStringLiteral("key"), QStringLiteral("v.mp4")}};
    // The status keeps board one current and puts the video and two strokes on board three, so
    // everything below happens on a board that is not in view.
    status(One, QJsonArray{QJsonObject{
                    {QStringLiteral("id"), Three},
                    {QStringLiteral("currentVideo"), video},
                    {QStringLiteral("commands"),
                     QJsonArray{envelope("draw", paintParameters(0, QStringLiteral("a"))),
                                envelope("draw", paintParameters(1, QStringLiteral("b")))}}}});
    VideoPlayerComponent *player = boards->videoPlayer(Three);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->whiteboardId(), Three);
    ASSERT_TRUE(controls(Three));
    // The session key holds an "&" and the user token a space. Left as they are, the "&" would end
    // the parameter early, so they must arrive as %26 and %20; "from=mobile" is then joined to the
    // existing query with "&".
    EXPECT_EQ(player->lastLoadedVideoURL().toEncoded(),
              "http://h/v.mp4?s=k%261&t=t%202&from=mobile")
        << "placeholders encoded";
    EXPECT_DOUBLE_EQ(player->position(), 12);
    EXPECT_EQ(RoomContext::CurrentWhiteboardVideos().value(Three), "v.mp4");
    EXPECT_EQ(RoomContext::CurrentWhiteboardDocumentTypes().value(Three), "video");
    EXPECT_TRUE(RoomContext::IsCurrentDocumentAVideo().value(Three));
    EXPECT_TRUE(boards->isDocumentOnWhiteboards(QStringLiteral("v.mp4")));
    EXPECT_FALSE(messageShown(Three));
    EXPECT_EQ(boards->board(Three).strokes.size(), 2);
    EXPECT_EQ(player->size(), QSizeF(400, 300)) << "the player fills its board";

    ASSERT_TRUE(layer(Three));
    EXPECT_FALSE(layer(Three)->isVisible());
    EXPECT_TRUE(loading(Three));
    // Lets the player's first resize run out in virtual time. That alone must not show the strokes
    // of a video: the picture's size is still unknown.
    vt.advance(1000);
    EXPECT_FALSE(player->isWatchingSize()) << "the first resize has ended";
    EXPECT_FALSE(layer(Three)->isVisible()) << "no picture yet: no size to draw the strokes at";
    EXPECT_TRUE(loading(Three));
    EXPECT_FALSE(controls(Three)->showPlayer());

    // 800 x 400 on a board of 400 x 300 fits at 400 / 800 = 0.5 and covers 400 x 200. The 100 left
    // over in height is split, which puts the strokes 50 from the top.
    stream()->picture(QSize(800, 400));
    EXPECT_TRUE(layer(Three)->isVisible());
    EXPECT_FALSE(loading(Three));
    EXPECT_DOUBLE_EQ(layer(Three)->contentScale(), 0.5);
    EXPECT_EQ(layer(Three)->position(), QPointF(0, 50)) << "centred under the fitted picture";
    EXPECT_DOUBLE_EQ(boards->board(Three).scale, 0.5);
    EXPECT_EQ(boards->board(Three).offset, QPointF(0, 50));
    EXPECT_TRUE(controls(Three)->showPlayer()) << "shown to a writer";
    EXPECT_EQ(RoomContext::CurrentWhiteboardId(), One);

    // A resize of the board hides the strokes until it has settled.
    window->boardPart({}, Three)->setWidth(200);
    EXPECT_FALSE(layer(Three)->isVisible());
    // The scale follows the new width at once, 200 / 800 = 0.25, although the strokes stay hidden
    // until the resize has settled.
    EXPECT_DOUBLE_EQ(layer(Three)->contentScale(), 0.25);
    vt.advance(1000);
    EXPECT_TRUE(layer(Three)->isVisible());
    // At 0.25 the picture is 200 x 100, so (300 - 100) / 2 = 100 is left above it.
    EXPECT_EQ(layer(Three)->position(), QPointF(0, 100));
}

TEST_F(BoardVideoTest, TheKindAndThePlayedAddressFollowTheFile)
{
    // Both rows are loaded with the key "v.mp4", so the kind can come from the address alone. The
    // .mp3 is asked for as .flv, and the .mp4 keeps its query and gets "from=mobile" added.
    const struct {
        const char *url;
        const char *kind;
        const char *played;
        bool picture;
    } rows[] = {
        {"http://h/a/clip.mp3", "audio", "play http://h/a/clip.flv", false},
        {"http://h/a/clip.mp4?x=1", "video", "play http://h/a/clip.mp4?x=1&from=mobile", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.url);
        log->clear();
        // No board is named, so the video goes to the current one; the second row replaces the
        // player of the first there.
        boards->loadVideo(videoFields(QString::fromLatin1(row.url)));
        EXPECT_EQ(RoomContext::CurrentWhiteboardDocumentTypes().value(One), row.kind);
        EXPECT_TRUE(log->contains(QString::fromLatin1(row.played)))
            << log->join(u',').toStdString();
        vt.advance(1000);
        // A sound file never shows a picture: its settled first size ends the loading.
        EXPECT_EQ(loading(One), row.picture);
        EXPECT_EQ(layer(One)->isVisible(), !row.picture);
        EXPECT_EQ(controls(One)->showPlayer(), !row.picture);
    }
}

TEST_F(BoardVideoTest, TheVideoStaysInStepBothWays)
{
    // A teacher who may not write: sending the video's actions does not depend on the right to
    // write.
    teacher(true, false);
    boards->loadVideo(videoFields(QStringLiteral("http://h/v.mp4")));
    stream()->metaData(100);
    stream()->download(100, 100);
    calls();

    // The user's own actions act here first, then go to the server.
    controls(One)->togglePlayVideo();
    EXPECT_TRUE(controls(One)->isVideoPlaying());
    EXPECT_EQ(log->last(), "resume");
    controls(One)->handleSliderRelease(30);
    controls(One)->toggleMute();
    controls(One)->togglePlayVideo();
    // One message per action, in order. The pause carries 30 because the slider left the video
    // there, while the play before it went out with 0. Comparing the calls also empties them for
    // the check on the notices below.
    EXPECT_EQ(calls(), (QStringList{"whiteboard.playVideo(0, \"_whiteboard\")",
                                    "whiteboard.trackVideo(30, \"_whiteboard\")",
                                    "whiteboard.muteVideo(true, \"_whiteboard\")",
                                    "whiteboard.pauseVideo(30, \"_whiteboard\")"}));

    // The others' actions drive the player of the board named, or of the current board.
    WhiteboardGateway &gateway = WhiteboardGateway::Instance();
    log->clear();
    gateway.notifyVideoPlayed(40, One);
    EXPECT_TRUE(controls(One)->isVideoPlaying());
    // The notice's time is applied before playback resumes, so the stream seeks to 40 first and
    // does not play on from 30.
    EXPECT_EQ(*log, (QStringList{"seek 40", "resume"}));
    gateway.notifyVideoPaused(45, QJsonValue());
    EXPECT_FALSE(controls(One)->isVideoPlaying()) << "no board named: the current one";
    EXPECT_DOUBLE_EQ(controls(One)->currentTime(), 45);
    gateway.notifyVideoTracked(50, One);
    EXPECT_DOUBLE_EQ(controls(One)->currentTime(), 50);
    gateway.notifyVideoMuted(false, One);
    EXPECT_FALSE(controls(One)->isVideoMuted());
    log->clear();
    gateway.notifyVideoPlayed(10, Two); // no player there
    EXPECT_TRUE(log->isEmpty());
    // Covers all the notices since the last comparison. If they were sent on, the clients would
    // keep answering one another.
    EXPECT_TRUE(calls().isEmpty()) << "notices are not sent back";

    // The server takes the video away: the board is cleared with its message.
    gateway.notifyVideoUnloaded(QJsonValue());
    // The player's removal is finished by posted events, so these have to run before the player
    // and its stream can be checked as gone.
    VirtualTime::flushPosted();
    EXPECT_FALSE(boards->videoPlayer(One));
    EXPECT_TRUE(log->contains("close"));
    EXPECT_TRUE(messageShown(One));
    EXPECT_FALSE(boards->isDocumentOnWhiteboards(QStringLiteral("v.mp4")));
    EXPECT_FALSE(RoomContext::IsCurrentDocumentAVideo().value(One));
}

TEST_F(BoardVideoTest, BoardSwitchesAndTheEditorHideThePlayingVideosControls)
{
    // A teacher's switch pauses the old board's video, and says so before the switch.
    teacher(true, false);
    playing(One);
    controls(One)->show();
    boards->changeWhiteboard(Two);
    // The order matters: the pause must reach the server while the old board is still the current
    // one.
    EXPECT_EQ(calls(), (QStringList{"whiteboard.pauseVideo(0, \"_whiteboard\")",
                                    "whiteboard.changeCurrentWhiteboard(\"_whiteboard_two\")"}));
    EXPECT_FALSE(controls(One)->isVideoPlaying());
    EXPECT_FALSE(controls(One)->showPlayer());

    // The server's switch for someone who may not control the video: it plays on, unsaid.
    boards->whiteboardSelected(One);
    teacher(false, false);
    // Starts the video through a notice, since this user is neither a teacher nor a writer and has
    // no say over it.
    WhiteboardGateway::Instance().notifyVideoPlayed(5, One);
    ASSERT_TRUE(controls(One)->isVideoPlaying());
    controls(One)->show();
    // Empties the calls left by the steps above, so the next check sees what the server's switch
    // alone causes.
    calls();
    WhiteboardGateway::Instance().notifyNewWhiteboardSelected(Two);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(controls(One)->isVideoPlaying());
    EXPECT_FALSE(controls(One)->showPlayer());

    // Opening the editor hides the controls and leaves the video playing.
    teacher(true, true);
    boards->whiteboardSelected(One);
    calls();
    controls(One)->show();
    boards->showStrokesEditor();
    EXPECT_TRUE(RoomContext::ShowStrokesEditor());
    EXPECT_FALSE(controls(One)->showPlayer());
    // This user may control the video, yet the editor does not pause it as the teacher's board
    // switch did.
    EXPECT_TRUE(controls(One)->isVideoPlaying());
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(BoardVideoTest, TapsToggleTheControlsAndSwitchTheVideosSize)
{
    boards->loadVideo(videoFields(QStringLiteral("http://h/v.mp4")));
    // 800 x 600 has the board's own proportions: at 0.5 it covers 400 x 300 exactly, so no margin
    // enters into the positions below.
    stream()->picture(QSize(800, 600));
    vt.advance(1000);
    VideoPlayerComponent *player = boards->videoPlayer(One);
    VideoPlayerControls *c = controls(One);
    ASSERT_TRUE(c->showPlayer());
    boards->singleTap();
    // Hiding is checked after virtual time has run; showing, after the second tap, is checked at
    // once.
    vt.advance(1000);
    EXPECT_FALSE(c->showPlayer());
    boards->singleTap();
    EXPECT_TRUE(c->showPlayer());

    EXPECT_DOUBLE_EQ(player->CurrentVideoScale(), 0.5);
    boards->doubleTap();
    EXPECT_DOUBLE_EQ(player->CurrentVideoScale(), 1) << "native size";
    EXPECT_DOUBLE_EQ(layer(One)->contentScale(), 1);
    EXPECT_EQ(layer(One)->position(), QPointF(0, 0));
    boards->doubleTap();
    EXPECT_DOUBLE_EQ(player->CurrentVideoScale(), 0.5) << "fitted again";

    // A pinch on a video board is not heard.
    content(One)->setScale(1);
    // A whole gesture, update and end, so that a zoom wrongly begun would show in isZooming() or
    // in the content's scale, which was set to 1 just before.
    boards->pinch(PinchStep{PinchStep::Phase::Update, 2, 2, {}});
    boards->pinch(PinchStep{PinchStep::Phase::End, 1, 1, {}});
    EXPECT_FALSE(boards->isZooming());
    EXPECT_DOUBLE_EQ(content(One)->scale(), 1);
}

// In native size the picture scrolls inside the player: the strokes move with it.
TEST_F(BoardVideoTest, InNativeSizeTheStrokesFollowThePicturesScroll)
{
    boards->loadVideo(videoFields(QStringLiteral("http://h/v.mp4")));
    VideoPlayerComponent *player = boards->videoPlayer(One);
    // The skin's parts: the holder inside the scroll area's moving content.
    auto *scrolled = new QQuickItem(player);
    // The strokes' place is the sum of both positions: the scrolled item moves with the user and
    // the holder sits inside it. The test moves one at a time, with the other at 0, to check that
    // each is followed.
    auto *holder = new QQuickItem(scrolled);
    // The holder is looked up by this name, and it has to exist before the picture arrives and the
    // strokes are placed.
    holder->setObjectName(QStringLiteral("videoHolder"));
    stream()->picture(QSize(800, 600));
    boards->doubleTap(); // native: 800 x 600 on a 400 x 300 board
    ASSERT_DOUBLE_EQ(player->CurrentVideoScale(), 1);
    EXPECT_EQ(layer(One)->position(), QPointF(0, 0));
    scrolled->setPosition({-150, -80});
    EXPECT_EQ(layer(One)->position(), QPointF(-150, -80));
    EXPECT_EQ(boards->board(One).offset, QPointF(-150, -80));
    // A centred holder (a smaller picture) puts the strokes where it shows.
    scrolled->setPosition({});
    holder->setPosition({20, 10});
    EXPECT_EQ(layer(One)->position(), QPointF(20, 10));
}

TEST_F(BoardVideoTest, AVideoThatCannotLoadLeavesTheBoardSayingSo)
{
    const QString incompatible =
        Texts::Instance()->textOr(textKey("message.warning.videoPlayerIncompatible"), QString());
    // Without a text, the comparison with the board's message further down could pass on two empty
    // strings.
    ASSERT_FALSE(incompatible.isEmpty());
    const struct {
        const char *url;
        int failures;
    } rows[] = {
        {"http://h/missing.mp4", 4}, // every attempt not found
        {"file:///etc/passwd", 0},   // never asked for
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.url);
        // Makes stream() and the count below speak of this row's attempts alone.
        streams.clear();
        boards->loadVideo(videoFields(QString::fromLatin1(row.url), 0, "v.mp4"), Two);
        for (int i = 0; i < row.failures; ++i) {
            ASSERT_TRUE(stream());
            // Each report makes the player try again with a new stream, and stream() is then that
            // new one, so the loop answers four attempts in turn and not one attempt four times.
            stream()->report(Status::NotFound);
        }
        vt.advance(10);
        VirtualTime::flushPosted();
        // Four streams for the missing file mean that the fourth failure ends the attempts; none
        // for the other address means that it was refused before a stream was made.
        EXPECT_EQ(streams.size(), row.failures);
        EXPECT_FALSE(boards->videoPlayer(Two));
        EXPECT_FALSE(loading(Two));
        EXPECT_FALSE(RoomContext::IsCurrentDocumentAVideo().value(Two));
        EXPECT_EQ(window->boardMessage(Two), incompatible);
        EXPECT_TRUE(messageShown(Two));
        EXPECT_TRUE(boards->isDocumentOnWhiteboards(QStringLiteral("v.mp4")))
            << "the board still records the video";
    }
}

TEST_F(BoardVideoTest, TheLibraryAndTheServerPutVideosOnTheCurrentBoard)
{
    RoomContext::setShowDocumentsList(true);
    // The library hands over a name and an address. The address is used here to play, while the
    // server is told the name and a start time of 0.
    list->dispatchEvent(LoadVideoToWhiteboardEvent(QStringLiteral("song.mp3"),
                                                   QStringLiteral("http://h/song.mp3")));
    EXPECT_FALSE(RoomContext::ShowDocumentsList());
    EXPECT_TRUE(boards->videoPlayer(One)) << "shown here at once";
    EXPECT_EQ(RoomContext::CurrentWhiteboardDocumentTypes().value(One), "audio");
    EXPECT_EQ(calls(), QStringList{"whiteboard.loadVideo(\"song.mp3\", 0)"});

    boards->changeWhiteboard(Two);
    // Drops the message of the board switch, so the check on the notice below starts from nothing.
    calls();
    // The notice lists the address, the time and the key, and names no board, so the video lands
    // on the board current at that moment, now board two.
    WhiteboardGateway::Instance().notifyVideoLoaded(
        QJsonArray{QStringLiteral("http://h/v.mp4"), 7, QStringLiteral("v.mp4")});
    ASSERT_TRUE(boards->videoPlayer(Two));
    EXPECT_DOUBLE_EQ(boards->videoPlayer(Two)->position(), 7);
    EXPECT_EQ(RoomContext::CurrentWhiteboardVideos().value(Two), "v.mp4");
    EXPECT_TRUE(boards->videoPlayer(One)) << "the other board keeps its video";
    EXPECT_TRUE(calls().isEmpty());

    // Other content on the board replaces the player.
    documents();
    // Loading the document must take away the player and the board's entry among the videos, or
    // the board would still count as a video.
    boards->loadDocument(QStringLiteral("pic.png"), 1, Two);
    EXPECT_FALSE(boards->videoPlayer(Two));
    EXPECT_TRUE(RoomContext::CurrentWhiteboardVideos().value(Two).isEmpty());
    EXPECT_FALSE(RoomContext::IsCurrentDocumentAVideo().value(Two));
}

TEST_F(BoardVideoTest, ADesktopShowsOnItsBoardEvenWhenAnotherIsCurrent)
{
    documents();
    boards->loadDocument(QStringLiteral("doc.pdf"), 2);
    // Read before the share starts, to show that a desktop on board two leaves the pager of the
    // board in view alone.
    const QString pagerPage = pager->property("currentPage").toString();
    auto *display = new FakeDisplay;
    boards->notifyNewDesktopSharing(desktop(Two, 800, 400), display);

    DesktopSharingComponent *view = boards->desktopView(Two);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->streamedVideo(), display);
    EXPECT_TRUE(RoomContext::CurrentWhiteboardHasDesktopSharing().value(Two));
    EXPECT_FALSE(messageShown(Two));
    EXPECT_EQ(pager->property("currentPage").toString(), pagerPage) << "board one's pager stays";
    EXPECT_EQ(RoomContext::CurrentWhiteboardDocuments().value(One), "doc.pdf");
    // First shown at its own size, larger than the board: strokes from the corner.
    EXPECT_DOUBLE_EQ(view->CurrentVideoScale(), 1);
    // At scale 1 the 800 x 400 desktop exceeds the 400 x 300 board both ways, so there is no
    // margin to centre in and the strokes start at (0, 0).
    EXPECT_EQ(view->holderWidth(), 800);
    ASSERT_TRUE(layer(Two));
    EXPECT_FALSE(layer(Two)->isVisible()) << "hidden while the first resize runs";
    EXPECT_EQ(layer(Two)->position(), QPointF(0, 0));
    vt.advance(1000);
    EXPECT_TRUE(layer(Two)->isVisible());

    // On its board a double tap fits it: the strokes are centred, never above the board.
    boards->whiteboardSelected(Two);
    EXPECT_TRUE(boards->holdsSwipes());
    boards->doubleTap();
    EXPECT_DOUBLE_EQ(view->CurrentVideoScale(), 0.5);
    // Fitted at 400 / 800 = 0.5 the desktop covers 400 x 200, which leaves (300 - 200) / 2 = 50
    // above it.
    EXPECT_EQ(layer(Two)->position(), QPointF(0, 50));
    EXPECT_EQ(boards->board(Two).offset, QPointF(0, 50));
    EXPECT_FALSE(loading(Two));

    // Its end: the board is emptied with its message, the display given back and dropped.
    QPointer<FakeDisplay> gone(display);
    boards->notifyDesktopSharingRemoved(desktop(Two, 800, 400));
    // The deletion of the display is complete only after the posted events have run.
    VirtualTime::flushPosted();
    EXPECT_FALSE(boards->desktopView(Two));
    EXPECT_FALSE(RoomContext::CurrentWhiteboardHasDesktopSharing().value(Two));
    EXPECT_TRUE(messageShown(Two));
    EXPECT_FALSE(gone);
}

TEST_F(BoardVideoTest, ADocumentPlacedDuringAShareStaysWhenTheShareEnds)
{
    documents();
    boards->notifyNewDesktopSharing(desktop(One, 640, 480), new FakeDisplay);
    ASSERT_TRUE(boards->desktopView(One));
    boards->loadDocument(QStringLiteral("pic.png"));
    // The document has replaced the view, so the end of the share arrives for a board that no
    // longer shows it.
    EXPECT_FALSE(boards->desktopView(One));
    EXPECT_TRUE(RoomContext::CurrentWhiteboardHasDesktopSharing().value(One))
        << "a clear leaves the flag";
    boards->notifyDesktopSharingRemoved(desktop(One, 640, 480));
    EXPECT_EQ(RoomContext::CurrentWhiteboardDocuments().value(One), "pic.png");
    // Still the one fetch from placing the document: the end of the share neither clears the board
    // nor loads the page again, and just takes the flag back.
    EXPECT_EQ(fetched.size(), 1);
    EXPECT_FALSE(RoomContext::CurrentWhiteboardHasDesktopSharing().value(One));
    EXPECT_FALSE(messageShown(One));
}

} // namespace

#include "test_boardvideo.moc"
