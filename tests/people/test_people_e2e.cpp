// The participant list, raised hands and the permission panel against build/bin/roomsim over
// loopback: this client (the room with its controllers), a second student on a plain gateway
// connection, and a student that roomsim plays itself from the room file.
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/userdto.h"
#include "people/participantslistwindow.h"
#include "people/permissionscomponent.h"
#include "people/permissionsoptionscomponent.h"
#include "platform/i18n/texts.h"
#include "room/components/popupcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "room/roomui/roomparts.h"
#include "shell/join/qstringprinter.h"
#include "support/roomendtoend.h"
#include "tools/roomsim/roomsimclient.h"

#include <QJsonArray>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <optional>

using namespace vz;
using namespace vz::test;

namespace {

using Entries = RoomsimFixture::Entries;

constexpr int W = 1024;
constexpr int H = 768;

// The first two are names to join with, and the teacher's is also the key of the role table in the
// room file. The third is a client id; that participant shows as "Sam Script".
const QString kTeacher = QStringLiteral("Ana Teacher");
const QString kStudent = QStringLiteral("Bo Student");
const QString kScripted = QStringLiteral("scripted-sam");

// Puts the participant list and the permission panel into a room in a real window. Each test then
// starts its own simulator and joins with this client in the role it needs.
class PeopleEndToEnd : public RoomEndToEndTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up only returns from that function. The wrapper makes
        // this one stop too, instead of building on a half-made room.
        ASSERT_NO_FATAL_FAILURE(RoomEndToEndTest::SetUp());
        window.resize(W, H);
        // The order matters: the parts and the list are created inside the room, and completeRoom
        // comes last, once they are all in place.
        makeRoom(W, H, window.contentItem());
        parts.build(room.get(), W, H);
        list = barePart<ParticipantsListWindow>(room.get(), "participantsListWindow",
                                                {.size = QSizeF(W, H)});
        parts.permissions->setSize(QSizeF(300, 400));
        completeRoom();
    }

    // Ana teaches; Sam is played by roomsim, present from the start, with `sam` laid over.
    static QJsonObject roomFile(QJsonObject sam = {}, QJsonArray script = {})
    {
        QJsonObject scripted{{"name", "Sam Script"}, {"role", "student"}, {"clientId", kScripted}};
        // insert overwrites an existing key, so a test can replace a default such as the role as
        // well as add keys like joinMs.
        for (auto it = sam.begin(); it != sam.end(); ++it)
            scripted.insert(it.key(), it.value());
        const QJsonObject room{{"eventKey", "people-room"},
                               {"roles", QJsonObject{{kTeacher, "teacher"}}},
                               {"participants", QJsonArray{scripted}},
                               {"script", script}};
        return {{"rooms", QJsonArray{room}}};
    }

    // The rows as "first name" in source order.
    QStringList rowNames() const
    {
        QStringList out;
        // Keeps the part before the first space, so "Bo Student" becomes "Bo".
        for (const ParticipantRow &row : list->model()->rows())
            out << row.userName.section(' ', 0, 0);
        return out;
    }
    // Returns a copy, or nothing when the id has no row. Tests poll it for arrivals and departures
    // and must call it again to see a later change.
    std::optional<ParticipantRow> row(const QString &clientId) const
    {
        const int at = list->model()->indexOf(clientId);
        if (at < 0)
            return std::nullopt;
        return list->model()->rows().at(at);
    }

    QQuickWindow window;
    RoomParts parts;
    ParticipantsListWindow *list = nullptr;
};

} // namespace

