// Streams that ffmpeg pushes into build/bin/roomsim as room-file streams, seen by this client as
// a student (the room with its controllers on bare parts): a participant's camera as FLV1 with
// Nellymoser, shown as a tile, and a shared desktop as Screen Video 2, handed to the boards.
// ffmpeg stamps each picture's frame number as the test camera does (sixteen bars across the
// top third, white for a set bit), so the client's pictures are read back in order. ffmpeg is
// bounded by -t and stopped by its process when the case ends.
#include "../platform/rtmp/peer/peerprocess.h"
#include "people/participantslistwindow.h"
#include "platform/media/mediaworker.h"
#include "platform/media/videocapture.h"
#include "room/context/roomcontext.h"
#include "room/roomui/roomparts.h"
#include "streaming/streamingcontroller.h"
#include "streaming/videobroadcastwindow.h"
#include "streaming/videoview.h"
#include "support/barepart.h"
#include "support/roomendtoend.h"
#include "support/roomsimfixture.h"
#include "whiteboard/whiteboardcontroller.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace vz;
using namespace vz::test;
using rtmp::test::PeerProcess;

namespace {

constexpr int W = 1024;
constexpr int H = 768;
const QString kCamera = QStringLiteral("peer-camera");
const QString kDesktop = QStringLiteral("peer-desktop");
const QString kBoard = QStringLiteral("_whiteboard");

bool waitFor(const std::function<bool()> &done, int ms = 10000)
{
    return RoomsimFixture::waitFor(done, ms);
}

// ffmpeg's test pattern of `size` at `rate` with the frame number drawn as the test camera
// draws it: the top third black, then one white bar for each set bit, most significant first.
QString stampedPattern(QSize size, int rate)
{
    constexpr int kBits = 16;
    QString graph = QStringLiteral("testsrc=size=%1x%2:rate=%3,drawbox=x=0:y=0:w=%1:h=%4:"
                                   "color=black:t=fill")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(rate)
                        .arg(size.height() / 3);
    for (int bit = 0; bit < kBits; ++bit) {
        const int x0 = bit * size.width() / kBits;
        const int x1 = (bit + 1) * size.width() / kBits;
        graph += QStringLiteral(",drawbox=x=%1:y=0:w=%2:h=%3:color=white:t=fill:"
                                "enable='mod(floor(n/%4),2)'")
                     .arg(x0)
                     .arg(x1 - x0)
                     .arg(size.height() / 3)
                     .arg(1 << (kBits - 1 - bit));
    }
    return graph;
}

// The frame numbers a view shows, each once, in the order shown.
class FrameNumbers {
public:
    explicit FrameNumbers(VideoView *view) : m_view(view) {}
    // Reads the picture shown now; true once `count` numbers were read.
    bool readAtLeast(int count)
    {
        if (m_view && m_view->hasPicture()) {
            const int n = media::TestVideoCapture::readFrameNumber(m_view->picture());
            if (n >= 0 && (numbers.isEmpty() || numbers.last() != n))
                numbers << n;
        }
        return numbers.size() >= count;
    }
    std::string text() const
    {
        QStringList out;
        for (int n : numbers)
            out << QString::number(n);
        return out.join(QLatin1Char(' ')).toStdString();
    }
    QList<int> numbers;

private:
    QPointer<VideoView> m_view;
};

class StreamingPeer : public RoomEndToEndTest {
protected:
    void SetUp() override
    {
        m_ffmpeg = PeerProcess::find(QStringLiteral("ffmpeg"));
        if (m_ffmpeg.isEmpty())
            GTEST_SKIP() << "ffmpeg not installed";
        ASSERT_NO_FATAL_FAILURE(RoomEndToEndTest::SetUp());
        window.resize(W, H);
        makeRoom(W, H, window.contentItem());
        room->setScreenWidth(W);
        room->setScreenHeight(H);
        parts.build(room.get(), W, H);
        barePart<ParticipantsListWindow>(room.get(), "participantsListWindow",
                                         {.size = QSizeF(W, H)});
        completeRoom();
    }

    void TearDown() override
    {
        publisher.stop();
        if (m_ffmpeg.isEmpty())
            return;
        RoomEndToEndTest::TearDown();
        media::MediaWorker::instance().drain();
    }

    // One room whose streams pushed from outside are the camera of Pia Peer, a participant
    // roomsim plays, and a shared desktop on the first board.
    static QJsonObject roomFile()
    {
        const QJsonObject pia{{"clientId", "scripted-pia"},
                              {"firstName", "Pia"},
                              {"lastName", "Peer"},
                              {"completeUserName", "Pia Peer"}};
        return {{"rooms",
                 QJsonArray{QJsonObject{
                     {"eventKey", "peer-room"},
                     {"participants",
                      QJsonArray{QJsonObject{{"name", "Pia Peer"}, {"clientId", "scripted-pia"}}}},
                     {"streams",
                      QJsonArray{QJsonObject{{"streamPublishedName", kCamera}, {"streamUser", pia}},
                                 QJsonObject{{"streamPublishedName", kDesktop},
                                             {"hasDesktopSharing", true},
                                             {"hasAudio", false},
                                             {"desktopSharingWhiteboardId", kBoard},
                                             {"desktopSharingWidth", 800},
                                             {"desktopSharingHeight", 600},
                                             {"streamUser", pia}}}}}}}};
    }

