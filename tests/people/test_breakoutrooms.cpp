// Breakout rooms: the controller on a bare room view with the chat window, the participant list
// and the permission panel, fed the server's breakout notices, in virtual time.
#include "chat/chatlinesmodel.h"
#include "gateway/entities/messagedto.h"
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/permissionsdto.h"
#include "gateway/entities/userdto.h"
#include "gateway/events/notifybreakoutroomchangedevent.h"
#include "gateway/events/notifybreakoutroomssessionstartdeniedevent.h"
#include "gateway/events/notifybreakoutroomssessionstartedevent.h"
#include "gateway/events/notifybreakoutroomssessionstoppedevent.h"
#include "gateway/events/notifynewmessageinbreakoutroomsevent.h"
#include "gateway/events/notifyusermovedtobreakoutroomevent.h"
#include "gateway/gateways/zymgateway.h"
#include "people/breakoutroomscontroller.h"
#include "people/breakoutroomspopupcomponent.h"
#include "peoplefixture.h"
#include "platform/i18n/texts.h"
#include "room/components/popupcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "shell/properties/tabletproperties.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace vz::test {
namespace {

// The room id that stands for the main room in notices and participant records. Breakout rooms
// count from 0, so the two ranges cannot meet.
constexpr int kMainRoom = -1;

// Returns an empty string for a key without a text. Tests that depend on a placeholder being
// present therefore assert it first.
QString t(const char *key)
{
    return Texts::Instance()->textOr(QString::fromUtf8(key), QString());
}

// The three flags are, in order, audio with video, audio alone and writing on the whiteboard. The
// order matters at the call sites, which pass bare booleans.
PermissionsDTO rights(bool av, bool audio, bool board)
{
    return PermissionsDTO(QJsonObject{{QStringLiteral("allowBroadcastAudioAndVideo"), av},
                                      {QStringLiteral("allowBroadcastAudio"), audio},
                                      {QStringLiteral("allowWriteInWhiteboard"), board}});
}

// [main ids, [room 0 ids, room 1 ids, ...]]
QJsonArray distribution(const QStringList &main, const QList<QStringList> &rooms)
{
    // A list's position is its room id. With main {t} and rooms {{me}, {b}} the result is [["t"],
    // [["me"], ["b"]]], which puts me in room 0 and b in room 1.
    QJsonArray perRoom;
    for (const QStringList &ids : rooms)
        perRoom.append(QJsonArray::fromStringList(ids));
    return QJsonArray{QJsonArray::fromStringList(main), perRoom};
}

// Tests put a user and a roster in place with enterAs and roster, raise notices with started,
// changed and stopped, and then read the outcome from RoomContext, the roster and the popup. The
// notice helpers dispatch ready-made events on the gateway, so argument parsing is not involved
// except where a test goes through the fake connection.
class BreakoutTest : public PeopleFixture {
protected:
    void SetUp() override
    {
        // The base class must run first, because the controller is fetched from the room it
        // builds.
        PeopleFixture::SetUp();
        RoomContext::setCurrentDeviceProperties(&tablet);
        breakout = room->breakoutRoomsController();
        ASSERT_TRUE(breakout);
    }
    void TearDown() override
    {
        // RoomContext holds the address of a member of this fixture, so it is cleared before the
        // fixture is destroyed. Otherwise the next test would start with a dangling pointer.
        RoomContext::setCurrentDeviceProperties(nullptr);
        PeopleFixture::TearDown();
    }

