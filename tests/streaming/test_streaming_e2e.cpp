// The own broadcast and remote streams against build/bin/roomsim over loopback: this client (the
// room with its controllers, the test capture devices on) and a second participant on a plain
// connection that publishes the test camera through a media publisher, or plays this client.
#include "gateway/gateways/zymgateway.h"
#include "people/participantslistwindow.h"
#include "platform/device/keepawake.h"
#include "platform/i18n/texts.h"
#include "platform/media/audiocapture.h"
#include "platform/media/mediapublisher.h"
#include "platform/media/mediaworker.h"
#include "platform/media/streambinding.h"
#include "platform/media/videocapture.h"
#include "platform/rtmp/clientobject.h"
#include "platform/rtmp/netstatusevent.h"
#include "platform/rtmp/netstream.h"
#include "platform/rtmp/rtmpconnection.h"
#include "room/components/popupcomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "room/events/roomevent.h"
#include "room/roomui/roomparts.h"
#include "room/storage/appstoragemanager.h"
#include "shell/properties/tabletproperties.h"
#include "streaming/camera.h"
#include "streaming/mutestreamevent.h"
#include "streaming/streamingcontroller.h"
#include "streaming/streamingdevicesmanager.h"
#include "streaming/streammingwindow.h"
#include "streaming/videobroadcastcomponent.h"
#include "streaming/videobroadcastwindow.h"
#include "streaming/videoview.h"
#include "support/quietkeepawake.h"
#include "support/roomsimfixture.h"
#include "support/roomsimparticipant.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

using namespace vz;
using namespace vz::test;

namespace {

using Participant = RoomsimParticipant;

using Entries = RoomsimFixture::Entries;

constexpr int W = 1024;
constexpr int H = 768;
const QString kTeacher = QStringLiteral("Ana Teacher");

// Gives a condition ten seconds unless the caller sets another limit, such as the 15000 ms for the
// participant's entry and the tile over RTMPT.
bool waitFor(const std::function<bool()> &done, int ms = 10000)
{
    return RoomsimFixture::waitFor(done, ms);
}

// One compact JSON object per line, for failure messages. An assertion evaluates its streamed text
// only when it fails, so the dump shows the journal as it is at that moment.
std::string dump(const Entries &entries)
{
    QStringList out;
    for (const QJsonObject &e : entries)
        out << QString::fromUtf8(QJsonDocument(e).toJson(QJsonDocument::Compact));
    return out.join(QLatin1Char('\n')).toStdString();
}

// The test camera published by a plain participant under its broadcast id, handed over to
// the stream as the client does it.
struct PublishedCamera {
    // The members are built before this body runs, so the binding already joins stream and
    // publisher when publish is called. The stream keeps using the participant's connection:
    // declare the participant first, so that it is destroyed last.
    explicit PublishedCamera(Participant &who) : stream(&who.connection)
    {
        publisher.attachCamera(&camera);
        camera.acquire();
        stream.publish(who.broadcastId);
    }
    // Covers a test that returns early from a failed ASSERT: the camera is still released and the
    // stream closed.
    ~PublishedCamera() { end(); }
    void end()
    {
        // Tests call end() themselves to make the participant leave, and the destructor calls it
        // again; the exchange lets only the first call through.
        if (std::exchange(ended, true))
            return;
        camera.release();
        stream.close();
    }

