// The stream controller on a faked room connection, in virtual time: remote streams played,
// muted and removed, and the own broadcast published, muted and stopped.
#include "streamingroomfixture.h"

#include "gateway/fakenetconnection.h"
#include "gateway/gateways/streaminggateway.h"
#include "gateway/gateways/zymgateway.h"
#include "people/participantslistwindow.h"
#include "platform/i18n/texts.h"
#include "platform/media/audiocapture.h"
#include "platform/media/mediaplayer.h"
#include "platform/media/mediapublisher.h"
#include "platform/media/mediaworker.h"
#include "platform/media/videocapture.h"
#include "platform/rtmp/commandmessage.h"
#include "platform/rtmp/netstream.h"
#include "room/context/roomcontext.h"
#include "room/storage/appstoragemanager.h"
#include "streaming/audiosubscriberitem.h"
#include "streaming/audiosubscribrerswindow.h"
#include "streaming/audiovolumecontrol.h"
#include "streaming/broadcastconfigurationwindow.h"
#include "streaming/camera.h"
#include "streaming/microphone.h"
#include "streaming/mutestreamevent.h"
#include "streaming/streamingdevicesmanager.h"
#include "streaming/togglecameraevent.h"
#include "streaming/videobroadcastcomponent.h"
#include "streaming/videoview.h"
#include "whiteboard/whiteboardcontroller.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace vz;
using vz::rtmp::NetStream;
using vz::test::FakeConnectionFactory;
using vz::test::FakeNetConnection;

namespace {

// The full name is the given name plus " Tal", so a stream called "v1" comes from "v1 Tal", the
// text the first test expects as the tile's publisher name.
QJsonObject streamUser(const QString &clientId, const QString &name)
{
    return QJsonObject{{QStringLiteral("clientId"), clientId},
                       {QStringLiteral("firstName"), name},
                       {QStringLiteral("completeUserName"), name + QStringLiteral(" Tal")}};
}

// Kind selects the flags in the record that stream() builds. Video sets hasVideo and hasAudio
// together, Sound sets hasAudio alone, Desktop sets hasDesktopSharing alone, and None leaves the
// three flags false.
enum class Kind { Video, Sound, Desktop, None };

// Builds a stream record of the form the gateway is notified with. Without a clientId the
// publisher gets "c-" plus the stream name, so "v1" belongs to "c-v1". The removal test relies on
// this when it fills the roster.
QJsonObject stream(const QString &name, Kind kind, const QString &clientId = QString())
{
    QJsonObject record{
        {QStringLiteral("streamPublishedName"), name},
        {QStringLiteral("streamName"), name},
        {QStringLiteral("hasVideo"), kind == Kind::Video},
        {QStringLiteral("hasAudio"), kind == Kind::Video || kind == Kind::Sound},
        {QStringLiteral("hasDesktopSharing"), kind == Kind::Desktop},
        {QStringLiteral("streamUser"),
         streamUser(clientId.isEmpty() ? QStringLiteral("c-") + name : clientId, name)}};
    // The board id and the size go into desktop records only. The desktop test reads "wb2" and 800
    // back from the whiteboard controller.
    if (kind == Kind::Desktop) {
        record.insert(QStringLiteral("desktopSharingWhiteboardId"), QStringLiteral("wb2"));
        record.insert(QStringLiteral("desktopSharingWidth"), 800);
        record.insert(QStringLiteral("desktopSharingHeight"), 600);
    }
    return record;
}

// Gives each test a room whose gateway talks to a fake connection. Gateways, device manager and
// RoomContext are shared singletons that outlive a test, so SetUp() and TearDown() have to bring
// them back to a known state. A typical test announces streams through the gateway, calls
// answerStreams() to hand out ids, then compares the recorded commands, counters and tiles.
class StreamingControllerTest : public vz::test::StreamingRoomTest {
protected:
    void SetUp() override
    {
        // The order matters here: a connection left from an earlier test is closed first, then the
        // fake factory goes in, and only then is connectToServer() called. With the factory set
        // later, connections.last() would not be the connection this test opened.
        ZymGateway &zym = ZymGateway::Instance();
        zym.close();
        zym.setConnectionFactory(connections.factory());
        // The gateway's own-broadcast state lives in a singleton, so it is cleared before the room
        // is built. Otherwise a broadcast from an earlier test could show up in this test's
        // description.
        StreamingGateway::Instance().resetBroadcast();
        StreamingRoomTest::SetUp();
        zym.connectToServer(std::make_shared<ConnectionParameters>(
                                QStringLiteral("h"), QStringLiteral("a"), QStringLiteral("es-AR"),
                                QStringLiteral("e"), QStringLiteral("i"), QStringLiteral("v"),
                                QStringLiteral("Ana"), QStringLiteral("tok")),
                            10000, QStringLiteral("Android 13"), true, false,
                            QStringLiteral("2.1.0"));
        // The fake server has to accept the connection by hand; nothing answers by itself in these
        // tests.
        connections.last()->accept();
        boards = room->whiteboardController();
        // Boards are dereferenced by the desktop tests, so a room without a whiteboard controller
        // ends the set-up here.
        ASSERT_NE(boards, nullptr);
    }
    void addRoomParts() override
    {
        // The room is passed as parent and the fixture keeps a plain pointer, which it does not
        // delete. rows() depends on this hook having run.
        list = new ParticipantsListWindow(room.get());
        list->setObjectName(QStringLiteral("participantsListWindow"));
        list->completeBare();
    }
    void TearDown() override
    {
        // The streams are removed while controller and connection still exist. After that the
        // connection closes, the cameras and capture factories are emptied, and the media worker
        // is drained before the base class takes the room down.
        controller->removeAllStreams();
        ZymGateway::Instance().close();
        StreamingDevicesManager::Instance()->setCameras({}, false);
        StreamingDevicesManager::Instance()->setCaptureFactories({}, {});
        media::MediaWorker::instance().drain();
        StreamingRoomTest::TearDown();
        // The shared room state is reset last, since taking the room down may still read or write
        // it.
        RoomContext::resetForTesting();
    }