    // The current user with the room's main room id, entered, with every right on.
    void enterAs(const QString &id, const QString &flags)
    {
        // Starting with every right on and an audio limit of 1 makes a notice's effect visible:
        // started sends audio alone and a limit of 3, so two rights must go off and the limit must
        // rise.
        RoomContext::setCurrentUser(std::make_shared<UserDTO>(
            QJsonObject{{QStringLiteral("clientId"), id},
                        {QStringLiteral("firstName"), id},
                        {QStringLiteral("isTeacher"), flags.contains('T')},
                        {QStringLiteral("isStudent"), flags.contains('S')},
                        {QStringLiteral("isAdmin"), flags.contains('A')},
                        {QStringLiteral("isAllowedToBroadcastAudioAndVideo"), true},
                        {QStringLiteral("isAllowedToBroadcastAudio"), true},
                        {QStringLiteral("isAllowedToWriteInWhiteboard"), true},
                        {QStringLiteral("roomId"), kMainRoom},
                        {QStringLiteral("currentClassRoom"),
                         QJsonObject{{QStringLiteral("mainRoomId"), kMainRoom},
                                     {QStringLiteral("maxUsersWithAudio"), 1}}}}));
        // Messages are shown only once the room is entered. A test of the time before entry has to
        // set this back to false after calling enterAs.
        RoomContext::setRoomEntered(true);
    }
    // The current users are keyed by client id, so the size check catches a repeated id or a spec
    // that was not taken in before a test builds on the roster.
    void roster(const QStringList &specs)
    {
        current(specs);
        ASSERT_EQ(RoomContext::CurrentUsers().size(), specs.size());
    }
    // By default the notice grants audio alone, replicates all boards and announces two rooms. The
    // total is sent as given and not counted from the distribution, so the two can differ. The
    // board named here is the one that the "current board only" case keeps.
    void started(const QJsonArray &dist, double roomId, bool replicate = true,
                 bool currentOnly = false, const PermissionsDTO &p = rights(false, true, false),
                 double total = 2)
    {
        ZymGateway::Instance().dispatchEvent(NotifyBreakoutRoomsSessionStartedEvent(
            dist, total, roomId, replicate, currentOnly, QStringLiteral("_whiteboard_two"), p, 3,
            QDateTime()));
    }
    // Grants all rights by default. Tests that check who receives the stop's rights pass a mixed
    // set instead.
    void stopped(const PermissionsDTO &p = rights(true, true, true))
    {
        ZymGateway::Instance().dispatchEvent(NotifyBreakoutRoomsSessionStoppedEvent(p, 1));
    }
    // Moves the current user, as opposed to NotifyUserMovedToBreakoutRoomEvent, which names
    // another participant. The default rights are the same as those of started.
    void changed(double roomId, const PermissionsDTO &p = rights(false, true, false))
    {
        ZymGateway::Instance().dispatchEvent(
            NotifyBreakoutRoomChangedEvent(roomId, p, 2, QJsonArray()));
    }
    double roomOf(const QString &id) const
    {
        // A participant missing from the roster gives -100, which is neither the main room's -1
        // nor a breakout room, so a lost row cannot pass for one in the main room.
        const auto p = RoomContext::CurrentUsers().value(id);
        return p ? p->RoomId() : -100;
    }
    // Empty both without a popup and with an untitled one, which is enough to show that no message
    // came up.
    QString popupTitle() const
    {
        PopUpComponent *p = room->uiController()->notificationsPopup();
        return p ? p->MessageTitle() : QString();
    }
    // The marker keeps a popup without breakout content apart from one whose message is empty.
    QString popupContentText() const
    {
        PopUpComponent *p = room->uiController()->notificationsPopup();
        auto *content = p ? p->findChild<BreakoutRoomsPopupComponent *>() : nullptr;
        return content ? content->messageText() : QStringLiteral("<no content>");
    }

