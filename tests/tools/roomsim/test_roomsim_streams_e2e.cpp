// Live streams through build/bin/roomsim, over RTMP and over RTMPT: one client
// publishes FLV tag bodies under its broadcast id, the others learn of the
// stream and play it byte-identical, as their receive flags say; the journal
// shows the publish, the plays and the second stream description.
#include "platform/rtmp/clientobject.h"
#include "platform/rtmp/netstatusevent.h"
#include "platform/rtmp/netstream.h"
#include "platform/rtmp/rtmpconnection.h"
#include "support/roomsimfixture.h"
#include "tools/roomsim/roomsimparticipant.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vz;
using namespace vz::rtmp;
using namespace vz::test;

namespace {

// What a play stream received.
struct Received {
    // Kept in order of arrival and compared whole below, so an unexpected extra status fails the
    // test just as a missing one does.
    QStringList codes;
    std::vector<QByteArray> audio;
    std::vector<QByteArray> video;

    // The three handlers hold a pointer to this object, and the connections last as long as the
    // stream. Attach a Received where it will stay: a copy made afterwards would receive nothing.
    void attach(NetStream &s)
    {
        QObject::connect(&s, &NetStream::status, [this](const amf::Value &info) {
            codes << info.get(QStringLiteral("code")).toString();
        });
        QObject::connect(&s, &NetStream::audioReceived,
                         [this](quint32, const QByteArray &b) { audio.push_back(b); });
        QObject::connect(&s, &NetStream::videoReceived,
                         [this](quint32, const QByteArray &b) { video.push_back(b); });
    }
};

// A tag body whose first byte is given and whose other bytes follow from index and seed: tag(0x22,
// 900, 2) has 31 + 14 = 45 at index 1. Different small seeds differ at every index past 0, so two
// tags cannot be mistaken for each other. `size` must be at least 1.
QByteArray tag(quint8 first, int size, int seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed * 7) & 0xFF);
    // Written after the loop, which fills index 0 as well.
    b[0] = char(first);
    return b;
}

// One compact JSON object to a line, as a std::string that gtest can print when a wait or a check
// fails.
std::string dump(const RoomsimFixture::Entries &entries)
{
    QStringList out;
    for (const QJsonObject &e : entries)
        out << QString::fromUtf8(QJsonDocument(e).toJson(QJsonDocument::Compact));
    return out.join(QLatin1Char('\n')).toStdString();
}

// Gives every wait in these tests the same limit of ten seconds unless told otherwise; false means
// the condition did not come true in time.
bool waitFor(const std::function<bool()> &done, int ms = 10000)
{
    return RoomsimFixture::waitFor(done, ms);
}

