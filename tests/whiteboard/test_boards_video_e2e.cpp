// A shared video on the boards, on the real connection against build/bin/roomsim over loopback:
// the room file puts a video (served by roomsim's HTTP side) on board three; this client's room
// view is a student, the teacher a gateway of its own. The student sees the video ready on
// entry, then follows the teacher's board switch, play and pause.
#include "boardparts.h"
#include "boardsroom.h"
#include "gateway/gateways/whiteboardgateway.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "support/roomsimfixture.h"
#include "tools/roomsim/roomsimclient.h"
#include "video/testmedia.h"
#include "whiteboard/strokelayeritem.h"
#include "whiteboard/video/videoplayercomponent.h"
#include "whiteboard/video/videoplayercontrols.h"
#include "whiteboard/whiteboardcontroller.h"
#include "whiteboard/whiteboardwindow.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

const QString Host = QStringLiteral("127.0.40.1");
const QString Three = QStringLiteral("_whiteboard_three");

// Board three shows flv1.flv (6 s, 320 x 240) from roomsim's media folder, with one stroke.
QJsonObject videoRoom(quint16 httpPort)
{
    const QString url =
        QStringLiteral("http://%1:%2/media/flv1.flv?s={session.key}").arg(Host).arg(httpPort);
    const QJsonArray boards{QJsonObject{
        {QStringLiteral("id"), Three},
        {QStringLiteral("currentVideo"), QJsonObject{{QStringLiteral("url"), url},
                                                     {QStringLiteral("currentTime"), 0},
                                                     {QStringLiteral("playing"), false},
                                                     {QStringLiteral("mutted"), false},
                                                     {QStringLiteral("key"), "flv1.flv"}}},
        {QStringLiteral("commands"),
         QJsonArray{QJsonArray{QStringLiteral("whiteboard"), 0, QStringLiteral("draw"),
                               paintParameters(0, QStringLiteral("paint0"))}}}}};
    return {{QStringLiteral("rooms"),
             QJsonArray{QJsonObject{
                 {QStringLiteral("eventKey"), QStringLiteral("video-room")},
                 {QStringLiteral("externalSystemKey"), QStringLiteral("demo")},
                 {QStringLiteral("instKey"), QStringLiteral("vantrelzym")},
                 {QStringLiteral("roles"),
                  QJsonObject{{QStringLiteral("Ana Teacher"), QStringLiteral("teacher")}}},
                 {QStringLiteral("whiteboards"), boards}}}}};
}

class BoardVideoEndToEnd : public BoardsRoomTest {
protected:
    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(media.isValid());
        ASSERT_TRUE(makeTestMedia(media.path(), &why)) << why.toStdString();
        BoardsRoomTest::SetUp();
    }
    int journalled(const QString &method) const
    {
        int n = 0;
        for (const QJsonObject &e : roomsim.journal(QStringLiteral("call")))
            n += e.value(QLatin1String("method")).toString() == method;
        return n;
    }

    QTemporaryDir media;
    RoomsimFixture roomsim{Host};
};

} // namespace

TEST_F(BoardVideoEndToEnd, TheStudentSeesTheVideoReadyAndFollowsTheTeacher)
{
    roomsim.setRooms(videoRoom(roomsim.httpPort()));
    roomsim.addArguments({QStringLiteral("--media-dir"), media.path()});
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    room->startRoomByURL(roomsim.launchLinks().at(0), QStringLiteral("vantrelzym://"));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return entries > 0; }, 8000));
    WhiteboardController *boards = room->whiteboardController();

    // On entry: board three holds the video, its file found and its duration read; its stroke
    // waits, hidden, for the picture to give the board its size.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return boards->videoPlayer(Three); }, 5000));
    VideoPlayerComponent *player = boards->videoPlayer(Three);
    VideoPlayerControls *controls = player->playerControls();
    ASSERT_TRUE(controls);
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return player->duration() > 0; }, 15000));
    EXPECT_NEAR(player->duration(), 6, 0.2);
    EXPECT_EQ(RoomContext::CurrentWhiteboardVideos().value(Three), "flv1.flv");
    EXPECT_EQ(boards->board(Three).strokes.size(), 1);
    auto *strokes = qobject_cast<StrokeLayerItem *>(
        board->boardPart(QStringLiteral("_strokes_container"), Three));
    ASSERT_TRUE(strokes);
    EXPECT_FALSE(strokes->isVisible());
    EXPECT_EQ(RoomContext::CurrentWhiteboardId(), "_whiteboard");
    EXPECT_FALSE(controls->isVideoPlaying());

    RoomsimClient teacher;
    WhiteboardGateway teacherBoards{teacher.gateway};
    teacher.connect(roomsim, 0, QStringLiteral("Ana Teacher"));
    ASSERT_TRUE(teacher.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << teacher.trace();

    // The teacher's board switch, play and pause: the student follows each.
    teacherBoards.changeWhiteboard(Three);
    ASSERT_TRUE(
        RoomsimFixture::waitFor([&] { return RoomContext::CurrentWhiteboardId() == Three; }, 5000));
    teacherBoards.playVideo(0, Three);
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return controls->isVideoPlaying(); }, 5000));
    ASSERT_TRUE(RoomsimFixture::waitFor(
        [&] { return player->stream() && player->stream()->time() > 1.0; }, 10000));
    // Playing, the picture has come and sized the board: the strokes show over it.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return player->VideoWidth() > 0; }, 10000));
    EXPECT_FALSE(RoomContext::CurrentWhiteboardLoadingDocument().value(2));
    EXPECT_DOUBLE_EQ(boards->board(Three).scale, player->CurrentVideoScale());
    EXPECT_TRUE(RoomsimFixture::waitFor([&] { return strokes->isVisible(); }, 3000));
    teacherBoards.pauseVideo(2.5, Three);
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !controls->isVideoPlaying(); }, 5000));
    EXPECT_DOUBLE_EQ(controls->currentTime(), 2.5);
    EXPECT_NEAR(player->stream()->time(), 2.5, 0.05);
    EXPECT_EQ(journalled(QStringLiteral("whiteboard.playVideo")), 1);
    EXPECT_EQ(journalled(QStringLiteral("whiteboard.pauseVideo")), 1);
    // The student may not control the video: nothing went out from this side.
    EXPECT_EQ(journalled(QStringLiteral("whiteboard.changeCurrentWhiteboard")), 1);
}