    media::TestVideoCapture camera;
    media::MediaPublisher publisher;
    rtmp::NetStream stream;
    // Declared after the stream and the publisher because it holds pointers to both: members are
    // destroyed in reverse order, so the binding goes first.
    media::PublishBinding binding{&stream, &publisher};
    bool ended = false;
};

// Waits until the view has shown `count` more distinct test-pattern numbers, added to
// `numbers`; every number kept, earlier ones included, must follow in rising order.
::testing::AssertionResult framesAdvance(const VideoView *view, QList<int> &numbers, int count = 3)
{
    // The target is relative to what the list already holds: an empty list with count 3 waits for
    // 3 numbers, a list of 3 waits for 6. A second call with the same list therefore proves that
    // new pictures came.
    const qsizetype wanted = numbers.size() + count;
    const bool done = RoomsimFixture::waitFor(
        [&] {
            if (view->hasPicture()) {
                const int n = media::TestVideoCapture::readFrameNumber(view->picture());
                // A negative result means no number could be read from the picture. Only the last
                // number is compared, so a picture polled twice counts once, while a step back
                // such as 7, 8, 7 is kept and fails the order check below.
                if (n >= 0 && (numbers.isEmpty() || n != numbers.last()))
                    numbers << n;
            }
            return numbers.size() >= wanted;
        },
        15000);
    if (!done) {
        return ::testing::AssertionFailure()
               << "distinct frame numbers " << numbers.size() << " of " << wanted
               << ", pictures shown " << view->picturesShown();
    }
    // is_sorted accepts equal neighbours, but the filter above never adds one, so passing means
    // strictly rising. Gaps are allowed, since polling may miss pictures.
    if (!std::is_sorted(numbers.begin(), numbers.end()))
        return ::testing::AssertionFailure() << "frame numbers out of order";
    return ::testing::AssertionSuccess();
}

// Sets up the client side only: the room in a window, with test devices. Each test then starts its
// own roomsim, calls join to enter the room, and compares what the client shows with what the
// server's journal recorded. The gateway, the device manager and RoomContext are shared by the
// whole process, so what SetUp changes there has to be undone or reset for the next test.
class StreamingEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The limit is static and outlives the fixture, so the old value is kept here for TearDown
        // to put back.
        m_loopLimit = ZymGateway::MAX_AMOUNT_OF_RECONNECTIONS;
        ZymGateway::MAX_AMOUNT_OF_RECONNECTIONS = 1000;
        KeepAwake::Instance().setBackend(std::make_unique<vz::test::QuietKeepAwake>());
        RoomContext::resetForTesting();
        Texts::Instance()->setLocale(QStringLiteral("en_US"));
        ASSERT_TRUE(storage.isValid());
        AppStorageManager::Instance().setStorageDirectory(storage.path());
        AppStorageManager::Instance().setShowHelpPopupOnConnect(false);
        // RoomContext is given a pointer to a member of this fixture; TearDown sets it back to
        // null before that member is destroyed.
        RoomContext::setCurrentDeviceProperties(&tablet);
        StreamingDevicesManager *devices = StreamingDevicesManager::Instance();
        // Both factories ignore their int argument, so either camera gives the numbered test
        // pattern that framesAdvance can read, and no real device is opened.
        devices->setCaptureFactories(
            [](int, QObject *parent) { return new media::TestVideoCapture(parent); },
            [](int, QObject *parent) { return new media::TestAudioCapture(440, 0.5, parent); });
        devices->setCameras({{QStringLiteral("front"), Camera::Position::Front},
                             {QStringLiteral("back"), Camera::Position::Back}});
        devices->setMicrophones({QStringLiteral("Built-in")});

