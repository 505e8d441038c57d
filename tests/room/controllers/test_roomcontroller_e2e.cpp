// The room controller on the real connection against build/bin/roomsim over loopback: the
// join from a launch link, the roster, refusals, the server's close, the retry ladder and a
// second join after an exit. Each test runs its own roomsim on an address of its own.
#include "gateway/events/notifynewparticipantevent.h"
#include "gateway/events/notifyuserleaveevent.h"
#include "gateway/gateways/zymgateway.h"
#include "platform/i18n/texts.h"
#include "room/components/popupcomponent.h"
#include "room/components/recordingcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/roomcontroller.h"
#include "room/controllers/uicontroller.h"
#include "room/events/exitroomdueerrorevent.h"
#include "room/events/roomevent.h"
#include "room/events/successexitroomevent.h"
#include "room/ui/mainmenuwindow.h"
#include "shell/join/qstringprinter.h"
#include "support/roomendtoend.h"
#include "tools/roomsim/roomsimclient.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;
using namespace vz::test;

namespace {

using Entries = RoomsimFixture::Entries;

QJsonObject demoRoom(const QJsonArray &script = {})
{
    return {{QStringLiteral("eventKey"), QStringLiteral("demo-room")},
            {QStringLiteral("externalSystemKey"), QStringLiteral("demo")},
            {QStringLiteral("instKey"), QStringLiteral("vantrelzym")},
            {QStringLiteral("token"), QStringLiteral("demo-token")},
            {QStringLiteral("roles"),
             QJsonObject{{QStringLiteral("Ana Teacher"), QStringLiteral("teacher")}}},
            {QStringLiteral("branding"),
             QJsonObject{{QStringLiteral("AfterMeetingURL"),
                          QStringLiteral("https://survey.example.org/?t={userToken}")}}},
            {QStringLiteral("script"), script}};
}

QJsonObject roomFile(const QJsonObject &room)
{
    return {{QStringLiteral("rooms"), QJsonArray{room}}};
}

QStringList column(const Entries &entries, const char *key)
{
    QStringList out;
    for (const QJsonObject &e : entries)
        out << e.value(QLatin1String(key)).toString();
    return out;
}

// A room view with its controllers on the process's main gateway, reporting to a log.
class RoomEndToEnd : public RoomEndToEndTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoomEndToEndTest::SetUp());
        makeRoom(1024, 768);
        barePart<MainMenuWindow>(room.get(), "mainMenuWindow");
        barePart<RecordingComponent>(room.get(), "recordingComponent");
        completeRoom();
        const QStringList types = {
            RoomEvent::EVENT_CONNECTINGTOROOM,   RoomEvent::EVENT_SUCCESSENTERROOM,
            RoomEvent::EVENT_LEAVINGROOM,        RoomEvent::EVENT_CANTCONNECTTOROOM,
            RoomEvent::EVENT_DISPLAYNAMEMISSING, RoomEvent::EVENT_CONNECTIONPARAMETERSERROR,
            RoomEvent::EVENT_SUCCESSEXITROOM,
        };
        for (const QString &type : types)
            room->addEventListener(type, [this](Event &e) { events << e.type(); });
        room->on<ExitRoomDueErrorEvent>(RoomEvent::EVENT_EXITROOMDUEERROR,
                                        [this](ExitRoomDueErrorEvent &e) {
                                            events << e.type();
                                            errorMessage = e.Message();
                                        });
    }

    RoomController *controller() const { return room->roomController(); }
    bool waitForEvent(const QString &type, int count = 1, int timeoutMs = 8000) const
    {
        return RoomsimFixture::waitFor([&] { return events.count(type) >= count; }, timeoutMs);
    }
    std::string trace() const { return events.join(QLatin1Char(' ')).toStdString(); }

    QStringList events;
    QString errorMessage;
};

} // namespace