    // RoomContext is given this object's address in SetUp, so it has to live as long as the test
    // runs.
    TabletProperties tablet;
    // Borrowed from the room, which the base fixture owns.
    BreakoutRoomsController *breakout = nullptr;
};

// Both functions are static and work on strings alone, so this test needs no room and no fixture.
TEST(BreakoutTexts, RoomNumberAndMessageNormalisation)
{
    // The first placeholder only, with the id plus 1.
    EXPECT_EQ(BreakoutRoomsController::withRoomNumber(
                  QStringLiteral("Room %breakoutRoomId% of %breakoutRoomId%"), 0),
              QStringLiteral("Room 1 of %breakoutRoomId%"));
    // A text without the placeholder comes back unchanged, and the number is not appended.
    EXPECT_EQ(BreakoutRoomsController::withRoomNumber(QStringLiteral("Room"), 4),
              QStringLiteral("Room"));
    // The number is computed and not a single digit swapped in: id 10 gives 11.
    EXPECT_EQ(BreakoutRoomsController::withRoomNumber(QStringLiteral("%breakoutRoomId%"), 10),
              QStringLiteral("11"));

    struct Row {
        QString in, out;
    };
    // Newlines turn into spaces and a run of spaces shrinks to one, so two newlines and two spaces
    // leave a single space. Carriage returns and tabs stay as they are, and a leading space is
    // kept, because the text is not trimmed.
    const Row rows[] = {
        {QStringLiteral("a\n\n  b"), QStringLiteral("a b")},
        {QStringLiteral("a\r\n\tb"), QStringLiteral("a\r \tb")},
        {QStringLiteral("  lead"), QStringLiteral(" lead")},
        {QStringLiteral("one"), QStringLiteral("one")},
        {QString(), QString()},
    };
    for (const Row &row : rows)
        EXPECT_EQ(BreakoutRoomsController::normalizeMessage(row.in), row.out)
            << row.in.toStdString();
}

// Follows one start notice through its effects on a student: the room state, the roster, the
// user's rights, the chat, the message and the list's filter.
TEST_F(BreakoutTest, AStudentInRoomZeroTakesTheRoomTheRightsAndTheTitleWithOne)
{
    enterAs(QStringLiteral("me"), QStringLiteral("S"));
    roster({QStringLiteral("me:S"), QStringLiteral("b:S"), QStringLiteral("t:T")});
    // Without a line in the chat beforehand, the reset checked below could not be told from a chat
    // that was empty all along.
    chat->addNewPublicMessage(
        MessageDTO(QJsonObject{{QStringLiteral("text"), QStringLiteral("hi")}}));
    ASSERT_EQ(chat->PublicChatMessages()->count(), 1);

    // The teacher stays in the main room, me goes to room 0 and b to room 1. The separate 0 is the
    // current user's own room and agrees with the distribution.
    started(distribution({QStringLiteral("t")}, {{QStringLiteral("me")}, {QStringLiteral("b")}}),
            0);

    EXPECT_TRUE(RoomContext::BreakoutRoomsActive());
    EXPECT_EQ(RoomContext::BreakoutRoomId(), 0);
    EXPECT_EQ(RoomContext::TotalBreakoutRooms(), 2);
    EXPECT_EQ(RoomContext::BreakoutRoomName(),
              BreakoutRoomsController::withRoomNumber(t("breakoutRoomsRoomName.title"), 0));
    EXPECT_EQ(roomOf(QStringLiteral("me")), 0);
    EXPECT_EQ(roomOf(QStringLiteral("b")), 1);
    EXPECT_EQ(roomOf(QStringLiteral("t")), kMainRoom);
    // The user and the roster row of the same id are separate records, so both have to follow the
    // move.
    EXPECT_EQ(RoomContext::CurrentUser()->RoomId(), 0);

    const auto user = RoomContext::CurrentUser();
    EXPECT_FALSE(user->IsAllowedToBroadcastAudioAndVideo());
    EXPECT_TRUE(user->IsAllowedToBroadcastAudio());
    EXPECT_FALSE(user->IsAllowedToWriteInWhiteboard());
    // The limit of 3 comes with the notice and replaces the 1 set in enterAs.
    EXPECT_EQ(user->CurrentClassRoom()->MaxUsersWithAudio(), 3);
    EXPECT_EQ(chat->PublicChatMessages()->count(), 0) << "the public chat is reset";

    const QString title = t("title.breakoutRoomsStartForParticipantInsideBreakout");
    // If the text had no placeholder, the replacement below would do nothing and the comparison
    // would pass without any room number.
    ASSERT_TRUE(title.contains(QStringLiteral("%breakoutRoomId%")));
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageTitleText(),
              QString(title).replace(QStringLiteral("%breakoutRoomId%"), QStringLiteral("1")));
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageText(),
              t("message.breakoutRoomsStartForParticipant") +
                  t("message.breakoutRoomsPermissionsOn"));
    EXPECT_TRUE(RoomContext::ShowBroadcastConfigAfterMessage());
    EXPECT_EQ(popupTitle(), RoomContext::BreakoutRoomsMessageTitleText());
    EXPECT_EQ(popupContentText(), RoomContext::BreakoutRoomsMessageText());
    // The own list, once opened, shows only the rows of room 0.
    list->initParticipantsList();
    EXPECT_FALSE(shownIds().contains(QStringLiteral("b")));
    EXPECT_FALSE(shownIds().contains(QStringLiteral("t")));
    EXPECT_TRUE(shownIds().contains(QStringLiteral("me")));
}