        window.resize(W, H);
        room = std::make_unique<RoomComponent>(window.contentItem());
        room->setSize(QSizeF(W, H));
        room->setScreenWidth(W);
        room->setScreenHeight(H);
        // The parts and the participants list are added before completeBare, so that they are in
        // place when the room completes.
        parts.build(room.get(), W, H);
        auto *list = new ParticipantsListWindow(room.get());
        list->setObjectName(QStringLiteral("participantsListWindow"));
        list->setSize(QSizeF(W, H));
        list->completeBare();
        room->completeBare();
        // The listener captures this fixture. That holds because TearDown destroys the room while
        // the fixture still exists.
        room->addEventListener(RoomEvent::EVENT_SUCCESSENTERROOM, [this](Event &) { ++entered; });
    }

    void TearDown() override
    {
        // The gateway is a singleton and outlives the room, so its reconnecting is ended first,
        // while the limit is still the raised one.
        ZymGateway::Instance().stopTryingToReconnect(true);
        room.reset();
        StreamingDevicesManager *devices = StreamingDevicesManager::Instance();
        devices->setCameras({}, false);
        devices->setMicrophones({}, false);
        devices->setCaptureFactories({}, {});
        media::MediaWorker::instance().drain();
        RoomContext::setCurrentDeviceProperties(nullptr);
        ZymGateway::MAX_AMOUNT_OF_RECONNECTIONS = m_loopLimit;
    }

    // Describes one room in which only kTeacher is given the teacher role; joining under another
    // name, as the Ben Student tests do, leaves the client without it.
    static QJsonObject roomFile(const QJsonObject &extra = {})
    {
        QJsonObject room{{"eventKey", "streams-room"},
                         {"roles", QJsonObject{{kTeacher, "teacher"}}}};
        // insert replaces a key that is already there: passing "publishDenied" adds to the room,
        // while passing "roles" would replace the whole role map and with it the teacher.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            room.insert(it.key(), it.value());
        return {{"rooms", QJsonArray{room}}};
    }

    // Enters the room through a launch link as a user would, and returns once the room is entered
    // and no pop-up is left. Needs a started roomsim with at least one launch link.
    void join(RoomsimFixture &roomsim, const QString &displayName)
    {
        QString link = roomsim.launchLinks().first();
        // The pattern stops at the next "&", so the link's other parameters stay as they are. The
        // name is percent-encoded: "Ana Teacher" becomes "Ana%20Teacher".
        link.replace(QRegularExpression(QStringLiteral("displayName=[^&]*")),
                     QStringLiteral("displayName=") + QUrl::toPercentEncoding(displayName));
        room->startRoomByURL(link, QStringLiteral("vantrelzym://"));
        ASSERT_TRUE(waitFor([&] { return entered > 0; }, 8000));
        UIController *ui = room->uiController();
        // Entering may leave a pop-up open. It is closed and waited out here, so a pop-up seen
        // later in a test comes from what that test did.
        if (ui->notificationsPopup())
            ui->cleanPopup();
        ASSERT_TRUE(waitFor([] { return !RoomContext::IsShowingPopUp(); }));
    }

    StreamingController *streaming() const { return room->streamingController(); }
    // Looks the tile up afresh on each call and gives null when no visible tile has that name,
    // which is how the tests wait for a tile to come or go.
    VideoBroadcastWindow *tile(const QString &name) const
    {
        for (QQuickItem *t : streaming()->visibleStreamingWindows()) {
            if (t->objectName() == name + StreamingController::VIDEONAMESUFIX)
                return qobject_cast<VideoBroadcastWindow *>(t);
        }
        return nullptr;
    }
    // Filters the journal entries of one kind. Stream entries such as "publish" and "play" are
    // matched by their name, "call" entries by their method.
    static Entries kind(const RoomsimFixture &roomsim, const QString &kind, const QString &name)
    {
        Entries out;
        for (const QJsonObject &e : roomsim.journal(kind)) {
            // A missing key reads as an empty string, so an empty name would match entries that
            // lack either key; callers must pass a real name.
            if (e.value(QLatin1String("name")).toString() == name ||
                e.value(QLatin1String("method")).toString() == name)
                out << e;
        }
        return out;
    }

    QTemporaryDir storage;
    TabletProperties tablet;
    QQuickWindow window;
    std::unique_ptr<RoomComponent> room;
    RoomParts parts;
    int entered = 0;

private:
    int m_loopLimit = 0;
};

} // namespace