TEST_F(PeopleEndToEnd, TheTeacherSeesTheClassAHandAndGivesTheFloorWithOneApply)
{
    // Each test has a loopback address of its own, so their simulators do not meet.
    RoomsimFixture roomsim(QStringLiteral("127.0.14.1"));
    // Sam joins once Bo is in and raises a hand; a control line makes Sam leave.
    roomsim.setRooms(roomFile({{"actions", QJsonArray{QJsonObject{{"atMs", 0}, {"do", "raise"}}}},
                               {"afterEntries", 2},
                               {"joinMs", 200}}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    join(roomsim, kTeacher);
    ASSERT_TRUE(RoomContext::CurrentUser() && RoomContext::CurrentUser()->IsTeacher());
    // Sam waits for a second entry, so the teacher is alone at this point.
    EXPECT_EQ(rowNames(), QStringList{"Ana"});

    RoomsimClient bo;
    bo.connect(roomsim, 0, kStudent);
    ASSERT_TRUE(bo.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << bo.trace();
    // The server hands out this id, so it is read only after the room was entered.
    const QString boId = bo.user->ClientId();
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return row(kScripted).has_value(); }, 5000));
    EXPECT_EQ(rowNames(), (QStringList{"Ana", "Bo", "Sam"})) << "the teacher on top, then arrivals";
    ASSERT_TRUE(RoomsimFixture::waitFor(
        [&] { return row(kScripted) && row(kScripted)->isRaisingHand; }, 5000))
        << "the scripted student's hand shows on the teacher's row";
    EXPECT_TRUE(RoomContext::CurrentUsers().value(kScripted)->IsRaisingHand());
    // Bo saw the same join.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !bo.newcomers.empty(); }));
    EXPECT_EQ(bo.newcomers.back()->ClientId(), kScripted);

    // The teacher picks Bo, gives the whiteboard and taps Apply twice.
    list->initParticipantsList();
    list->listTapped(list->filterModel()->shownIndexOf(boId));
    auto *panel = parts.permissions;
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return panel->isVisible(); }));
    EXPECT_EQ(panel->userName(), "Bo Student");
    panel->toggleTapped(PermissionsOptionsComponent::Whiteboard);
    panel->applyTapped();
    panel->applyTapped();
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return bo.floor != nullptr; }, 5000));
    EXPECT_TRUE(bo.floor->IsAllowedToWriteInWhiteboard());
    // Bo's notice and the teacher's own status notice arrive separately, hence a second wait. The
    // row is fetched anew on each try because it is a copy.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] {
        return row(boId) && row(boId)->isAllowedToWriteInWhiteboard;
    })) << "the status notice updates the teacher's row";
    // Counted only after the floor has gone through to both sides. Exactly one call means that the
    // second Apply sent nothing.
    const Entries given = calls(roomsim, "conference.giveFloor");
    ASSERT_EQ(given.size(), 1);
    EXPECT_EQ(given.first().value("args").toArray(), (QJsonArray{boId, false, false, true, true}));

    // Sam leaves: every client sees it. A malformed line changes nothing.
    roomsim.sendControl(QStringLiteral("leave"));
    roomsim.sendControl(QStringLiteral("leave \"Sam Script\""));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !row(kScripted); }, 5000));
    EXPECT_FALSE(RoomContext::CurrentUsers().contains(kScripted));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return bo.left.contains(kScripted); }));
    EXPECT_EQ(rowNames(), (QStringList{"Ana", "Bo"}));
    EXPECT_TRUE(roomsim.log().contains(QStringLiteral("roomsim: control:"))) << "the bad line";
    // Bo goes by closing the connection, without a control line, and the row must disappear in the
    // same way.
    bo.gateway.close();
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !row(boId); }, 5000));
}