    FakeNetConnection *conn() { return connections.last(); }
    // Play or publish commands sent, "name:command" with the stream id's slot.
    QStringList streamCommands() const
    {
        // Only string and boolean arguments are written out; other argument types are skipped. A
        // receiveAudio command with the argument false on stream 2 becomes "2:receiveAudio false",
        // and a publish on stream 5 reads "5:publish b-me live".
        QStringList out;
        for (const auto &c : connections.lastRecord().streamCommands) {
            QString text = c.name;
            for (const amf::Value &arg : c.args) {
                if (arg.isString())
                    text += QLatin1Char(' ') + arg.toString();
                else if (arg.isBool())
                    text += arg.toBool() ? QStringLiteral(" true") : QStringLiteral(" false");
            }
            out << QString::number(c.streamId) + QLatin1Char(':') + text;
        }
        return out;
    }
    QStringList remoteCalls() const
    {
        // Keeps the method names in sending order and drops the arguments. These are calls on the
        // connection, kept apart from the per-stream commands that streamCommands() lists.
        QStringList out;
        for (const auto &c : connections.lastRecord().calls)
            out << c.method;
        return out;
    }
    // Answers every stream asked for so far, with ids from 1 in order of asking.
    void answerStreams()
    {
        // The queue is looked at again after each answer, so a stream requested in reaction to an
        // answer gets an id too. The counter is not reset between calls: when a first call has
        // used ids 1 and 2, the next one starts at 3.
        while (!connections.lastRecord().createStreams.empty())
            conn()->answerCreateStream(++m_nextId);
    }
    // Delivers an onStatus message to one play stream, as the server would. The id must be one
    // that answerStreams() has handed out.
    void status(quint32 id, const QString &code)
    {
        rtmp::CommandMessage message;
        message.name = QStringLiteral("onStatus");
        message.args = {amf::Value::object({{QStringLiteral("code"), amf::Value(code)}})};
        conn()->deliverStreamCommand(id, message);
    }
    // Looks up a play stream by stream name plus "-Video", "-Audio" or "-Desktop". The result is
    // null both for an unknown key and for a key whose stream was closed; a test that needs to
    // tell these apart must also ask contains().
    static std::shared_ptr<NetStream> playing(const QString &key)
    {
        return RoomContext::CurrentPlayingStreams().value(key);
    }
    // Searches the visible windows only and returns null when there is no tile of that name, so it
    // also serves to check that a tile is gone.
    VideoBroadcastWindow *tile(const QString &name) const
    {
        for (QQuickItem *t : controller->visibleStreamingWindows()) {
            if (t->objectName() == name + StreamingController::VIDEONAMESUFIX)
                return qobject_cast<VideoBroadcastWindow *>(t);
        }
        return nullptr;
    }
    int rows() const { return list->rows()->rowCount(); }
    // Makes the current user. The id becomes the broadcastId, which is the name the own stream is
    // published under and the name by which an announced stream is recognised as the own one.
    void withUser(bool audioAndVideo, bool audio, const QString &id = QStringLiteral("b-me"))
    {
        RoomContext::setCurrentUser(std::make_shared<UserDTO>(
            QJsonObject{{QStringLiteral("broadcastId"), id},
                        {QStringLiteral("firstName"), QStringLiteral("Ana")},
                        {QStringLiteral("clientId"), QStringLiteral("c-me")},
                        {QStringLiteral("isAllowedToBroadcastAudioAndVideo"), audioAndVideo},
                        {QStringLiteral("isAllowedToBroadcastAudio"), audio}}));
    }
    // Replaces the devices with generated picture and sound, so no real hardware is opened. A
    // count of 1 gives the front camera alone, 2 adds the back camera, and 0 gives none. One
    // microphone is set in every case, which is why a user without a camera can still send sound.
    void withCameras(int count)
    {
        StreamingDevicesManager *devices = StreamingDevicesManager::Instance();
        // The factories are set ahead of the device lists, so a capture made for a listed device
        // comes from the test sources.
        devices->setCaptureFactories(
            [](int, QObject *parent) { return new media::TestVideoCapture(parent); },
            [](int, QObject *parent) { return new media::TestAudioCapture(440, 0.5, parent); });
        QList<StreamingDevicesManager::CameraInfo> cameras;
        if (count > 0)
            cameras << StreamingDevicesManager::CameraInfo{QStringLiteral("front"),
                                                           Camera::Position::Front};
        if (count > 1)
            cameras << StreamingDevicesManager::CameraInfo{QStringLiteral("back"),
                                                           Camera::Position::Back};
        devices->setCameras(cameras, count > 0);
        devices->setMicrophones({QStringLiteral("Built-in")});
    }

    FakeConnectionFactory connections;
    // Borrowed pointers, filled during SetUp() and valid only while the room exists.
    ParticipantsListWindow *list = nullptr;
    WhiteboardController *boards = nullptr;
    StreamingGateway &gateway = StreamingGateway::Instance();

private:
    // Last stream id handed out. GoogleTest builds a new fixture object for each test, so
    // numbering starts at 1 again in the next one.
    quint32 m_nextId = 0;
};

} // namespace

// --- remote streams --------------------------------------------------------------------------