// The parameter chooses the transport: true for RTMPT, false for RTMP.
class RoomsimStreams : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(RoomsimStreams, APublishedStreamReachesThePlayersByteIdentical)
{
    const bool rtmpt = GetParam();
    // Each transport has a loopback address of its own, and the declared-stream test below uses a
    // third, so no two servers of these tests share an endpoint.
    RoomsimFixture roomsim(rtmpt ? QStringLiteral("127.0.131.2") : QStringLiteral("127.0.131.1"));
    roomsim.setRooms(QJsonObject{
        {QStringLiteral("rooms"),
         QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("streams")},
                                {QStringLiteral("eventKey"), QStringLiteral("streams")}}}}});
    roomsim.setPorts(0, 0, 0);
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();

    Participant ana(roomsim, rtmpt, QStringLiteral("Ana")),
        ben(roomsim, rtmpt, QStringLiteral("Ben"));
    ASSERT_TRUE(waitFor([&] { return ana.entered() && ben.entered(); })) << dump(roomsim.journal());
    // Everything below looks the stream up by this id; with an empty one the comparisons of names
    // would prove nothing.
    ASSERT_FALSE(ana.broadcastId.isEmpty());
    // At entry: the list of streams, empty yet.
    ASSERT_EQ(ben.callbacksNamed(QStringLiteral("notifyNewStreamListInRoom")).size(), 1u);
    EXPECT_EQ(ben.callbacksNamed(QStringLiteral("notifyNewStreamListInRoom"))[0], QJsonArray());

    NetStream publisher(&ana.connection);
    Received published;
    published.attach(publisher);
    publisher.publish(ana.broadcastId);
    ASSERT_TRUE(waitFor([&] {
        return !ben.callbacksNamed(QStringLiteral("notifyNewStreamInRoom")).empty();
    })) << dump(roomsim.journal());
    // The whole list is compared: one start code and no error beside it.
    EXPECT_EQ(published.codes, QStringList{QStringLiteral("NetStream.Publish.Start")});
    const QJsonObject info =
        ben.callbacksNamed(QStringLiteral("notifyNewStreamInRoom"))[0].toArray().at(0).toObject();
    EXPECT_EQ(info.value("streamPublishedName").toString(), ana.broadcastId);
    EXPECT_EQ(info.value("hasVideo"), QJsonValue(true));
    EXPECT_EQ(info.value("hasAudio"), QJsonValue(false)); // from the second description
    EXPECT_EQ(info.value("streamUser").toObject().value("firstName").toString(), "Ana");
    // The publisher is not told of her own stream; the callback goes to the others in the room.
    EXPECT_TRUE(ana.callbacksNamed(QStringLiteral("notifyNewStreamInRoom")).empty());

    // Ben plays it twice: everything, and the picture alone.
    NetStream all(&ben.connection), pictureOnly(&ben.connection);
    Received gotAll, gotPicture;
    gotAll.attach(all);
    gotPicture.attach(pictureOnly);
    all.play(ana.broadcastId);
    pictureOnly.play(ana.broadcastId);
    pictureOnly.receiveAudio(false);
    ASSERT_TRUE(waitFor([&] {
        return gotAll.codes.contains("NetStream.Play.Start") &&
               gotPicture.codes.contains("NetStream.Play.Start");
    }));
    // Play.Start does not show that the later receiveAudio(false) has been handled. Sending sound
    // before the server has journalled the flag could let a tag through to pictureOnly and break
    // the check that it got none. An entry without a receiveAudio field does not match, since an
    // undefined value is not equal to false.
    ASSERT_TRUE(roomsim.waitForJournal(
        [](const auto &j) {
            for (const QJsonObject &e : j)
                if (e.value("kind") == "play" && e.value("receiveAudio") == false)
                    return true;
            return false;
        },
        10000))
        << dump(roomsim.journal());

    // A keyframe of 64 KB, inter frames, sound; a bad tag and a bad command
    // between them are dropped and the publisher's connection stays.
    std::vector<QByteArray> video{tag(0x12, 64 * 1024, 1), tag(0x22, 900, 2), tag(0x22, 700, 3)};
    // The three sound tags are equally long, so only their seeds tell them apart: index 1 holds
    // 59, 66 and 73. A swapped or repeated tag therefore fails the comparison of the lists.
    std::vector<QByteArray> audio{tag(0x66, 64, 4), tag(0x66, 64, 5), tag(0x66, 64, 6)};
    // Each frame once the one before has left: a full send queue would drop
    // inter frames by design.
    const auto drained = [&] {
        return waitFor([&] { return ana.connection.pendingBytes() == 0; });
    };
    // Video goes out at 0, 40 and 80, each sound tag 5 later. The bad messages follow the second
    // pair, so the third pair arrives only if stream and connection have survived them.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(drained());
        publisher.sendVideo(quint32(i * 40), video[i]);
        publisher.sendAudio(quint32(i * 40 + 5), audio[i]);
        if (i == 1) {
            publisher.sendVideo(quint32(i * 40 + 10), QByteArray(1, '\0'));
            RtmpMessage bad;
            bad.type = RtmpMessage::CommandAmf0;
            bad.payload = QByteArray::fromHex("0200ff41");
            // Sent as a raw message on the publisher's own stream id, so the payload leaves as
            // written instead of being built by a NetStream call.
            ana.connection.sendStreamMessage(publisher.streamId(), bad);
        }
    }
    // The wait accepts three or more; the exact comparisons below then catch a fourth, such as the
    // one-byte tag being passed on.
    ASSERT_TRUE(waitFor([&] {
        return gotAll.video.size() >= 3 && gotAll.audio.size() >= 3 && gotPicture.video.size() >= 3;
    })) << gotAll.video.size()
        << " " << gotAll.audio.size() << " " << gotPicture.video.size();
    // Rules out the sender as the cause of a missing frame: nothing was dropped from its own
    // queue.
    EXPECT_EQ(publisher.droppedVideoFrames(), 0);
    EXPECT_EQ(gotAll.video, video);
    EXPECT_EQ(gotAll.audio, audio);
    EXPECT_EQ(gotPicture.video, video);
    EXPECT_TRUE(gotPicture.audio.empty());
    EXPECT_TRUE(ana.connection.isConnected());

    // A late comer finds the stream in the list.
    Participant carl(roomsim, rtmpt, QStringLiteral("Carl"));
    ASSERT_TRUE(waitFor([&] { return carl.entered(); }));
    const auto list = carl.callbacksNamed(QStringLiteral("notifyNewStreamListInRoom"));
    // Exactly one list, the one sent at entry: a stream already running comes to Carl this way and
    // not as notifyNewStreamInRoom, which the count further down relies on.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].toArray().at(0).toObject().value("streamPublishedName").toString(),
              ana.broadcastId);

    // Ends the stream alone. The connection stays open and carries the second publication below.
    publisher.close();
    ASSERT_TRUE(waitFor([&] {
        return !ben.callbacksNamed(QStringLiteral("notifyStreamRemovedFromRoom")).empty() &&
               !carl.callbacksNamed(QStringLiteral("notifyStreamRemovedFromRoom")).empty();
    })) << dump(roomsim.journal());
    EXPECT_EQ(ben.callbacksNamed(QStringLiteral("notifyStreamRemovedFromRoom"))[0]
                  .toArray()
                  .at(0)
                  .toObject()
                  .value("streamPublishedName")
                  .toString(),
              ana.broadcastId);

    // A stream whose connection goes is removed too.
    {
        // The same id is published again, which works only if the first stream has given the name
        // back. For Carl this is the first notifyNewStreamInRoom, hence the count of 1.
        auto again = std::make_unique<NetStream>(&ana.connection);
        again->publish(ana.broadcastId);
        ASSERT_TRUE(waitFor([&] {
            return carl.callbacksNamed(QStringLiteral("notifyNewStreamInRoom")).size() == 1;
        }));
        // The connection is closed and not the stream, so the removal has to follow from the lost
        // connection. It is Carl's second: the first came from publisher.close().
        ana.connection.close();
        ASSERT_TRUE(waitFor([&] {
            return carl.callbacksNamed(QStringLiteral("notifyStreamRemovedFromRoom")).size() == 2;
        })) << dump(roomsim.journal());
    }

    // The journal: the publish, the plays with their flags, the second
    // description of Ana and the end of her stream; her connection never closed.
    const auto publishes = roomsim.journal(QStringLiteral("publish"));
    // One entry for `publisher` and one for `again`. The client number in the first picks Ana's
    // entries out of the journal from here on.
    ASSERT_EQ(publishes.size(), 2) << dump(roomsim.journal());
    EXPECT_EQ(publishes[0].value("name").toString(), ana.broadcastId);
    const int anaNumber = publishes[0].value("client").toInt();
    EXPECT_EQ(roomsim.journal(QStringLiteral("streamInfo"), anaNumber).size(), 3);
    EXPECT_GE(roomsim.journal(QStringLiteral("play")).size(), 3);
    const auto closes = roomsim.journal(QStringLiteral("streamClose"), anaNumber);
    // One close for each publication, the first from publisher.close() and the second from the end
    // of her connection.
    ASSERT_EQ(closes.size(), 2);
    EXPECT_EQ(closes[0].value("mode").toString(), "publish");
    // Her connection stayed through the bad messages: it ended when she closed it.
    const auto ends = roomsim.journal(QStringLiteral("close"), anaNumber);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_GT(ends[0].value("t").toDouble(), closes[0].value("t").toDouble());
}