// The roles are turned round: the teacher is on the plain connection, and this client is the
// student who receives the rights.
TEST_F(PeopleEndToEnd, TheStudentsClientShowsTheRightsItWasGiven)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.14.2"));
    roomsim.setRooms(roomFile());
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    RoomsimClient ana;
    ana.connect(roomsim, 0, kTeacher);
    ASSERT_TRUE(ana.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << ana.trace();
    join(roomsim, kStudent);
    EXPECT_EQ(rowNames(), (QStringList{"Ana", "Bo", "Sam"})) << "the server's roster order";
    const QString me = RoomContext::CurrentUser()->ClientId();
    // The right must be missing at first, otherwise the notice below would bring no change to
    // report.
    ASSERT_FALSE(RoomContext::CurrentUser()->IsAllowedToWriteInWhiteboard());

    ana.gateway.giveFloor(me, false, false, true, true);
    UIController *ui = room->uiController();
    // The pop-up is null until one is shown, and another kind may be up first, so both the pointer
    // and the type are tested.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] {
        return ui->notificationsPopup() &&
               ui->notificationsPopup()->Type() == PopUpComponent::PERMISSIONS_CHANGE_POPUP;
    }));
    // Searches all levels below the pop-up and expects a single component, so the flags read next
    // can only be the ones on display.
    const auto contents = ui->notificationsPopup()->findChildren<PermissionsComponent *>();
    ASSERT_EQ(contents.size(), 1);
    EXPECT_TRUE(contents.first()->whiteboard());
    EXPECT_FALSE(contents.first()->audio());
    EXPECT_FALSE(contents.first()->camera());
}

TEST_F(PeopleEndToEnd, ARefusalScriptedInTheRoomFileRestoresTheToggles)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.14.3"));
    // The server refuses the floor: the call goes unanswered by the floor rules and the teacher
    // gets "giveFloorDenied" with the participant.
    const QJsonObject sam{{"clientId", kScripted}};
    // Both rules match the same call: the first keeps the floor from being given, the second
    // answers with the refusal. In args the outer array is the argument list and the inner one a
    // single argument, a list of participants.
    roomsim.setRooms(roomFile(
        {}, QJsonArray{
                QJsonObject{{"on", "call"}, {"call", "conference.giveFloor"}, {"action", "ignore"}},
                QJsonObject{{"on", "call"},
                            {"call", "conference.giveFloor"},
                            {"action", "invoke"},
                            {"method", "giveFloorDenied"},
                            {"args", QJsonArray{QJsonArray{sam}}}},
            }));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    join(roomsim, kTeacher);
    // Sam has no joinMs or afterEntries here and is in the room before the teacher, so no wait is
    // needed after the join.
    ASSERT_TRUE(row(kScripted));
    list->initParticipantsList();
    list->listTapped(list->filterModel()->shownIndexOf(kScripted));
    auto *panel = parts.permissions;
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return panel->isVisible(); }));
    panel->toggleTapped(PermissionsOptionsComponent::Whiteboard);
    panel->toggleTapped(PermissionsOptionsComponent::AudioOnly);
    // Makes sure both toggles are on before Apply; otherwise finding them off at the end would
    // prove nothing.
    ASSERT_TRUE(panel->whiteboard() && panel->audioOnly());
    panel->applyTapped();

    UIController *ui = room->uiController();
    // The fallback is empty, so a missing text is caught by the assertion below and cannot match a
    // pop-up without a message.
    const QString failed = Texts::Instance()->textOr(
        QStringLiteral("message.error.publishStreamFailed.message"), QString());
    ASSERT_FALSE(failed.isEmpty());
    // The refusal comes back over the connection, so its message is awaited before the toggles are
    // read.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] {
        return ui->notificationsPopup() && ui->notificationsPopup()->MessageText() == failed;
    }));
    EXPECT_FALSE(panel->whiteboard()) << "the toggles come back";
    EXPECT_FALSE(panel->audioOnly());
    // Public chat was never toggled, so restoring must bring back the earlier rights and not
    // simply switch everything off.
    EXPECT_TRUE(panel->publicChat());
    EXPECT_FALSE(panel->isApplyPermissionsEnabled());
    // The call is recorded although a rule ignores it, and the refusal must not make the client
    // send it again.
    EXPECT_EQ(calls(roomsim, "conference.giveFloor").size(), 1);
}