// Being left in the main room changes the texts but not the rights. Audio stays on and the
// whiteboard goes off, exactly as for a student sent to a breakout room.
TEST_F(BreakoutTest, AStudentLeftInTheMainRoomGetsTheMainRoomTextsAndStillTheRights)
{
    enterAs(QStringLiteral("me"), QStringLiteral("S"));
    roster({QStringLiteral("me:S"), QStringLiteral("b:S")});
    started(distribution({QStringLiteral("me")}, {{QStringLiteral("b")}}), kMainRoom);
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageTitleText(),
              t("title.breakoutRoomsStartForParticipantInsideMainRoom"));
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageText(),
              t("message.breakoutRoomsStartForParticipantInsideMainRoom"));
    EXPECT_EQ(RoomContext::BreakoutRoomName(), t("breakoutRoomsMainRoomName.title"));
    EXPECT_FALSE(RoomContext::CurrentUser()->IsAllowedToWriteInWhiteboard());
    EXPECT_TRUE(RoomContext::CurrentUser()->IsAllowedToBroadcastAudio());
}

TEST_F(BreakoutTest, ATeacherGivesTheNoticesRightsToStudentsInTheRoomsOnly)
{
    enterAs(QStringLiteral("me"), QStringLiteral("T"));
    // One participant for each case: students in both rooms, an admin and a teacher inside rooms,
    // and a student left in the main room. The id zzz in the distribution below is absent from
    // this roster, and the notice must still be applied to the others.
    roster({QStringLiteral("me:T"), QStringLiteral("s1:S"), QStringLiteral("a1:A"),
            QStringLiteral("t2:T"), QStringLiteral("s2:S"), QStringLiteral("ghost-free:S")});
    started(distribution({QStringLiteral("me"), QStringLiteral("ghost-free")},
                         {{QStringLiteral("s1"), QStringLiteral("a1"), QStringLiteral("zzz")},
                          {QStringLiteral("t2"), QStringLiteral("s2")}}),
            kMainRoom, /*replicate*/ false, false, rights(true, false, true));
    // The notice turns on audio with video and the whiteboard. Checking one right on s1 and the
    // other on s2 covers both rights and both rooms, and a false value elsewhere means the
    // participant was left untouched.
    const auto users = RoomContext::CurrentUsers();
    EXPECT_TRUE(users.value(QStringLiteral("s1"))->IsAllowedToBroadcastAudioAndVideo());
    EXPECT_TRUE(users.value(QStringLiteral("s2"))->IsAllowedToWriteInWhiteboard());
    EXPECT_FALSE(users.value(QStringLiteral("a1"))->IsAllowedToBroadcastAudioAndVideo())
        << "an admin in a room keeps its rights";
    EXPECT_FALSE(users.value(QStringLiteral("t2"))->IsAllowedToWriteInWhiteboard())
        << "a teacher in a room keeps its rights";
    EXPECT_FALSE(users.value(QStringLiteral("ghost-free"))->IsAllowedToBroadcastAudioAndVideo())
        << "the main room's participants keep theirs";
    // The teacher's own rights stay.
    EXPECT_TRUE(RoomContext::CurrentUser()->IsAllowedToBroadcastAudio());
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageTitleText(),
              t("title.breakoutRoomsStartForTeacher"));
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageText(), t("message.breakoutRoomsStartForTeacher"));
}