TEST_F(RoomEndToEnd, TheLaunchLinkJoinsTheDemoRoom)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.161"));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    ASSERT_FALSE(roomsim.launchLinks().isEmpty());

    room->startRoomByURL(roomsim.launchLinks().first(), QStringLiteral("vantrelzym://"));
    ASSERT_TRUE(waitForEvent(RoomEvent::EVENT_SUCCESSENTERROOM)) << trace();
    EXPECT_EQ(events.first(), RoomEvent::EVENT_CONNECTINGTOROOM);
    EXPECT_TRUE(RoomContext::RoomEntered());
    ASSERT_TRUE(RoomContext::CurrentUser());
    EXPECT_TRUE(RoomContext::GuiData());

    ASSERT_TRUE(roomsim.waitForJournal([](const Entries &j) {
        for (const QJsonObject &e : j) {
            if (e.value(QLatin1String("method")).toString() ==
                QLatin1String("bandwidth.refreshBandwidthInfo"))
                return true;
        }
        return false;
    }));
    const Entries connects = roomsim.journal(QStringLiteral("connect"));
    ASSERT_EQ(connects.size(), 1);
    EXPECT_EQ(connects.first().value(QLatin1String("params")).toObject().keys().size(), 13);
    const Entries calls = roomsim.journal(QStringLiteral("call"));
    ASSERT_GE(calls.size(), 2);
    EXPECT_EQ(column(calls, "method").mid(0, 2),
              (QStringList{QStringLiteral("enterEventRoom"),
                           QStringLiteral("bandwidth.refreshBandwidthInfo")}));
    EXPECT_EQ(calls.at(1).value(QLatin1String("args")).toArray(), (QJsonArray{0, 0, 0, false}));
}

TEST_F(RoomEndToEnd, TheRosterFollowsASecondClient)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.162"));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    QStringList joined;
    QStringList left;
    ZymGateway &gateway = ZymGateway::Instance();
    gateway.on<NotifyNewParticipantEvent>(
        NotifyNewParticipantEvent::EVENT_NOTIFYNEWPARTICIPANT, room.get(),
        [&](NotifyNewParticipantEvent &e) { joined << e.User()->ClientId(); });
    gateway.on<NotifyUserLeaveEvent>(NotifyUserLeaveEvent::EVENT_NOTIFYUSERLEAVE, room.get(),
                                     [&](NotifyUserLeaveEvent &e) { left << e.ClientId(); });
    room->startRoomByURL(roomsim.launchLinks().first(), QStringLiteral("vantrelzym://"));
    ASSERT_TRUE(waitForEvent(RoomEvent::EVENT_SUCCESSENTERROOM)) << trace();

    auto other = std::make_unique<RoomsimClient>();
    other->connect(roomsim, 0, QStringLiteral("Ana Teacher"));
    ASSERT_TRUE(other->waitFor(GatewayEvent::EVENT_ROOMENTERED)) << other->trace();
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !joined.isEmpty(); }));
    ASSERT_TRUE(other->user);
    EXPECT_EQ(joined, QStringList{other->user->ClientId()});

    const QString otherId = other->user->ClientId();
    other->gateway.close();
    other.reset();
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !left.isEmpty(); }));
    EXPECT_EQ(left, QStringList{otherId});
    EXPECT_TRUE(RoomContext::RoomEntered()) << "the room stays";
}

TEST_F(RoomEndToEnd, ARejectionWithAReasonShowsItsText)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.163"));
    roomsim.setRooms(roomFile(demoRoom({QJsonObject{
        {QStringLiteral("on"), QStringLiteral("connect")},
        {QStringLiteral("action"), QStringLiteral("reject")},
        {QStringLiteral("application"), QStringLiteral("message.error.meetingFinished")}}})));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    room->startRoomByURL(roomsim.launchLinks().first(), QStringLiteral("vantrelzym://"));
    ASSERT_TRUE(waitForEvent(RoomEvent::EVENT_EXITROOMDUEERROR)) << trace();
    EXPECT_EQ(events,
              (QStringList{RoomEvent::EVENT_CONNECTINGTOROOM, RoomEvent::EVENT_EXITROOMDUEERROR}));
    const auto expected = Texts::Instance()->text(QStringLiteral("message.error.meetingFinished"));
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(errorMessage, *expected);
    EXPECT_EQ(roomsim.journal(QStringLiteral("connect")).size(), 1) << "no retry";
}