TEST_F(StreamingEndToEnd, TheTeachersBroadcastIsSeenAndMutedAndARemoteTileDecodes)
{
    // Each test gives its simulator a loopback address of its own, so the servers of different
    // tests don't compete for the same address and port.
    RoomsimFixture roomsim(QStringLiteral("127.0.16.1"));
    roomsim.setRooms(roomFile());
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    join(roomsim, kTeacher);
    const QString own = RoomContext::CurrentUser()->BroadcastId();
    ASSERT_FALSE(own.isEmpty());

    Participant ben(roomsim, false, QStringLiteral("Ben Student"));
    // Ben has to be in the room before the broadcast starts, since his callbacks are the proof
    // that it was announced.
    ASSERT_TRUE(waitFor([&] { return ben.entered(); })) << dump(roomsim.journal());

    // The own broadcast, started from the configuration pop-up: published under the broadcast
    // id, described with video, announced.
    UIController *ui = room->uiController();
    ui->openBroadcastConfigWindow();
    // The right type is not enough: the OK is tapped only once the pop-up has reached the Shown
    // stage.
    ASSERT_TRUE(waitFor([&] {
        PopUpComponent *popup = ui->notificationsPopup();
        return popup && popup->Type() == PopUpComponent::BROADCAST_CONFIG_POPUP &&
               popup->stage() == PopUpComponent::Stage::Shown;
    }));
    EXPECT_EQ(RoomContext::CurrentBroadcastStream(), nullptr) << "nothing before the OK";
    ui->notificationsPopup()->okTapped();
    ASSERT_NE(RoomContext::CurrentBroadcastStream(), nullptr);
    // Ben's callback serves as the sign that the server has handled the publish, so the publish
    // and streamInfo entries below are read without another wait.
    ASSERT_TRUE(waitFor([&] {
        return !ben.callbacksNamed(QStringLiteral("notifyNewStreamInRoom")).empty();
    })) << dump(roomsim.journal());
    const Entries publish = kind(roomsim, QStringLiteral("publish"), own);
    ASSERT_EQ(publish.size(), 1) << dump(roomsim.journal());
    EXPECT_EQ(publish[0].value("type").toString(), QStringLiteral("live"));
    // The first callback's arguments are an array whose first element describes the stream.
    const QJsonObject announced =
        ben.callbacksNamed(QStringLiteral("notifyNewStreamInRoom"))[0].toArray().at(0).toObject();
    EXPECT_EQ(announced.value("streamPublishedName").toString(), own);
    EXPECT_EQ(announced.value("hasVideo"), QJsonValue(true));
    // Collects the descriptions sent for the own stream. There may be several, and the checks
    // below take the last one as the current state.
    Entries infos;
    for (const QJsonObject &e : roomsim.journal(QStringLiteral("streamInfo"))) {
        if (e.value("value").toObject().value("streamId").toString() == own)
            infos << e;
    }
    ASSERT_FALSE(infos.isEmpty()) << dump(roomsim.journal());
    EXPECT_EQ(infos.last().value("keys").toArray().size(), 9);
    EXPECT_EQ(infos.last().value("value").toObject().value("hasVideo"), QJsonValue(true));

    // The teacher mutes the video: the server is told with the stream name.
    streaming()->muteVideoBroadcast(true);
    ASSERT_TRUE(waitFor([&] {
        return !kind(roomsim, QStringLiteral("call"),
                     QStringLiteral("conference.notifyStreamVideoMuted"))
                    .isEmpty();
    }));
    EXPECT_EQ(kind(roomsim, QStringLiteral("call"),
                   QStringLiteral("conference.notifyStreamVideoMuted"))[0]
                  .value("args")
                  .toArray(),
              QJsonArray{own});
    // Nothing is waited for here, so zero callbacks pass as well; the bound only rules out Ben
    // being told twice.
    EXPECT_TRUE(ben.callbacksNamed(QStringLiteral("streamVideoMuted")).size() <= 1);

    // Ben publishes the test camera: this client opens two play streams and its tile decodes
    // pictures whose frame numbers advance.
    PublishedCamera benCamera(ben);
    ASSERT_TRUE(waitFor([&] { return tile(ben.broadcastId) != nullptr; }))
        << dump(roomsim.journal());
    auto *view = qobject_cast<VideoView *>(tile(ben.broadcastId)->videoView());
    ASSERT_NE(view, nullptr);
    QList<int> numbers;
    ASSERT_TRUE(framesAdvance(view, numbers));
    ASSERT_TRUE(waitFor([&] {
        // The flags start anew on each poll, so both kinds must be present in one reading of the
        // journal: one play stream with the sound off for the picture, and one with the picture
        // off for the sound.
        bool noSound = false, noPicture = false;
        for (const QJsonObject &p : kind(roomsim, QStringLiteral("play"), ben.broadcastId)) {
            noSound |= !p.value("receiveAudio").toBool() && p.value("receiveVideo").toBool();
            noPicture |= p.value("receiveAudio").toBool() && !p.value("receiveVideo").toBool();
        }
        return noSound && noPicture;
    })) << dump(roomsim.journal());

    // A local mute of Ben's sound: receiveAudio false on the sound stream, no call.
    const qsizetype callsBefore = roomsim.journal(QStringLiteral("call")).size();
    MuteStreamEvent mute(MuteStreamEvent::EVENT_MUTEAUDIO, ben.broadcastId, true);
    tile(ben.broadcastId)->dispatchEvent(mute);
    ASSERT_TRUE(waitFor([&] {
        // Before the mute the two streams stand at audio/video false/true and true/false, so none
        // is silent. The mute turns the second into false/false, which makes one; a count of two
        // would mean the picture was stopped as well.
        int silent = 0;
        for (const QJsonObject &p : kind(roomsim, QStringLiteral("play"), ben.broadcastId))
            silent += !p.value("receiveAudio").toBool() && !p.value("receiveVideo").toBool();
        return silent == 1;
    })) << dump(roomsim.journal());
    // Nothing but the receive switch is sent.
    const Entries after = roomsim.journal(QStringLiteral("call")).mid(callsBefore);
    ASSERT_EQ(after.size(), 1) << dump(after);
    EXPECT_EQ(after[0].value("method").toString(), QStringLiteral("receiveAudio"));
    EXPECT_EQ(after[0].value("args").toArray(), QJsonArray{false});

    // Ben leaves: his tile goes; the own tile stays.
    benCamera.end();
    ben.connection.close();
    ASSERT_TRUE(waitFor([&] { return tile(ben.broadcastId) == nullptr; }))
        << dump(roomsim.journal());
    EXPECT_NE(tile(own), nullptr);
    streaming()->stopBroadcasting();
    // A room without a video window counts as showing no streams, hence the null case.
    EXPECT_TRUE(qobject_cast<StreammingWindow *>(room->videoWindow()) == nullptr ||
                qobject_cast<StreammingWindow *>(room->videoWindow())->noStreamingsShown());
}