TEST_F(StreamingControllerTest, AStreamListOnEntryPlaysEachKindAndIgnoresRepeatsTheOwnAndNameless)
{
    // The id has to equal the "b-me" record in the list below; this match is what makes that
    // record the own stream.
    withUser(false, false, QStringLiteral("b-me"));
    // Set to true beforehand, so that the later check for false proves the incoming list switched
    // the message off.
    video->setNoStreamingsShown(true);
    gateway.notifyNewStreamListInRoom(QJsonArray{
        stream(QStringLiteral("v1"), Kind::Video), stream(QStringLiteral("s1"), Kind::Sound),
        stream(QStringLiteral("v2"), Kind::Video), stream(QStringLiteral("n1"), Kind::None),
        // Mends: a repeat, the own stream and a record without a name play nothing.
        stream(QStringLiteral("v1"), Kind::Video), stream(QStringLiteral("b-me"), Kind::Video),
        stream(QString(), Kind::Video)});
    answerStreams();

    // A stream with picture and sound is played through two net streams, one for each, while a
    // sound-only stream needs one and a stream with no kind needs none. That makes 2 for v1, 1 for
    // s1 and 2 for v2, so ids 1 to 5.
    EXPECT_EQ(streamCommands(),
              (QStringList{"1:play v1", "2:play v1", "3:play s1", "4:play v2", "5:play v2"}));
    // The sound that belongs to a video is not counted as audio: v1 and v2 count as two videos,
    // and s1 is the single audio.
    EXPECT_EQ(RoomContext::CurrentPlayingVideosCount(), 2);
    EXPECT_EQ(RoomContext::CurrentPlayingAudiosCount(), 1);
    EXPECT_EQ(rows(), 4); // v1, s1, v2 and the stream with no kind
    EXPECT_FALSE(video->noStreamingsShown());
    // An assertion that stops the test, because the next lines dereference the tile.
    ASSERT_NE(tile(QStringLiteral("v1")), nullptr);
    EXPECT_EQ(tile(QStringLiteral("v1"))->broadcastComponent()->publisherName(),
              QStringLiteral("v1 Tal"));
    EXPECT_EQ(tile(QStringLiteral("v1"))->videoView()->objectName(), QStringLiteral("streamVideo"));
    ASSERT_NE(controller->audioSubscribersWindow(), nullptr);
    // Only s1 gets an item here; the sound of v1 and v2 belongs to their tiles.
    EXPECT_EQ(controller->audioSubscribersWindow()->items().size(), 1);

    // Each play stream outputs only its own kind from the first message on.
    const struct {
        const char *key;
        bool picture, sound;
    } outputs[] = {{"v1-Video", true, false}, {"v1-Audio", false, true}, {"s1-Audio", false, true}};
    for (const auto &row : outputs) {
        SCOPED_TRACE(row.key);
        const auto played = playing(QLatin1String(row.key));
        ASSERT_NE(played, nullptr);
        // The player is a QObject child of the net stream it decodes, so it can be reached through
        // findChild().
        const auto *player = played->findChild<media::MediaPlayer *>();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->outputPicture(), row.picture);
        EXPECT_EQ(player->outputSound(), row.sound);
    }
    // The tile must draw from the player of the picture stream. The player of "v1-Audio" has its
    // picture output off and would leave the view empty.
    EXPECT_EQ(qobject_cast<VideoView *>(tile(QStringLiteral("v1"))->videoView())->player(),
              playing(QStringLiteral("v1-Video"))->findChild<media::MediaPlayer *>());
}

TEST_F(StreamingControllerTest, PlayStartDropsTheOtherKindAndALocalMuteTouchesOneStreamOnly)
{
    gateway.notifyNewStreamInRoom(stream(QStringLiteral("v1"), Kind::Video));
    answerStreams();
    // Remembers how many calls were sent so far. The unchanged number at the end shows that muting
    // a remote stream locally tells the server nothing.
    const int before = int(connections.lastRecord().calls.size());

    // A local mute before the play start is not undone by it.
    MuteStreamEvent mute(MuteStreamEvent::EVENT_MUTEAUDIO, QStringLiteral("v1"), true);
    tile(QStringLiteral("v1"))->dispatchEvent(mute);
    // Stream 2 carries the sound of v1 and stream 1 its picture. The sound stream starts right
    // after its local mute, so a start that turned its audio back on would appear in the command
    // list.
    status(2, QStringLiteral("NetStream.Play.Start"));
    status(1, QStringLiteral("NetStream.Play.Start"));
    MuteStreamEvent muteVideo(MuteStreamEvent::EVENT_MUTEVIDEO, QStringLiteral("v1"), true);
    tile(QStringLiteral("v1"))->dispatchEvent(muteVideo);

    // In order: the audio mute reaches stream 2, the start of 2 drops its unused video, the start
    // of 1 drops its unused audio, and the video mute then reaches stream 1. No command with true
    // appears, so neither start undoes a mute.
    EXPECT_EQ(streamCommands(),
              (QStringList{"1:play v1", "2:play v1", "2:receiveAudio false", "2:receiveVideo false",
                           "1:receiveAudio false", "1:receiveVideo false"}));
    EXPECT_EQ(int(connections.lastRecord().calls.size()), before); // nothing sent to the server
}

TEST_F(StreamingControllerTest, TheLoadingIndicatorGoesAt4000MsWhetherOrNotPlayingStarted)
{
    gateway.notifyNewStreamListInRoom(QJsonArray{stream(QStringLiteral("v1"), Kind::Video),
                                                 stream(QStringLiteral("v2"), Kind::Video)});
    answerStreams();
    // Only v1 is reported as playing. v2 never gets a start, and both have to lose the indicator
    // at the same moment.
    status(1, QStringLiteral("NetStream.Play.Start"));
    for (const char *name : {"v1", "v2"})
        tile(QLatin1String(name))->broadcastComponent()->setLoading(true);
    // Virtual time moves only through advance(), so the two tiles share one starting point. One
    // millisecond before the limit the indicator is still on, even for v1, which has already
    // started; the next millisecond ends it for both.
    vt.advance(StreamingController::LoadingTimeoutMs - 1);
    EXPECT_TRUE(tile(QStringLiteral("v1"))->broadcastComponent()->Loading());
    vt.advance(1);
    EXPECT_FALSE(tile(QStringLiteral("v1"))->broadcastComponent()->Loading());
    EXPECT_FALSE(tile(QStringLiteral("v2"))->broadcastComponent()->Loading());
}