// The room file declares a record for the stream "desk", and a connection that is no participant
// publishes under that name. The others must be told of the declared record, completed with a user
// and hasVideo, although the pusher describes nothing and sends no media.
TEST(RoomsimStreamsDeclared, APushedSharedDesktopIsAnnouncedWithItsDeclaredRecord)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.131.10"));
    const QJsonObject desk{
        {"streamPublishedName", "desk"}, {"hasAudio", false},
        {"hasDesktopSharing", true},     {"desktopSharingWhiteboardId", "_whiteboard"},
        {"desktopSharingWidth", 800},    {"desktopSharingHeight", 600}};
    roomsim.setRooms(QJsonObject{
        {"rooms", QJsonArray{QJsonObject{
                      {"name", "desk"}, {"eventKey", "desk"}, {"streams", QJsonArray{desk}}}}}});
    // No fixed port is asked for; the address for the pusher is built from rtmpPort() once the
    // server has started.
    roomsim.setPorts(0, 0, 0);
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    Participant ben(roomsim, false, QStringLiteral("Ben"));
    ASSERT_TRUE(waitFor([&] { return ben.entered(); }));

    // A plain player (no parameter map) pushes the declared name, as ffmpeg would.
    RtmpConnection pusher;
    pusher.connectTo(QStringLiteral("rtmp://%1:%2/%3")
                         .arg(roomsim.host())
                         .arg(roomsim.rtmpPort())
                         .arg(roomsim.roomPath()),
                     {});
    ASSERT_TRUE(waitFor([&] { return pusher.isConnected(); }));
    NetStream stream(&pusher);
    stream.publish(QStringLiteral("desk"));
    ASSERT_TRUE(waitFor([&] {
        return !ben.callbacksNamed(QStringLiteral("notifyNewStreamInRoom")).empty();
    })) << dump(roomsim.journal());
    QJsonObject announced =
        ben.callbacksNamed(QStringLiteral("notifyNewStreamInRoom"))[0].toArray().at(0).toObject();
    // take() also removes the user from the record, so that what is left can be compared as a
    // whole with the declaration.
    EXPECT_EQ(announced.take("streamUser").toObject().value("completeUserName").toString(), "desk");
    QJsonObject expected = desk;
    // The one field the declaration lacks. hasAudio stays false as declared, and any other added
    // or changed field fails the comparison.
    expected.insert("hasVideo", true);
    EXPECT_EQ(announced, expected);

    // The stream is not closed first, so this too checks removal through a lost connection.
    pusher.close();
    ASSERT_TRUE(waitFor([&] {
        return !ben.callbacksNamed(QStringLiteral("notifyStreamRemovedFromRoom")).empty();
    }));
}

// Bool() yields false and then true, so the test runs twice, under names ending in /Rtmp and
// /Rtmpt.
INSTANTIATE_TEST_SUITE_P(Transports, RoomsimStreams, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Rtmpt" : "Rtmp"; });