TEST_F(StreamingEndToEnd, ADeniedPublishShowsTheNoticeAndStops)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.16.2"));
    // The single empty rule names no stream or user; the test relies on it to refuse the teacher's
    // publish.
    roomsim.setRooms(roomFile({{"publishDenied", QJsonArray{QJsonObject{}}}}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    join(roomsim, kTeacher);
    const QString own = RoomContext::CurrentUser()->BroadcastId();
    streaming()->startBroadcasting();
    // Shows that a stream did exist. Without this check the next wait would pass at once if the
    // broadcast had never started.
    ASSERT_NE(RoomContext::CurrentBroadcastStream(), nullptr);
    ASSERT_TRUE(waitFor([] { return !RoomContext::CurrentBroadcastStream(); }))
        << dump(roomsim.journal());
    ASSERT_TRUE(waitFor([&] {
        // The mode is checked because a play stream could be closed under the same name.
        for (const QJsonObject &e : kind(roomsim, QStringLiteral("streamClose"), own)) {
            if (e.value("mode").toString() == QStringLiteral("publish"))
                return true;
        }
        return false;
    })) << dump(roomsim.journal());
    // join returned with no pop-up showing, so this one was opened after the broadcast was
    // started.
    EXPECT_TRUE(RoomContext::IsShowingPopUp()) << "the refused-publish notice";
    EXPECT_EQ(tile(own), nullptr);
}

TEST_F(StreamingEndToEnd, AStudentSeesTheTeachersMuteMarkKeepsReceivingAndLosesTheTileAtTheLeave)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.36.1"));
    roomsim.setRooms(roomFile());
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    join(roomsim, QStringLiteral("Ben Student"));
    auto *window = qobject_cast<StreammingWindow *>(room->videoWindow());
    ASSERT_NE(window, nullptr);
    // Fixes the starting state, so that the placeholder going with the tile and coming back at the
    // leave are both seen as changes.
    EXPECT_TRUE(window->noStreamingsShown());

    Participant ana(roomsim, false, kTeacher);
    ASSERT_TRUE(waitFor([&] { return ana.entered(); })) << dump(roomsim.journal());
    PublishedCamera anaCamera(ana);
    ASSERT_TRUE(waitFor([&] { return tile(ana.broadcastId) != nullptr; }))
        << dump(roomsim.journal());
    // This pointer is good only while the tile is in the room; after the leave the test goes back
    // to looking the tile up by name.
    VideoBroadcastWindow *anaTile = tile(ana.broadcastId);
    auto *view = qobject_cast<VideoView *>(anaTile->videoView());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(window->noStreamingsShown());
    QList<int> numbers;
    ASSERT_TRUE(framesAdvance(view, numbers));
    EXPECT_FALSE(anaTile->broadcastComponent()->VideoMutedBySender());

    // The teacher mutes the video: the server hears the stream name, the student's tile shows
    // the sender's mark, and its play streams stay as they were.
    const auto receiveCalls = [&] {
        // Counts both kinds of receive switch, adding 1 for a call that matches either method.
        qsizetype n = 0;
        for (const QJsonObject &call : roomsim.journal(QStringLiteral("call"), 1)) {
            const QString method = call.value("method").toString();
            n += method == QLatin1String("receiveVideo") || method == QLatin1String("receiveAudio");
        }
        return n;
    };
    // Taken before Ana's call, as the baseline for the comparison after the mute.
    const qsizetype receivesBefore = receiveCalls();
    ana.connection.call(QStringLiteral("conference.notifyStreamVideoMuted"), {},
                        {amf::Value(ana.broadcastId)});
    // The mark reaches this client by way of the server, so once it shows, Ana's call is already
    // in the journal and can be checked without waiting.
    ASSERT_TRUE(waitFor([&] { return anaTile->broadcastComponent()->VideoMutedBySender(); }))
        << dump(roomsim.journal());
    const Entries muted =
        kind(roomsim, QStringLiteral("call"), QStringLiteral("conference.notifyStreamVideoMuted"));
    ASSERT_EQ(muted.size(), 1);
    EXPECT_EQ(muted[0].value("args").toArray(), QJsonArray{ana.broadcastId});
    EXPECT_FALSE(anaTile->broadcastComponent()->VideoMutedByClient()) << "the local flag stays";
    EXPECT_FALSE(anaTile->broadcastComponent()->AudioMutedBySender());
    // The same list is passed again, so three further pictures must arrive after the mute, with
    // numbers above the earlier ones. Ana's camera goes on publishing: her call only announces a
    // mute.
    ASSERT_TRUE(framesAdvance(view, numbers)) << "the tile keeps receiving";
    // Compared after the wait for pictures, which leaves time for an unwanted receive call to show
    // up.
    EXPECT_EQ(receiveCalls(), receivesBefore) << "a sender's mute sends nothing";
    EXPECT_TRUE(RoomContext::CurrentPlayingStreams().value(ana.broadcastId +
                                                           StreamingController::VIDEONAMESUFIX));

    // The teacher leaves: the tile goes, both play streams are emptied, the placeholder shows.
    anaCamera.end();
    ana.connection.close();
    ASSERT_TRUE(waitFor([&] { return tile(ana.broadcastId) == nullptr; }))
        << dump(roomsim.journal());
    EXPECT_TRUE(window->noStreamingsShown());
    EXPECT_EQ(RoomContext::CurrentPlayingVideosCount(), 0);
    // value() gives null for a missing key as well as for a stored null, so the check holds
    // whether the entry was removed or emptied.
    for (const QString &suffix :
         {StreamingController::VIDEONAMESUFIX, StreamingController::AUDIONAMESUFIX})
        EXPECT_EQ(RoomContext::CurrentPlayingStreams().value(ana.broadcastId + suffix), nullptr);
    EXPECT_TRUE(streaming()->visibleStreamingWindows().isEmpty());
}