TEST_F(StreamingControllerTest, SenderMutesMarkTheTileOnly)
{
    gateway.notifyNewStreamListInRoom(QJsonArray{stream(QStringLiteral("v1"), Kind::Video),
                                                 stream(QStringLiteral("s1"), Kind::Sound)});
    answerStreams();
    // Snapshot of the commands. A mute by the sender must add none, as the subscription goes on
    // and only the marking on the tile changes.
    const QStringList sent = streamCommands();
    gateway.streamVideoMuted(stream(QStringLiteral("v1"), Kind::Video));
    gateway.streamAudioMuted(stream(QStringLiteral("s1"), Kind::Sound));
    // This stream was never announced, so there is no tile to mark and the notice must pass
    // without effect.
    gateway.streamVideoMuted(stream(QStringLiteral("ghost"), Kind::Video));
    VideoBroadcastComponent *body = tile(QStringLiteral("v1"))->broadcastComponent();
    EXPECT_TRUE(body->VideoMutedBySender());
    // The audio mute above was for s1, so it must not leak to the tile of v1.
    EXPECT_FALSE(body->AudioMutedBySender());
    EXPECT_EQ(streamCommands(), sent);
    EXPECT_NE(tile(QStringLiteral("v1")), nullptr);
    gateway.streamVideoUnmuted(stream(QStringLiteral("v1"), Kind::Video));
    EXPECT_FALSE(body->VideoMutedBySender());
}

TEST_F(StreamingControllerTest, RemovalsCloseEmptyAndUncountAndNeverAddARow)
{
    gateway.notifyNewStreamListInRoom(QJsonArray{stream(QStringLiteral("v1"), Kind::Video),
                                                 stream(QStringLiteral("s1"), Kind::Sound)});
    answerStreams();
    RoomContext::ParticipantMap roster;
    // Only the publisher of v1 is in the room. The stream x9 would belong to "c-x9", which is
    // absent, so its removal must not bring back a participant row. The null value is enough for a
    // lookup by key.
    roster.insert(QStringLiteral("c-v1"), nullptr);
    RoomContext::setCurrentUsers(roster);
    const int rowsBefore = rows();

    // Never announced, and its publisher gone: nothing changes, no row comes back.
    gateway.notifyStreamRemovedFromRoom(stream(QStringLiteral("x9"), Kind::Video));
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(RoomContext::CurrentPlayingVideosCount(), 1);

    gateway.notifyStreamListRemovedFromRoom(QJsonArray{stream(QStringLiteral("v1"), Kind::Video)});
    // Removing v1 closes both its net streams, ids 1 and 2. Id 3 belongs to s1 and stays open.
    EXPECT_EQ(connections.lastRecord().deletedStreams, (std::vector<quint32>{1, 2}));
    // The key stays in the map with a null stream. Code that walks the map must therefore check
    // the value and not take a present key for a running stream.
    EXPECT_TRUE(RoomContext::CurrentPlayingStreams().contains(QStringLiteral("v1-Video")));
    EXPECT_EQ(playing(QStringLiteral("v1-Video")), nullptr);
    EXPECT_EQ(playing(QStringLiteral("v1-Audio")), nullptr);
    EXPECT_EQ(RoomContext::CurrentPlayingVideosCount(), 0);
    EXPECT_EQ(tile(QStringLiteral("v1")), nullptr);
    EXPECT_FALSE(video->noStreamingsShown()); // the sound-only list is left

    gateway.notifyStreamRemovedFromRoom(stream(QStringLiteral("s1"), Kind::Sound));
    EXPECT_EQ(RoomContext::CurrentPlayingAudiosCount(), 0);
    // The audio window goes away with its last item, and with neither tiles nor sounds left the
    // room shows the message again.
    EXPECT_EQ(controller->audioSubscribersWindow(), nullptr);
    EXPECT_TRUE(video->noStreamingsShown());
    // A second removal of the same stream finds nothing to close.
    gateway.notifyStreamRemovedFromRoom(stream(QStringLiteral("s1"), Kind::Sound));
    EXPECT_EQ(RoomContext::CurrentPlayingAudiosCount(), 0);
    // Two for v1 and one for s1. A fourth entry would mean the repeated removal had closed
    // something again.
    EXPECT_EQ(connections.lastRecord().deletedStreams.size(), 3u);
}

TEST_F(StreamingControllerTest, ADesktopGoesToTheBoardsWithoutTileCounterOrRow)
{
    gateway.notifyNewStreamInRoom(stream(QStringLiteral("d1"), Kind::Desktop));
    answerStreams();
    // A desktop uses a single net stream and turns its audio off without waiting for a play start;
    // no status is delivered in this test.
    EXPECT_EQ(streamCommands(), (QStringList{"1:play d1", "1:receiveAudio false"}));
    EXPECT_TRUE(controller->visibleStreamingWindows().isEmpty());
    EXPECT_EQ(RoomContext::CurrentPlayingVideosCount(), 0);
    EXPECT_EQ(rows(), 0);
    ASSERT_TRUE(boards->desktopSharings().contains(QStringLiteral("d1")));
    const auto &sharing = boards->desktopSharings()[QStringLiteral("d1")];
    EXPECT_EQ(sharing.stream.DesktopSharingWhiteboardId, QStringLiteral("wb2"));
    EXPECT_EQ(sharing.stream.DesktopSharingWidth, 800);
    // The view must exist before its name and player are read below.
    ASSERT_NE(sharing.view, nullptr);
    EXPECT_EQ(sharing.view->objectName(), QStringLiteral("desktopSharingStreamVideo"));
    EXPECT_EQ(qobject_cast<VideoView *>(sharing.view.data())->player(),
              playing(QStringLiteral("d1-Desktop"))->findChild<media::MediaPlayer *>());

    gateway.notifyStreamRemovedFromRoom(stream(QStringLiteral("d1"), Kind::Desktop));
    // Removal has to clear three places: the net stream, the board's sharing entry and the stored
    // play stream.
    EXPECT_EQ(connections.lastRecord().deletedStreams, (std::vector<quint32>{1}));
    EXPECT_FALSE(boards->desktopSharings().contains(QStringLiteral("d1")));
    EXPECT_EQ(playing(QStringLiteral("d1-Desktop")), nullptr);
}

