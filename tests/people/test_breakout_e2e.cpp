// Breakout rooms against build/bin/roomsim over loopback: a student's room follows a session the
// server starts and stops, a late comer gets the message after entering, and the next room
// shows nothing of the last one's session. Each test runs its own roomsim.
#include "chat/chatlinesmodel.h"
#include "chat/chatwindow.h"
#include "gateway/entities/userdto.h"
#include "people/breakoutroomscontroller.h"
#include "people/breakoutroomspopupcomponent.h"
#include "people/participantslistwindow.h"
#include "people/permissionsoptionscomponent.h"
#include "people/pollvotingwindow.h"
#include "platform/i18n/texts.h"
#include "room/components/popupcomponent.h"
#include "room/components/recordingcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/roomcontroller.h"
#include "room/controllers/uicontroller.h"
#include "room/ui/mainmenuwindow.h"
#include "support/roomendtoend.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

// Expected wordings are read from the loaded texts by key, so rewording a text does not break a
// test. A key without a text falls back to an empty string.
QString t(const char *key)
{
    return Texts::Instance()->textOr(QString::fromUtf8(key), QString());
}

// Builds one entry for the "rooms" array that setRooms takes. The event key tells the rooms apart,
// the remaining launch fields are the same for both, and the script is written even when it is
// empty.
QJsonObject breakoutRoom(const QString &eventKey, const QJsonObject &breakout,
                         const QJsonArray &script = {})
{
    QJsonObject r{{QStringLiteral("eventKey"), eventKey},
                  {QStringLiteral("externalSystemKey"), QStringLiteral("demo")},
                  {QStringLiteral("instKey"), QStringLiteral("vantrelzym")},
                  {QStringLiteral("token"), QStringLiteral("demo-token")},
                  {QStringLiteral("script"), script}};
    // A room given {} gets no "breakout" key at all, which is how the second test describes a room
    // without a session.
    if (!breakout.isEmpty())
        r.insert(QStringLiteral("breakout"), breakout);
    return r;
}

class BreakoutEndToEnd : public RoomEndToEndTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone. The macro makes this
        // one return too, so no room is built on a half-prepared fixture.
        ASSERT_NO_FATAL_FAILURE(RoomEndToEndTest::SetUp());
        makeRoom(1024, 768);
        const BarePart hidden{.hidden = true};
        barePart<MainMenuWindow>(room.get(), "mainMenuWindow", hidden);
        barePart<RecordingComponent>(room.get(), "recordingComponent", hidden);
        chat = barePart<ChatWindow>(room.get(), "chatWindow", hidden);
        list = barePart<ParticipantsListWindow>(room.get(), "participantsListWindow", hidden);
        barePart<PermissionsOptionsComponent>(room.get(), "permissionSettings", hidden);
        barePart<PollVotingWindow>(room.get(), "pollVotingWindow", hidden);
        // Runs after the last barePart call, so the room is completed with its whole set of parts
        // in place.
        completeRoom();
    }

    // Can be null, so the helpers below check it before they look inside.
    PopUpComponent *popup() const { return room->uiController()->notificationsPopup(); }
    // The title alone does not prove a breakout message, since the notifications popup can hold
    // other content. The popup must exist, be visible, carry the title and contain the breakout
    // component.
    bool messageShows(const QString &title) const
    {
        PopUpComponent *p = popup();
        return p && p->isVisible() && p->MessageTitle() == title &&
               p->findChild<BreakoutRoomsPopupComponent *>();
    }
    // Gives an empty string when there is no popup or it holds other content, so a comparison
    // fails with a readable difference instead of a null access.
    QString messageText() const
    {
        auto *content = popup() ? popup()->findChild<BreakoutRoomsPopupComponent *>() : nullptr;
        return content ? content->messageText() : QString();
    }

    ChatWindow *chat = nullptr;
    ParticipantsListWindow *list = nullptr;
};

} // namespace