// The loading flag serves as a marker. It is set on each board before the start, and a board that
// is cleared loses it.
TEST_F(BreakoutTest, TheReplicateFlagsDecideWhichBoardsAParticipantLoses)
{
    struct Row {
        const char *name;
        bool replicate, currentOnly;
        QList<bool> cleared; // per board, in board order
    };
    // In the second row index 1 survives because started names "_whiteboard_two" as the current
    // board, and that is the second in board order.
    const Row rows[] = {
        {"no replication", false, false, {true, true, true, true}},
        {"the current board only", true, true, {true, false, true, true}},
        {"all boards", true, false, {false, false, false, false}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        enterAs(QStringLiteral("me"), QStringLiteral("S"));
        const QStringList ids = RoomContext::WhiteboardIds();
        // The rows hold four values each, so a different number of boards would leave the table
        // out of step with the loop below.
        ASSERT_EQ(ids.size(), 4);
        for (const QString &id : ids)
            RoomContext::setWhiteboardLoading(RoomContext::whiteboardIdToIndex(id), true);
        started(distribution({}, {{QStringLiteral("me")}}), 0, row.replicate, row.currentOnly);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(!RoomContext::CurrentWhiteboardLoadingDocument().value(i), row.cleared.at(i))
                << i;
        // Ends the session so that the next row begins with a fresh start notice and not inside a
        // running one.
        stopped();
    }
}

// Eleven rooms are needed to tell the orders apart. QJsonObject sorts its keys as text, so "10"
// comes between "1" and "2". Code that took the position of a key for the room id would put p10 in
// room 2, while reading the key as a number puts it in room 10.
TEST_F(BreakoutTest, TheDistributionAsAListOrAsAnIndexKeyedObjectGivesTheSameRooms)
{
    enterAs(QStringLiteral("me"), QStringLiteral("T"));
    QStringList specs{QStringLiteral("me:T")};
    QJsonArray rooms;
    QJsonObject keyed;
    for (int i = 0; i < 11; ++i) {
        const QString id = QStringLiteral("p%1").arg(i);
        specs << id + QStringLiteral(":S");
        rooms.append(QJsonArray{id});
        keyed.insert(QString::number(i), QJsonArray{id});
    }
    roster(specs);
    // Wraps the rooms as [["me"], rooms] and turns the whole into JSON text, the form in which the
    // distribution is passed to the client method.
    const auto text = [](const QJsonValue &v) {
        return QString::fromUtf8(
            QJsonDocument(QJsonArray{QJsonArray{QStringLiteral("me")}, v}).toJson());
    };
    for (const QJsonValue &perRoom : {QJsonValue(rooms), QJsonValue(keyed)}) {
        // The arguments stand in the order of the started event's fields, each as text:
        // distribution, total, own room, the two replicate flags, board, rights, audio limit and
        // time.
        const amf::List args = {
            text(perRoom),          QStringLiteral("11"),    QStringLiteral("-1"),
            QStringLiteral("true"), QStringLiteral("false"), QString(),
            QStringLiteral("{}"),   QStringLiteral("1"),     QString()};
        // Goes through the fake connection and not through started, so that the parsing of the
        // distribution is part of the test.
        connections.lastRecord().client->invokeClientMethod(
            QStringLiteral("notifyBreakoutRoomsSessionStarted"), args);
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(roomOf(QStringLiteral("p%1").arg(i)), i);
        EXPECT_EQ(RoomContext::BreakoutRoomsClientsDistribution().size(), 11);
        stopped();
        // The stop has to bring the participants back to the main room. It also keeps the second
        // pass from succeeding on room ids left by the first.
        EXPECT_EQ(roomOf(QStringLiteral("p5")), kMainRoom);
    }
}

// The popup text joins the sender's name and the message, while the chat line holds the message
// alone. The fixture names a participant by id plus "X", so t becomes "t X". Both places get the
// text with its newlines and spaces reduced to one space.
TEST_F(BreakoutTest, AMessageToTheRoomsShowsTheSenderAndAHighlightedChatLine)
{
    enterAs(QStringLiteral("me"), QStringLiteral("S"));
    roster({QStringLiteral("me:S"), QStringLiteral("t:T")});
    ZymGateway::Instance().dispatchEvent(NotifyNewMessageInBreakoutRoomsEvent(
        QStringLiteral("first\n\n  second"), QStringLiteral("t")));
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageTitleText(),
              t("title.breakoutRoomsMessageFromUser"));
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageText(), QStringLiteral("t X: first second"));
    EXPECT_FALSE(RoomContext::ShowBroadcastConfigAfterMessage()) << "its OK leads nowhere";
    ASSERT_EQ(chat->PublicChatMessages()->count(), 1);
    const ChatLine *line = chat->PublicChatMessages()->at(0);
    EXPECT_EQ(line->Message, QStringLiteral("first second"));
    EXPECT_TRUE(line->Highlighted);

    // A sender the roster does not hold is shown without a name.
    ZymGateway::Instance().dispatchEvent(
        NotifyNewMessageInBreakoutRoomsEvent(QStringLiteral("x"), QStringLiteral("gone")));
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageText(), QStringLiteral(": x"));
}