TEST_F(StreamingControllerTest, RemoveAllStreamsClosesEverySubscriptionOnceAndTheBroadcast)
{
    withUser(true, true);
    withCameras(1);
    gateway.notifyNewStreamListInRoom(QJsonArray{stream(QStringLiteral("v1"), Kind::Video),
                                                 stream(QStringLiteral("s1"), Kind::Sound),
                                                 stream(QStringLiteral("d1"), Kind::Desktop)});
    // The broadcast is requested last, so it gets id 5, after two for v1, one for s1 and one for
    // d1.
    controller->startBroadcasting();
    answerStreams();
    controller->removeAllStreams();

    std::vector<quint32> deleted = connections.lastRecord().deletedStreams;
    // Sorted because the order of closing is not fixed by this test. The exact list still catches
    // a stream that was left open or closed twice.
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (std::vector<quint32>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(controller->visibleStreamingWindows().isEmpty());
    EXPECT_EQ(RoomContext::CurrentBroadcastStream(), nullptr);
    EXPECT_EQ(RoomContext::CurrentPlayingVideosCount(), 0);
    EXPECT_EQ(RoomContext::CurrentPlayingAudiosCount(), 0);
    EXPECT_TRUE(boards->desktopSharings().isEmpty());
    EXPECT_TRUE(video->noStreamingsShown());
}

// --- the own broadcast -----------------------------------------------------------------------

namespace {
// The description the server gets, as "key=value" in its key order.
QStringList description()
{
    // Numbers go through QString::number(), which prints up to six significant digits and no
    // trailing zeros, so 97.6 reads "97.6" and 22 reads "22". The checks below compare against
    // exactly these texts.
    QStringList out;
    const amf::Value d = StreamingGateway::Instance().ownStreamDescription();
    for (const auto &[key, value] : d.members()) {
        QString text = value.isBool()     ? (value.toBool() ? "true" : "false")
                       : value.isString() ? value.toString()
                       : value.isNull()   ? QStringLiteral("null")
                                          : QString::number(value.toNumber());
        out << key + QLatin1Char('=') + text;
    }
    return out;
}
} // namespace

TEST_F(StreamingControllerTest, TheBroadcastTakesVideoOrSoundOnlyFromRightsAndCameras)
{
    // Video goes out only with the audio-and-video right and a camera together. If either is
    // lacking, the broadcast still starts, but with sound alone and without a tile.
    const struct {
        const char *name;
        bool audioAndVideo, audio;
        int cameras;
        bool withTile;
    } rows[] = {
        {"audio and video with a camera", true, true, 1, true},
        {"audio right only, with a camera", false, true, 1, false},
        {"audio and video, no camera", true, false, 0, false},
    };
    // The rows share one room and one connection, so each pass has to leave nothing behind for the
    // next.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        withUser(row.audioAndVideo, row.audio);
        withCameras(row.cameras);
        // A remote sound is present before the broadcast starts, which lets the checks below show
        // that the own tile or item is placed first.
        gateway.notifyNewStreamInRoom(stream(QStringLiteral("s1"), Kind::Sound));
        video->setNoStreamingsShown(true);
        controller->startBroadcasting();
        controller->startBroadcasting(); // a second start publishes nothing more
        answerStreams();

        const QStringList sent = streamCommands();
        EXPECT_EQ(sent.filter(QStringLiteral("publish")).size(), 1);
        EXPECT_TRUE(sent.contains(sent.filter(QStringLiteral("publish")).value(0)));
        // The id in front differs by row, because each row uses two more: the publish goes out on
        // stream 2, then 4, then 6. Hence only the end of the text is compared.
        EXPECT_TRUE(sent.last().endsWith(QStringLiteral("publish b-me live")));
        EXPECT_FALSE(video->noStreamingsShown());
        media::MediaPublisher *publisher = controller->broadcastPublisher();
        ASSERT_NE(publisher, nullptr);
        EXPECT_NE(publisher->microphone(), nullptr);
        EXPECT_EQ(publisher->camera() != nullptr, row.withTile);
        EXPECT_EQ(tile(QStringLiteral("b-me")) != nullptr, row.withTile);
        EXPECT_EQ(description().contains(QStringLiteral("hasVideo=true")), row.withTile);
        if (row.withTile) {
            EXPECT_EQ(controller->visibleStreamingWindows().first(), tile(QStringLiteral("b-me")));
            // The own broadcast with picture counts as one video. The single audio is s1, since
            // the own sound is not counted separately here.
            EXPECT_EQ(RoomContext::CurrentPlayingVideosCount(), 1);
            EXPECT_EQ(RoomContext::CurrentPlayingAudiosCount(), 1);
            EXPECT_TRUE(controller->micFeedbackRunning());
            EXPECT_EQ(controller->currentBroadcastVideoView()->objectName(),
                      QStringLiteral("b-me-Video"));
        } else {
            AudioSubscribrersWindow *own = controller->audioSubscribersWindow();
            ASSERT_NE(own, nullptr);
            ASSERT_EQ(own->items().size(), 2);
            // The own item carries a fixed published name instead of the user's broadcast id, so a
            // search for "b-me" would not find it.
            EXPECT_EQ(own->items().first()->objectName(),
                      StreamingController::AUDIOSTREAMPUBLISHEDNAME + QStringLiteral("_item"));
            // Without a picture the own broadcast counts as audio: itself plus s1 makes 2.
            EXPECT_EQ(RoomContext::CurrentPlayingAudiosCount(), 2);
            EXPECT_EQ(RoomContext::CurrentPlayingVideosCount(), 0);
        }
        controller->removeAllStreams();
        EXPECT_EQ(RoomContext::CurrentPlayingVideosCount(), 0);
        EXPECT_EQ(RoomContext::CurrentPlayingAudiosCount(), 0);
        EXPECT_FALSE(controller->micFeedbackRunning());
        EXPECT_TRUE(video->noStreamingsShown());
        // The connection's record lives on through the loop. Without clearing it, the second row
        // would find two publish commands instead of one.
        connections.lastRecord().streamCommands.clear();
    }
}