TEST_F(RoomEndToEnd, TheServerClosesTheRoom)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.164"));
    roomsim.setRooms(
        roomFile(demoRoom({QJsonObject{{QStringLiteral("on"), QStringLiteral("entry")},
                                       {QStringLiteral("afterMs"), 300},
                                       {QStringLiteral("action"), QStringLiteral("closeRoom")}}})));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    room->startRoomByURL(roomsim.launchLinks().first(), QStringLiteral("vantrelzym://"));
    ASSERT_TRUE(waitForEvent(RoomEvent::EVENT_SUCCESSENTERROOM)) << trace();
    UIController *ui = room->uiController();
    ASSERT_TRUE(RoomsimFixture::waitFor([&] {
        return ui->notificationsPopup() &&
               ui->notificationsPopup()->Type() == PopUpComponent::ROOM_CLOSED_POPUP;
    })) << trace();
    PopUpComponent *popup = ui->notificationsPopup();
    ASSERT_TRUE(
        RoomsimFixture::waitFor([&] { return popup->stage() == PopUpComponent::Stage::Shown; }));
    events.clear();
    popup->okTapped();
    EXPECT_EQ(events,
              (QStringList{RoomEvent::EVENT_LEAVINGROOM, RoomEvent::EVENT_SUCCESSEXITROOM}));
    EXPECT_EQ(ui->notificationsPopup(), nullptr);
    EXPECT_FALSE(RoomContext::RoomEntered());
    ASSERT_TRUE(roomsim.waitForJournal([](const Entries &j) {
        for (const QJsonObject &e : j) {
            if (e.value(QLatin1String("kind")).toString() == QLatin1String("close"))
                return true;
        }
        return false;
    })) << "the client's connection ends with the room";
}

TEST_F(RoomEndToEnd, TheLadderEndsInTheConnectionFailedReport)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.165"));
    roomsim.setRooms(
        roomFile(demoRoom({QJsonObject{{QStringLiteral("on"), QStringLiteral("connect")},
                                       {QStringLiteral("action"), QStringLiteral("reject")}}})));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    room->startRoomByURL(roomsim.launchLinks().first(), QStringLiteral("vantrelzym://"));
    ASSERT_TRUE(waitForEvent(RoomEvent::EVENT_CANTCONNECTTOROOM, 1, 20000)) << trace();
    EXPECT_EQ(events.count(RoomEvent::EVENT_CONNECTINGTOROOM), 5) << trace();
    EXPECT_EQ(events.last(), RoomEvent::EVENT_CANTCONNECTTOROOM);
    const Entries connects = roomsim.journal(QStringLiteral("connect"));
    EXPECT_EQ(column(connects, "transport"),
              (QStringList{QStringLiteral("rtmp"), QStringLiteral("rtmp"), QStringLiteral("rtmp"),
                           QStringLiteral("rtmpt")}));
    EXPECT_TRUE(Texts::Instance()->hasText(QStringLiteral("message.error.conectionFailed")));
}

TEST_F(RoomEndToEnd, ASecondJoinAfterAnExitConnects)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.0.166"));
    // The second join's first attempt fails without a reason: it must be retried.
    roomsim.setRooms(
        roomFile(demoRoom({QJsonObject{{QStringLiteral("on"), QStringLiteral("connect")},
                                       {QStringLiteral("action"), QStringLiteral("reject")},
                                       {QStringLiteral("displayName"), QStringLiteral("Zor Again")},
                                       {QStringLiteral("count"), 1}}})));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    const QString link = roomsim.launchLinks().first();
    room->startRoomByURL(link, QStringLiteral("vantrelzym://"));
    ASSERT_TRUE(waitForEvent(RoomEvent::EVENT_SUCCESSENTERROOM)) << trace();
    controller()->exitRoom();
    EXPECT_TRUE(events.contains(RoomEvent::EVENT_SUCCESSEXITROOM));

    QString again = link;
    again.replace(QStringLiteral("displayName=Zor%20Deru"),
                  QStringLiteral("displayName=Zor%20Again"));
    ASSERT_NE(again, link);
    room->startRoomByURL(again, QStringLiteral("vantrelzym://"));
    ASSERT_TRUE(waitForEvent(RoomEvent::EVENT_SUCCESSENTERROOM, 2)) << trace();
    EXPECT_EQ(roomsim.journal(QStringLiteral("reject")).size(), 1);
    EXPECT_EQ(roomsim.journal(QStringLiteral("accept")).size(), 2);
}