TEST_F(StreamingEndToEnd, TheWholeRoomOverRtmptAfterTheRetryLadder)
{
    // Nothing listens on the RTMP port: the client's three RTMP attempts are refused and the
    // fourth goes over RTMPT, as does the teacher.
    RoomsimFixture roomsim(QStringLiteral("127.0.36.2"));
    roomsim.setPorts(0, 80, 8080);
    roomsim.setRooms(roomFile());
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    // 1935 is the standard RTMP port. If the simulator listened there, a direct attempt could
    // succeed and the fallback would not be tested.
    ASSERT_NE(roomsim.rtmpPort(), 1935);
    join(roomsim, QStringLiteral("Ben Student"));
    const Entries connects = roomsim.journal(QStringLiteral("connect"));
    // The refused attempts never reach the simulator, so four attempts leave a single connect
    // entry, that of the last one.
    ASSERT_EQ(connects.size(), 1) << dump(connects);
    EXPECT_EQ(connects[0].value("transport").toString(), QStringLiteral("rtmpt"));
    // A join starts with the protocol unset: only the ladder's last step chooses RTMPT.
    ASSERT_NE(ZymGateway::Instance().connectionParams(), nullptr);
    EXPECT_EQ(ZymGateway::Instance().connectionParams()->Protocol(), QStringLiteral("RTMPT"));

    // Passing true puts Ana on RTMPT as well, which the check over all connect entries at the end
    // depends on.
    Participant ana(roomsim, true, kTeacher);
    ASSERT_TRUE(waitFor([&] { return ana.entered(); }, 15000)) << dump(roomsim.journal());
    PublishedCamera anaCamera(ana);
    ASSERT_TRUE(waitFor([&] { return tile(ana.broadcastId) != nullptr; }, 15000))
        << dump(roomsim.journal());
    auto *view = qobject_cast<VideoView *>(tile(ana.broadcastId)->videoView());
    ASSERT_NE(view, nullptr);
    QList<int> numbers;
    ASSERT_TRUE(framesAdvance(view, numbers, 5));

    // Both play streams went over the tunnel, each switched to its kind.
    bool noSound = false, noPicture = false;
    for (const QJsonObject &p : kind(roomsim, QStringLiteral("play"), ana.broadcastId)) {
        // This client joined before Ana, and the plays of her stream are expected under its
        // number, 1.
        EXPECT_EQ(p.value("client").toInt(), 1);
        noSound |= !p.value("receiveAudio").toBool() && p.value("receiveVideo").toBool();
        noPicture |= p.value("receiveAudio").toBool() && !p.value("receiveVideo").toBool();
    }
    EXPECT_TRUE(noSound && noPicture) << dump(roomsim.journal(QStringLiteral("play")));
    // By now the journal holds Ana's connect too, so this covers both ends of the stream, where
    // the check after the join covered only this client.
    for (const QJsonObject &c : roomsim.journal(QStringLiteral("connect")))
        EXPECT_EQ(c.value("transport").toString(), QStringLiteral("rtmpt"));
}