// The texts depend on where the user was: the sentence about lost permissions is added only for a
// student who comes back from a breakout room, not for one who stayed in the main room and not for
// a teacher.
TEST_F(BreakoutTest, TheStopTextsAndTheStateAfterward)
{
    struct Row {
        const char *name;
        QString flags;
        double room;
        bool permissionsOff;
    };
    const Row rows[] = {
        {"student back from a breakout room", QStringLiteral("S"), 0, true},
        {"student who stayed in the main room", QStringLiteral("S"), kMainRoom, false},
        {"teacher", QStringLiteral("T"), 0, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        enterAs(QStringLiteral("me"), row.flags);
        roster({QStringLiteral("me:") + row.flags, QStringLiteral("s:S")});
        // The student s is in room 0 in each row, so there is a participant to bring back and, for
        // a teacher, one to receive rights. The current user is added to that room or to the main
        // list as the row asks.
        QList<QStringList> rooms{{QStringLiteral("s")}};
        QStringList main;
        if (row.room == 0)
            rooms[0].append(QStringLiteral("me"));
        else
            main.append(QStringLiteral("me"));
        started(distribution(main, rooms), row.room);
        // Audio with video and the whiteboard are on here but off in the start notice, so finding
        // them on afterward proves that the stop's rights were applied.
        stopped(rights(true, false, true));
        EXPECT_FALSE(RoomContext::BreakoutRoomsActive());
        EXPECT_EQ(RoomContext::TotalBreakoutRooms(), 0);
        EXPECT_EQ(RoomContext::BreakoutRoomId(), kMainRoom);
        EXPECT_EQ(RoomContext::BreakoutRoomName(), BreakoutRoomsController::NoBreakoutRoomName);
        EXPECT_EQ(RoomContext::BreakoutRoomsMessageTitleText(), t("title.breakoutRoomsStopped"));
        EXPECT_EQ(RoomContext::BreakoutRoomsMessageText(),
                  t("message.breakoutRoomsStop") +
                      (row.permissionsOff ? t("message.breakoutRoomsPermissionsOff") : QString()));
        EXPECT_TRUE(RoomContext::MainRoomClientsDistribution().isEmpty());
        EXPECT_TRUE(RoomContext::BreakoutRoomsClientsDistribution().isEmpty());
        EXPECT_EQ(roomOf(QStringLiteral("s")), kMainRoom);
        EXPECT_EQ(RoomContext::CurrentUser()->RoomId(), kMainRoom);
        const auto s = RoomContext::CurrentUsers().value(QStringLiteral("s"));
        // Only a teacher's client passes the rights on to other participants. In the student rows
        // s keeps the value from before.
        EXPECT_EQ(s->IsAllowedToBroadcastAudioAndVideo(), row.flags == QStringLiteral("T"))
            << "a teacher gives the stop's rights to the rooms' students";
        // Both student rows take the stop's rights, including the student who never left the main
        // room.
        if (row.flags == QStringLiteral("S")) {
            EXPECT_TRUE(RoomContext::CurrentUser()->IsAllowedToBroadcastAudioAndVideo());
            EXPECT_TRUE(RoomContext::CurrentUser()->IsAllowedToWriteInWhiteboard());
        }
        // Closes this row's message and lets a second of virtual time pass, so that the next row
        // does not start with it still open.
        room->uiController()->cleanPopup();
        vt.advance(1000);
    }
}

TEST_F(BreakoutTest, RoomChangesAndMovesAndTheConfigurationAfterTheMessage)
{
    enterAs(QStringLiteral("me"), QStringLiteral("S"));
    roster({QStringLiteral("me:S"), QStringLiteral("b:S")});
    started(distribution({}, {{QStringLiteral("me")}, {QStringLiteral("b")}}), 0);
    // Both flags are switched on by hand so that the room change has something to reset.
    RoomContext::setShowStrokesEditor(true);
    RoomContext::setLoadingBreakoutRoom(true);

    // All rights are granted here, so the whiteboard, which the start had taken away, must come
    // back.
    changed(1, rights(true, true, true));
    EXPECT_EQ(RoomContext::BreakoutRoomId(), 1);
    EXPECT_EQ(roomOf(QStringLiteral("me")), 1);
    EXPECT_EQ(RoomContext::CurrentUser()->RoomId(), 1);
    EXPECT_FALSE(RoomContext::ShowStrokesEditor());
    EXPECT_FALSE(RoomContext::LoadingBreakoutRoom());
    EXPECT_TRUE(RoomContext::ShowBroadcastConfigAfterMessage());
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageText(),
              t("message.breakoutRoomChanged") + t("message.breakoutRoomsPermissionsOn"));
    EXPECT_TRUE(RoomContext::CurrentUser()->IsAllowedToWriteInWhiteboard());

    // The default rights still allow audio, and the same rights give the "permissions on" text at
    // a start in room 0. The "off" text therefore goes with the return to the main room and not
    // with the rights themselves.
    changed(kMainRoom);
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageTitleText(),
              t("title.breakoutRoomsUserMovedToMainRoom"));
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageText(),
              t("message.breakoutRoomChanged") + t("message.breakoutRoomsPermissionsOff"));

    // Another participant moved: the roster follows, no message.
    const QString before = RoomContext::BreakoutRoomsMessageText();
    // The user moved is b, so only b's roster row changes and the current user's message stays as
    // it was.
    ZymGateway::Instance().dispatchEvent(
        NotifyUserMovedToBreakoutRoomEvent(QStringLiteral("b"), 0, QJsonArray()));
    EXPECT_EQ(roomOf(QStringLiteral("b")), 0);
    // An id the roster does not hold must pass without effect.
    ZymGateway::Instance().dispatchEvent(
        NotifyUserMovedToBreakoutRoomEvent(QStringLiteral("nobody"), 0, QJsonArray()));
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageText(), before);
}