TEST_F(StreamingControllerTest, AVideoMutedBeforeTheStartSendsNoCameraAndCallsNothingUntilAMute)
{
    withUser(true, true);
    withCameras(2);
    // With no broadcast running, the mute is only remembered: the start below picks it up, and the
    // server is not told. The filter is case-sensitive, so "Muted" matches a mute call but not an
    // "Unmuted" one.
    controller->muteVideoBroadcast(true);
    EXPECT_TRUE(remoteCalls().filter(QStringLiteral("Muted")).isEmpty());
    controller->startBroadcasting();
    answerStreams();
    media::MediaPublisher *publisher = controller->broadcastPublisher();
    // The stream is published all the same, with its tile and view in place; only the camera is
    // left out of both.
    EXPECT_EQ(publisher->camera(), nullptr);
    EXPECT_TRUE(tile(QStringLiteral("b-me"))->broadcastComponent()->VideoMutedByClient());
    EXPECT_EQ(qobject_cast<VideoView *>(controller->currentBroadcastVideoView())->camera(),
              nullptr);
    EXPECT_TRUE(remoteCalls().filter(QStringLiteral("conference.")).isEmpty());

    // A camera switch while muted changes nothing; the unmute shows the new camera.
    StreamingDevicesManager *devices = StreamingDevicesManager::Instance();
    // The default camera is chosen first. toggleBroadcastingCamera() then brings the running
    // broadcast in line with that choice and does not pick a camera itself.
    devices->setDefaultCamera(devices->BackCamera());
    controller->toggleBroadcastingCamera();
    EXPECT_EQ(publisher->camera(), nullptr);
    controller->muteVideoBroadcast(false);
    // The publisher holds the camera's capture while the view holds the Camera object, so both
    // have to be checked to know that stream and preview agree.
    EXPECT_EQ(publisher->camera(), devices->BackCamera()->capture());
    EXPECT_EQ(qobject_cast<VideoView *>(controller->currentBroadcastVideoView())->camera(),
              devices->BackCamera());
    EXPECT_FALSE(tile(QStringLiteral("b-me"))->broadcastComponent()->VideoMutedByClient());

    // A switch while the video runs moves the stream and the preview at once.
    devices->setDefaultCamera(devices->FrontCamera());
    controller->toggleBroadcastingCamera();
    EXPECT_EQ(publisher->camera(), devices->FrontCamera()->capture());

    // Muting the sound takes the microphone off the publisher, and unmuting attaches one again.
    // The publisher itself stays the same.
    controller->muteAudioBroadcast(true);
    EXPECT_EQ(publisher->microphone(), nullptr);
    EXPECT_TRUE(tile(QStringLiteral("b-me"))->broadcastComponent()->AudioMutedByClient());
    controller->muteAudioBroadcast(false);
    EXPECT_NE(publisher->microphone(), nullptr);
    // Three calls for five changes of mute or camera after the start: the two camera switches send
    // nothing. The mute made before the start is missing too, as no stream existed then.
    EXPECT_EQ(
        remoteCalls().filter(QStringLiteral("conference.")),
        (QStringList{"conference.notifyStreamVideoUnmuted", "conference.notifyStreamAudioMuted",
                     "conference.notifyStreamAudioUnmuted"}));
    for (const auto &call : connections.lastRecord().calls) {
        if (call.method.startsWith(QStringLiteral("conference.notifyStream"))) {
            ASSERT_EQ(call.args.size(), 1u);
            // The only argument is the name of the own stream, by which the server knows which
            // broadcast is meant.
            EXPECT_EQ(call.args[0].toString(), QStringLiteral("b-me"));
        }
    }
}