    // ffmpeg publishing `name` into the room for at most 30 s: the stamped pattern at
    // `size` and `rate`, a 440 Hz tone when `encode` names a sound codec.
    void publish(const RoomsimFixture &roomsim, const QString &name, QSize size, int rate,
                 const QStringList &encode, bool tone)
    {
        QStringList args{"-nostdin", "-v",    "error", "-re",
                         "-f",       "lavfi", "-i",    stampedPattern(size, rate)};
        if (tone)
            args << "-f"
                 << "lavfi"
                 << "-i"
                 << "sine=frequency=440:sample_rate=11025";
        args << "-t"
             << "30" << encode << "-f"
             << "flv"
             << "-rtmp_app" << roomsim.roomPath() << "-rtmp_playpath" << name
             << QStringLiteral("rtmp://%1:%2").arg(roomsim.host()).arg(roomsim.rtmpPort());
        ASSERT_TRUE(publisher.start(m_ffmpeg, args));
    }

    // The view shows at least four pictures of `size` whose frame numbers go up.
    void expectAdvancingPictures(VideoView *view, QSize size)
    {
        FrameNumbers frames(view);
        ASSERT_TRUE(waitFor([&] { return frames.readAtLeast(4); }, 15000))
            << "pictures shown: " << view->picturesShown() << "\n"
            << publisher.output().toStdString();
        EXPECT_TRUE(std::is_sorted(frames.numbers.begin(), frames.numbers.end())) << frames.text();
        EXPECT_EQ(view->pictureSize(), size);
    }

    VideoBroadcastWindow *tile(const QString &name) const
    {
        for (QQuickItem *t : room->streamingController()->visibleStreamingWindows()) {
            if (t->objectName() == name + StreamingController::VIDEONAMESUFIX)
                return qobject_cast<VideoBroadcastWindow *>(t);
        }
        return nullptr;
    }

    QQuickWindow window;
    RoomParts parts;
    PeerProcess publisher;

private:
    QString m_ffmpeg;
};

} // namespace

TEST_F(StreamingPeer, APushedCameraShowsAsTheParticipantsTileWithAdvancingPictures)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.37.1"));
    roomsim.setRooms(roomFile());
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    join(roomsim, QStringLiteral("Ben Student"));
    ASSERT_EQ(tile(kCamera), nullptr);

    publish(
        roomsim, kCamera, QSize(192, 144), 25,
        {"-c:v", "flv", "-q:v", "3", "-g", "25", "-c:a", "nellymoser", "-ar", "11025", "-ac", "1"},
        true);
    ASSERT_TRUE(waitFor([&] { return tile(kCamera) != nullptr; }))
        << publisher.output().toStdString() << roomsim.log().toStdString();
    VideoBroadcastWindow *shown = tile(kCamera);
    EXPECT_EQ(RoomContext::CurrentPlayingVideosCount(), 1);

    auto *view = qobject_cast<VideoView *>(shown->videoView());
    ASSERT_NE(view, nullptr);
    expectAdvancingPictures(view, QSize(192, 144));

    // ffmpeg ends its publish: the tile goes.
    publisher.stop();
    ASSERT_TRUE(waitFor([&] { return tile(kCamera) == nullptr; }));
    EXPECT_EQ(RoomContext::CurrentPlayingVideosCount(), 0);
}

TEST_F(StreamingPeer, APushedScreenVideo2DesktopReachesTheBoardsWithPictures)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.37.2"));
    roomsim.setRooms(roomFile());
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    join(roomsim, QStringLiteral("Ben Student"));
    WhiteboardController *boards = room->whiteboardController();
    ASSERT_NE(boards, nullptr);

    // A keyframe each second, so the player's first picture comes soon.
    publish(roomsim, kDesktop, QSize(800, 600), 10, {"-c:v", "flashsv2", "-g", "10", "-an"}, false);
    ASSERT_TRUE(waitFor([&] { return boards->desktopSharings().contains(kDesktop); }))
        << publisher.output().toStdString() << roomsim.log().toStdString();
    const WhiteboardController::DesktopSharing &sharing = boards->desktopSharings()[kDesktop];
    EXPECT_EQ(sharing.stream.DesktopSharingWhiteboardId, kBoard);
    EXPECT_EQ(sharing.stream.DesktopSharingWidth, 800);
    EXPECT_EQ(tile(kDesktop), nullptr) << "a desktop has no tile";
    EXPECT_EQ(RoomContext::CurrentPlayingVideosCount(), 0);

    auto *view = qobject_cast<VideoView *>(sharing.view.data());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("desktopSharingStreamVideo"));
    expectAdvancingPictures(view, QSize(800, 600));

    publisher.stop();
    ASSERT_TRUE(waitFor([&] { return !boards->desktopSharings().contains(kDesktop); }));
}