// For a teacher a room change replaces the message text but leaves the title of the start message
// in place. The text also lacks the sentence about permissions that a student gets.
TEST_F(BreakoutTest, APresenterMovedKeepsThePreviousTitle)
{
    enterAs(QStringLiteral("me"), QStringLiteral("T"));
    roster({QStringLiteral("me:T")});
    started(distribution({QStringLiteral("me")}, {{}}), kMainRoom);
    const QString title = RoomContext::BreakoutRoomsMessageTitleText();
    changed(0);
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageTitleText(), title);
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageText(), t("message.breakoutRoomChanged"));
}

// The session is started first, so the inactive state and the cleared configuration flag afterward
// are the work of the denial and not initial values.
TEST_F(BreakoutTest, ADenialEndsTheSessionWithItsText)
{
    enterAs(QStringLiteral("me"), QStringLiteral("S"));
    started(distribution({}, {{QStringLiteral("me")}}), 0);
    ZymGateway::Instance().dispatchEvent(NotifyBreakoutRoomsSessionStartDeniedEvent());
    EXPECT_FALSE(RoomContext::BreakoutRoomsActive());
    EXPECT_FALSE(RoomContext::ShowBroadcastConfigAfterMessage());
    EXPECT_EQ(RoomContext::BreakoutRoomsMessageText(), t("message.sessionStartDenied"));
}

TEST_F(BreakoutTest, BeforeEntryTheMessageIsPreparedButNotShown)
{
    enterAs(QStringLiteral("me"), QStringLiteral("S"));
    // Must follow enterAs, which marks the room as entered.
    RoomContext::setRoomEntered(false);
    started(distribution({}, {{QStringLiteral("me")}}), 0);
    // The session state and the message text are set even before entry, so they are ready when the
    // room is entered. What is held back is the popup and the broadcast configuration that would
    // follow it.
    EXPECT_TRUE(RoomContext::BreakoutRoomsActive());
    EXPECT_FALSE(RoomContext::BreakoutRoomsMessageText().isEmpty());
    EXPECT_FALSE(RoomContext::ShowBroadcastConfigAfterMessage());
    EXPECT_TRUE(popupTitle().isEmpty());
}

} // namespace
} // namespace vz::test