TEST_F(StreamingControllerTest, TheDescriptionBeforeAndAfterAStartAndAMute)
{
    withUser(true, true);
    withCameras(1);
    // A nonzero offset makes the start time in the description differ from the local one, so
    // leaving out the subtraction would fail the test.
    RoomContext::setCurrentOffsetTime(2500);
    const QStringList before = description();
    // Rights and a camera alone do not set hasVideo; it turns true when the broadcast starts.
    EXPECT_TRUE(before.contains(QStringLiteral("hasVideo=false")));
    EXPECT_TRUE(before.contains(QStringLiteral("cameraBandwidthKbps=97.6")));
    EXPECT_TRUE(before.contains(QStringLiteral("micBandwidthKbps=22")));
    EXPECT_TRUE(before.contains(QStringLiteral("muted=false")));

    // The streams are never answered in this test, so the description must be complete as soon as
    // the start is called.
    controller->startBroadcasting();
    // The expected value is the start time minus the offset, as a whole number: a start at 10000
    // would be described as 7500.
    const QString start = QString::number(qint64(RoomContext::BroadcastStartTime()) - 2500);
    QStringList keys;
    for (const QString &pair : description())
        keys << pair.section(QLatin1Char('='), 0, 0);
    QStringList after = description();
    EXPECT_TRUE(after.contains(QStringLiteral("streamId=b-me")));
    EXPECT_TRUE(after.contains(QStringLiteral("startTime=") + start));
    EXPECT_FALSE(start.contains(QLatin1Char('.')));
    EXPECT_TRUE(after.contains(QStringLiteral("hasVideo=true")));
    EXPECT_TRUE(after.contains(QStringLiteral("hasAudio=true")));
    EXPECT_TRUE(after.contains(QStringLiteral("videoMuted=false")));

    controller->muteVideoBroadcast(true);
    after = description();
    EXPECT_TRUE(after.contains(QStringLiteral("videoMuted=true")));
    QStringList keysAfter;
    for (const QString &pair : after)
        keysAfter << pair.section(QLatin1Char('='), 0, 0);
    // A mute may change values, but neither the set of keys nor their order. Keys are the text
    // before the first "=", collected once before and once after the mute.
    EXPECT_EQ(keysAfter, keys);
    EXPECT_EQ(keys.size(), 9);
}

// --- the broadcast configuration screen ------------------------------------------------------

namespace {
// Adds the configuration screen to the streaming room, so that screen, controller and devices can
// be tested together. There is no TearDown() of its own, so a screen that is still open is
// destroyed with the fixture object, after the inherited one has run.
class BroadcastConfigurationTest : public StreamingControllerTest {
protected:
    void makeScreen()
    {
        screen = std::make_unique<BroadcastConfigurationWindow>();
        screen->setSize(QSizeF(600, 300));
        // Creates an empty item under the given parent, which also owns it. The screen finds its
        // parts by object name, so these names have to match the ones it asks for.
        const auto part = [this](const char *name, QQuickItem *parent) {
            auto *item = new QQuickItem(parent);
            item->setObjectName(QLatin1String(name));
            return item;
        };
        part("cameraContainer", screen.get())->setSize(QSizeF(400, 300));
        // The label sits inside its container, and QQuickItem::isVisible() takes the parents into
        // account. Hiding the container therefore hides the label as well.
        part("lblTapToConfigure", part("lblTapToConfigureContainer", screen.get()));
        part("lblNoCameraMessage", part("noCameraContainer", screen.get()));
        part("micConfigContainer", screen.get());
        screen->completeBare();
        // The requests that leave the screen are noted in the order they rise. A camera switch is
        // stored as its event type alone.
        screen->addEventListener(ToggleCameraEvent::EVENT_TOGGLECAMERA,
                                 [this](Event &e) { raised << e.type(); });
        for (const QString &type :
             {MuteStreamEvent::EVENT_MUTEVIDEO, MuteStreamEvent::EVENT_MUTEAUDIO}) {
            screen->addEventListener(type, [this](Event &e) {
                // The cast holds because the two types listened for here are raised as
                // MuteStreamEvent. The state is appended, so an unmute of the video is noted as
                // "muteVideo off".
                raised << e.type() + (static_cast<MuteStreamEvent &>(e).Muted() ? " on" : " off");
            });
        }
    }
    bool partVisible(const char *name) const
    {
        // The name must be one of the parts made in makeScreen(), as the result is dereferenced
        // without a check.
        return screen->partItem(QLatin1String(name))->isVisible();
    }
    std::unique_ptr<BroadcastConfigurationWindow> screen;
    QStringList raised;
};
} // namespace