TEST_F(BreakoutEndToEnd, AStudentFollowsASessionFromStartToStop)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.22.11"));
    // One entry is enough to start this session, and its single room has id 0. The stop comes 2500
    // ms later, which leaves time for the scripted message sent 1000 ms after the entry.
    const QJsonObject session{
        {QStringLiteral("rooms"), 1},
        {QStringLiteral("afterEntries"), 1},
        {QStringLiteral("distributionAs"), QStringLiteral("list")},
        {QStringLiteral("permissions"),
         QJsonObject{{QStringLiteral("allowBroadcastAudio"), true},
                     {QStringLiteral("allowWriteInWhiteboard"), true}}},
        {QStringLiteral("stopAfterMs"), 2500},
    };
    // Each argument is itself JSON text, hence the inner quotes. The first decodes to "back", two
    // newlines, "in", two spaces and "five", which the client should show as "back in five".
    const QJsonArray script{QJsonObject{
        {QStringLiteral("on"), QStringLiteral("entry")},
        {QStringLiteral("afterMs"), 1000},
        {QStringLiteral("action"), QStringLiteral("invoke")},
        {QStringLiteral("method"), QStringLiteral("notifyNewMessageInBreakoutRooms")},
        {QStringLiteral("args"),
         QJsonArray{QStringLiteral("\"back\\n\\nin  five\""), QStringLiteral("\"nobody\"")}},
    }};
    roomsim.setRooms(QJsonObject{
        {QStringLiteral("rooms"), QJsonArray{breakoutRoom("demo-room", session, script)}}});
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    ASSERT_TRUE(enter(roomsim.launchLinks().first()));

    // Room ids count from 0 and titles from 1, so id 0 must put a 1 in the title. The check for
    // '1' below would catch a text that had lost its placeholder.
    const QString title = BreakoutRoomsController::withRoomNumber(
        t("title.breakoutRoomsStartForParticipantInsideBreakout"), 0);
    // Notices arrive over a real socket, so the test polls for the message. The assertion ends the
    // test here if it does not come, as the later checks need a running session.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return messageShows(title); })) << "the start";
    EXPECT_TRUE(title.contains(QLatin1Char('1')));
    EXPECT_EQ(messageText(), t("message.breakoutRoomsStartForParticipant") +
                                 t("message.breakoutRoomsPermissionsOn"));
    EXPECT_TRUE(RoomContext::BreakoutRoomsActive());
    EXPECT_EQ(RoomContext::BreakoutRoomId(), 0);
    // This pointer is kept until after the stop. The last rights check reads the same object, so
    // it also shows that the stop changes the current user in place.
    const auto user = RoomContext::CurrentUser();
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->IsAllowedToWriteInWhiteboard());
    EXPECT_TRUE(user->IsAllowedToBroadcastAudio());
    // The empty chat is the baseline: the wait for a count of 1 below can then be met only by a
    // line that arrives afterward.
    EXPECT_EQ(chat->PublicChatMessages()->count(), 0);

    // The message to the rooms queues behind the start's message and becomes a chat line.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return chat->PublicChatMessages()->count() == 1; }));
    EXPECT_EQ(chat->PublicChatMessages()->at(0)->Message, QStringLiteral("back in five"));
    EXPECT_TRUE(chat->PublicChatMessages()->at(0)->Highlighted);

    // The limit of 6000 ms is well above the 2500 ms after which the server stops the session.
    ASSERT_TRUE(RoomsimFixture::waitFor([] { return !RoomContext::BreakoutRoomsActive(); }, 6000))
        << "the stop";
    EXPECT_EQ(RoomContext::BreakoutRoomName(), BreakoutRoomsController::NoBreakoutRoomName);
    EXPECT_FALSE(user->IsAllowedToWriteInWhiteboard()) << "the stop's rights: none";
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageTitleText(), t("title.breakoutRoomsStopped"));
}

TEST_F(BreakoutEndToEnd, ALateComerGetsTheMessageAfterEnteringAndTheNextRoomNothing)
{
    // With afterEntries at 50, the single entry of this test cannot start the session. It starts
    // from the control line alone, before the student is in.
    RoomsimFixture roomsim(QStringLiteral("127.0.22.12"));
    roomsim.setRooms(
        QJsonObject{{QStringLiteral("rooms"),
                     QJsonArray{breakoutRoom("demo-room",
                                             QJsonObject{{QStringLiteral("rooms"), 2},
                                                         {QStringLiteral("afterEntries"), 50}})}}});
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    // The next room is on a server of its own: the control line starts a session in every
    // room of its server.
    RoomsimFixture next(QStringLiteral("127.0.22.13"));
    next.setRooms(
        QJsonObject{{QStringLiteral("rooms"), QJsonArray{breakoutRoom("other-room", {})}}});
    ASSERT_TRUE(next.start()) << next.why().toStdString();
    // Has to go out before enter(), otherwise the student would be present at the start and not a
    // late comer.
    roomsim.sendControl(QStringLiteral("breakout"));
    // The line is read on the server's own event loop; give it a moment.
    RoomsimFixture::waitFor([] { return false; }, 300);

    ASSERT_TRUE(enter(roomsim.launchLinks().at(0)));
    // The student was in no breakout room when the session began, so the main room's title is
    // expected.
    const QString mainTitle = t("title.breakoutRoomsStartForParticipantInsideMainRoom");
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return messageShows(mainTitle); }))
        << "the session's message after the entry";
    EXPECT_TRUE(RoomContext::BreakoutRoomsActive());

    // Leave and enter the other room: nothing of the session comes along.
    room->roomController()->exitRoom();
    // A condition that is never true turns waitFor into a fixed pause, here 500 ms for the exit to
    // finish.
    RoomsimFixture::waitFor([] { return false; }, 500);
    // Checked before the next entry, so it is the exit that must clear the flag and not the new
    // room.
    EXPECT_FALSE(RoomContext::BreakoutRoomsActive());
    ASSERT_TRUE(enter(next.launchLinks().at(0)));
    // The absence of a message cannot be polled for, so the test gives a stray one a full second
    // to appear.
    RoomsimFixture::waitFor([] { return false; }, 1000);
    EXPECT_FALSE(RoomContext::BreakoutRoomsActive());
    // A visible popup with other content is allowed here; only a breakout message fails the check.
    EXPECT_FALSE(popup() && popup()->isVisible() &&
                 popup()->findChild<BreakoutRoomsPopupComponent *>())
        << "no old breakout message";
}