TEST_F(BroadcastConfigurationTest, WithoutACameraOrTheRightTheMessageShowsAndTheGainStillWorks)
{
    const struct {
        const char *name;
        bool right;
        int cameras;
        const char *key;
    } rows[] = {{"the right, no camera", true, 0, "message.video.noCameras"},
                {"no right, cameras", false, 2, "message.video.notAllowed"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        withUser(row.right, true);
        withCameras(row.cameras);
        makeScreen();
        screen->startConfiguration();
        // The key is passed as the fallback text too, so the comparison does not depend on the
        // wording of the translations.
        EXPECT_EQ(screen->noCameraMessage(),
                  Texts::Instance()->textOr(QLatin1String(row.key), QLatin1String(row.key)));
        EXPECT_FALSE(partVisible("cameraContainer"));
        EXPECT_FALSE(partVisible("lblTapToConfigureContainer"));
        EXPECT_FALSE(screen->hintShown());
        // With the message up no preview is built, so callers have to expect a null component.
        EXPECT_EQ(screen->broadcastComponent(), nullptr);
        // The volume control works without a camera or the video right, because the user may still
        // broadcast sound.
        screen->volumeControl()->userMovedSlider(70);
        EXPECT_EQ(StreamingDevicesManager::Instance()->DefaultMic()->gain(), 70);
        // Destroys this row's screen, so that the next one starts with new parts and no earlier
        // message.
        screen.reset();
    }
}

TEST_F(BroadcastConfigurationTest, OpenedWhileMutedThePreviewHasNoPictureAndNoSwitch)
{
    withUser(true, true);
    withCameras(2);
    // The flag has to be set before the screen opens, since startConfiguration() builds the
    // preview from it.
    RoomContext::setVideoBroadcastMuted(true);
    makeScreen();
    screen->startConfiguration();
    ASSERT_NE(screen->broadcastComponent(), nullptr);
    EXPECT_EQ(screen->currentVideo()->objectName(), QStringLiteral("ConfigVideo"));
    // The preview view exists but has no camera. Switching is off too, although two cameras are
    // present, because there is no picture to switch.
    EXPECT_EQ(screen->currentVideo()->camera(), nullptr);
    EXPECT_TRUE(screen->broadcastComponent()->VideoMutedByClient());
    EXPECT_FALSE(screen->broadcastComponent()->AllowChangeCamera());
    EXPECT_TRUE(partVisible("cameraContainer"));
    EXPECT_FALSE(partVisible("noCameraContainer"));

    // Unmuted from the preview's menu: the picture and the switch come back, the request rises.
    MuteStreamEvent unmute(MuteStreamEvent::EVENT_MUTEVIDEO, QString(), false);
    screen->broadcastComponent()->dispatchEvent(unmute);
    EXPECT_EQ(screen->currentVideo()->camera(), StreamingDevicesManager::Instance()->FrontCamera());
    EXPECT_TRUE(screen->broadcastComponent()->AllowChangeCamera());
    EXPECT_EQ(raised, QStringList{"muteVideo off"});

    // One camera only: no switch to offer.
    withCameras(1);
    // With the mute cleared, the single camera is the only reason left for the switch to be off.
    // Opening again without closing first must take in the new camera list.
    RoomContext::setVideoBroadcastMuted(false);
    screen->startConfiguration();
    EXPECT_FALSE(screen->broadcastComponent()->AllowChangeCamera());
}

TEST_F(BroadcastConfigurationTest, TheHintShowsAFull10000MsFromEachOpeningUntilTheFirstTap)
{
    withUser(true, true);
    withCameras(2);
    makeScreen();
    screen->startConfiguration();
    EXPECT_TRUE(partVisible("lblTapToConfigure"));
    vt.advance(6000);
    // The second opening restarts the time. The hint lasts until 6000 + 10000 = 16000 ms; a timer
    // kept from the first opening would end it after only 4000 ms more.
    screen->startConfiguration();
    vt.advance(BroadcastConfigurationWindow::TapToConfigureMs - 1);
    EXPECT_TRUE(screen->hintShown());
    EXPECT_TRUE(partVisible("lblTapToConfigureContainer"));
    vt.advance(1);
    EXPECT_FALSE(screen->hintShown());
    EXPECT_FALSE(partVisible("lblTapToConfigureContainer"));

    // Running out of time does not count as a tap, so the next opening shows the hint again.
    screen->startConfiguration();
    screen->helpTapped();
    EXPECT_FALSE(screen->hintShown());
    EXPECT_TRUE(screen->broadcastComponent()->showingMenu());
    screen->endConfiguration();
    // After a tap the hint stays away on later openings of this screen, even once it has been
    // closed in between.
    screen->startConfiguration();
    EXPECT_FALSE(screen->hintShown());
    EXPECT_FALSE(partVisible("lblTapToConfigure"));
}

TEST_F(BroadcastConfigurationTest, ASwitchWhileNotBroadcastingIsStoredAndTheNextBroadcastUsesIt)
{
    withUser(true, true);
    withCameras(2);
    makeScreen();
    screen->startConfiguration();
    StreamingDevicesManager *devices = StreamingDevicesManager::Instance();
    EXPECT_TRUE(screen->showingFrontCamera());
    // The preview's request is handled by the screen itself: the default camera, the stored choice
    // and the picture change with no broadcast running, and the event is still passed on to
    // listeners.
    screen->broadcastComponent()->dispatchEvent(ToggleCameraEvent());
    EXPECT_EQ(raised, QStringList{"toggleCamera"});
    EXPECT_EQ(devices->DefaultCamera(), devices->BackCamera());
    EXPECT_EQ(AppStorageManager::Instance().SelectedCamera(), QStringLiteral("1"));
    EXPECT_EQ(screen->currentVideo()->camera(), devices->BackCamera());

    controller->startBroadcasting();
    answerStreams();
    // The broadcast is started only after the switch, so it must take the camera from the device
    // manager and not fall back to the front one.
    EXPECT_EQ(controller->broadcastPublisher()->camera(), devices->BackCamera()->capture());
}

TEST_F(BroadcastConfigurationTest, TheSliderSetsTheBroadcastGainAtOnceAndClosingLetsGo)
{
    withUser(true, true);
    withCameras(1);
    controller->startBroadcasting();
    Microphone *mic = StreamingDevicesManager::Instance()->DefaultMic();
    // A value set from outside the screen, to show that opening reads the gain and does not write
    // a slider default over it.
    mic->setGain(35);
    makeScreen();
    screen->startConfiguration();
    EXPECT_EQ(screen->volumeControl()->volume(), 35);
    EXPECT_EQ(mic->gain(), 35) << "placing the slider changes nothing";
    screen->volumeControl()->userMovedSlider(80);
    EXPECT_EQ(mic->gain(), 80);
    // A new gain acts on the capture already in use; the publisher keeps the same microphone
    // source, so the sound is not interrupted by a swap.
    EXPECT_EQ(controller->broadcastPublisher()->microphone(), mic->capture());

    screen->endConfiguration();
    // Closing takes the camera off the preview, but the view itself stays and is reused at the
    // next opening.
    EXPECT_EQ(screen->currentVideo()->camera(), nullptr);
    screen->volumeControl()->userMovedSlider(20);
    EXPECT_EQ(mic->gain(), 80) << "no hook while closed";
    screen->startConfiguration();
    // The slider was moved to 20 while closed, yet it shows 80 again, because opening places it
    // from the microphone's gain.
    EXPECT_EQ(screen->volumeControl()->volume(), 80);
    EXPECT_NE(screen->currentVideo()->camera(), nullptr);
    // The hook is attached anew by the second opening, so moves reach the microphone again.
    screen->volumeControl()->userMovedSlider(60);
    EXPECT_EQ(mic->gain(), 60);
}
