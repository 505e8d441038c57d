// The chat on the real connection against build/bin/roomsim over loopback: this client's room
// view (a student, "Zor Deru") and a second client on its own gateway ("Ana Teacher", a
// teacher) in one room. Each test runs its own roomsim on an address of its own.
#include "chat/chatcontroller.h"
#include "chat/chatlinesmodel.h"
#include "chat/chatselectorcomponent.h"
#include "chat/privatechatroomscomponent.h"
#include "chatroomparts.h"
#include "gateway/events/notifynewchatconversationevent.h"
#include "gateway/events/notifynewchatmessageevent.h"
#include "gateway/events/notifynewprivatechatmessageevent.h"
#include "gateway/events/notifypublicchatenabled.h"
#include "gateway/gateways/chatgateway.h"
#include "people/participantsfiltermodel.h"
#include "people/participantslistwindow.h"
#include "room/context/roomcontext.h"
#include "room/controllers/roomcontroller.h"
#include "support/roomendtoend.h"
#include "tools/roomsim/roomsimclient.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vz;
using namespace vz::test;

namespace {

using Entries = RoomsimFixture::Entries;

// The role table lists just "Ana Teacher", so she enters as a teacher while this client, whose
// name is not in it, takes part as a student. The echo array holds rules that alter how the
// simulator echoes public lines; left empty, lines are echoed normally.
QJsonObject chatRoom(const QString &eventKey, const QJsonArray &echo = {})
{
    return {{QStringLiteral("eventKey"), eventKey},
            {QStringLiteral("externalSystemKey"), QStringLiteral("demo")},
            {QStringLiteral("instKey"), QStringLiteral("vantrelzym")},
            {QStringLiteral("roles"),
             QJsonObject{{QStringLiteral("Ana Teacher"), QStringLiteral("teacher")}}},
            {QStringLiteral("chatEcho"), echo}};
}

QJsonObject roomFile(const QJsonArray &rooms)
{
    return {{QStringLiteral("rooms"), rooms}};
}

// Gives "none" for a missing list or line, so it can be polled before the line exists. The error
// flag wins over Arrived.
QString lineState(const ChatLinesModel *list, int index)
{
    const ChatLine *line = list ? list->at(index) : nullptr;
    if (!line)
        return QStringLiteral("none");
    return line->ErrorOnMessage ? QStringLiteral("failed")
           : line->Arrived      ? QStringLiteral("arrived")
                                : QStringLiteral("pending");
}

// The calls of one method in the journal, by the client that made them, as their JSON args.
QList<QJsonArray> callArgs(const RoomsimFixture &roomsim, const QString &method, int client = -1)
{
    // The journal's order is kept, so last() on the result is the most recent call of that method.
    QList<QJsonArray> out;
    for (const QJsonObject &e : roomsim.journal(QStringLiteral("call"), client)) {
        if (e.value(QLatin1String("method")).toString() == method)
            out << e.value(QLatin1String("args")).toArray();
    }
    return out;
}

// The other participant: a main gateway on the real connection with its chat gateway, keeping
// what the chat notices carried.
struct OtherClient {
    // The chat gateway is built on client.gateway, so the client has to be declared before it.
    // Destruction runs the other way round, and the chat gateway is gone before the gateway it
    // refers to.
    RoomsimClient client;
    ChatGateway chat{client.gateway};
    QStringList publicLines;
    QStringList privateLines;
    QList<double> conversations;
    QList<bool> switches;

    // The handlers capture this and append to the lists, so the object has to stay at one address;
    // the fixture keeps it on the heap for that. The lists grow in order of arrival, which lets
    // tests compare them whole.
    OtherClient()
    {
        chat.on<NotifyNewChatMessageEvent>(
            NotifyNewChatMessageEvent::EVENT_NEWPUBLICCHATMESSAGE,
            [this](NotifyNewChatMessageEvent &e) { publicLines << e.Message().text; });
        chat.on<NotifyNewPrivateChatMessageEvent>(
            NotifyNewPrivateChatMessageEvent::EVENT_NOTIFYNEWPRIVATECHATMESSAGE,
            [this](NotifyNewPrivateChatMessageEvent &e) { privateLines << e.Message().Text; });
        chat.on<NotifyNewChatConversationEvent>(
            NotifyNewChatConversationEvent::EVENT_NOTIFYNEWCHATCONVERSATION,
            [this](NotifyNewChatConversationEvent &e) { conversations << e.Conversation().Id; });
        chat.on<NotifyPublicChatEnabled>(
            NotifyPublicChatEnabled::EVENT_NOTIFYPUBLICCHATENABLED,
            [this](NotifyPublicChatEnabled &e) { switches << e.Enabled(); });
    }
};

class ChatEndToEnd : public RoomEndToEndTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up would otherwise only leave that function, and the
        // lines below would run on a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(RoomEndToEndTest::SetUp());
        makeRoom(1024, 768);
        // The parts have to go in between making and completing the room, because addChatRoomParts
        // expects a view that is not yet completed.
        addChatRoomParts(room.get(), chat, menu);
        completeRoom();
    }

    // Joins this client, then the other participant, to room `index` of roomsim.
    void enterBoth(RoomsimFixture &roomsim, int index = 0)
    {
        // This client joins first, which makes it client 1 in the simulator's journal; echoesToMe
        // in the echo mode test relies on that number.
        ASSERT_TRUE(enter(roomsim.launchLinks().at(index)));
        other = std::make_unique<OtherClient>();
        // The name has to match the key in chatRoom's role table, or she would not enter as a
        // teacher.
        other->client.connect(roomsim, index, QStringLiteral("Ana Teacher"));
        ASSERT_TRUE(other->client.waitFor(GatewayEvent::EVENT_ROOMENTERED))
            << other->client.trace();
        // Her own entry does not mean that this client has heard of her yet. Waiting for the
        // roster here lets the tests look her up as a partner or by her role straight away.
        ASSERT_TRUE(RoomsimFixture::waitFor(
            [&] { return RoomContext::CurrentUsers().contains(otherId()); }, 5000));
        chat->setIsOnFocus(true);
    }

    QString otherId() const
    {
        // Empty until the other client exists and has its user, so the roster wait in enterBoth
        // can call it at an early moment without touching a null user.
        return other && other->client.user ? other->client.user->ClientId() : QString();
    }

    void send(const QString &text)
    {
        chat->setInputText(text);
        chat->sendMessage();
    }

    ChatWindow *chat = nullptr;
    MainMenuWindow *menu = nullptr;
    std::unique_ptr<OtherClient> other;
};

} // namespace

TEST_F(ChatEndToEnd, APublicLineReachesBothAndTheSendersLineArrives)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.21.1"));
    roomsim.setRooms(roomFile({chatRoom(QStringLiteral("chat-room"))}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    enterBoth(roomsim);

    send(QStringLiteral("hello all"));
    const ChatLinesModel *lines = chat->PublicChatMessages();
    // The sent line is shown at once as pending and turns to arrived when the server's echo for
    // its index comes back, hence the wait.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return lineState(lines, 0) == "arrived"; }, 5000))
        << lineState(lines, 0).toStdString();
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !other->publicLines.isEmpty(); }));
    EXPECT_EQ(other->publicLines, QStringList{"hello all"});
    // The second argument is the row the line took in this client's list: 0 for the first line.
    EXPECT_EQ(callArgs(roomsim, QStringLiteral("conversation.sendChatMessage")),
              (QList<QJsonArray>{QJsonArray{QStringLiteral("hello all"), 0}}));

    // Ana passes index 0 from her side, yet her line lands in row 1 here, behind the line already
    // shown.
    other->chat.sendChatMessage(QStringLiteral("welcome"), 0);
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return lines->count() == 2; }));
    EXPECT_EQ(lines->at(1)->Message, "welcome");
    EXPECT_FALSE(lines->at(1)->AlignChatRight);
    EXPECT_EQ(lines->at(1)->UserNameColor, 0x007700u) << "a teacher's name";
    send(QStringLiteral("and again"));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return lineState(lines, 2) == "arrived"; }));
    // The index counts rows from both people: "hello all" is 0, "welcome" is 1, so this line goes
    // out as 2.
    EXPECT_EQ(callArgs(roomsim, QStringLiteral("conversation.sendChatMessage")).last(),
              (QJsonArray{QStringLiteral("and again"), 2}));
}

TEST_F(ChatEndToEnd, AnEchoDroppedForTheSenderEndsInAFailedLine)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.21.2"));
    // The rule applies to lines containing "lost". The server still passes such a line to the
    // others but withholds the echo that would confirm it to its sender.
    roomsim.setRooms(
        roomFile({chatRoom(QStringLiteral("chat-room"),
                           {QJsonObject{{QStringLiteral("mode"), QStringLiteral("dropForSender")},
                                        {QStringLiteral("match"), QStringLiteral("lost")}}})}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    enterBoth(roomsim);

    send(QStringLiteral("this one is lost"));
    const ChatLinesModel *lines = chat->PublicChatMessages();
    // Ana's copy proves that the server has handled the line, so the pending state checked next
    // comes from the withheld echo and not from a slow start.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !other->publicLines.isEmpty(); }));
    EXPECT_EQ(other->publicLines, QStringList{"this one is lost"});
    EXPECT_EQ(lineState(lines, 0), "pending");
    // This runs on the real clock, so the wait allows 3 seconds beyond the delivery timeout. It
    // ends on either outcome, and a line that wrongly arrived is caught by the next check without
    // waiting out the full time.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return lineState(lines, 0) != "pending"; },
                                        ChatWindow::DeliveryTimeoutMs + 3000));
    EXPECT_EQ(lineState(lines, 0), "failed");
}

TEST_F(ChatEndToEnd, TheTeachersSwitchIsFollowedByBothAndLocksTheStudentsPublicInput)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.21.3"));
    roomsim.setRooms(roomFile({chatRoom(QStringLiteral("chat-room"))}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    enterBoth(roomsim);
    EXPECT_FALSE(chat->publicChatSwitchAvailable()) << "a student has no switch";

    // Text is put in before the switch goes off, so that the check below shows it being cleared
    // and not merely an input that was empty anyway.
    chat->setInputText(QStringLiteral("typed before"));
    other->chat.changeChatStatus(false);
    ASSERT_TRUE(RoomsimFixture::waitFor([] { return !RoomContext::IsPublicChatEnabled(); }));
    EXPECT_EQ(chat->inputText(), "") << "the typed text is emptied";
    EXPECT_FALSE(chat->inputEnabled());
    // sendMessage is called despite the locked input, to show that the refusal holds in the send
    // path too: no row is added and nothing reaches the journal.
    send(QStringLiteral("while off"));
    EXPECT_EQ(chat->PublicChatMessages()->count(), 0);
    // Waiting for the first notice keeps the two changes apart, so the recorded switches can be
    // compared as off, then on.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !other->switches.isEmpty(); }));

    other->chat.changeChatStatus(true);
    ASSERT_TRUE(RoomsimFixture::waitFor([] { return RoomContext::IsPublicChatEnabled(); }));
    EXPECT_TRUE(chat->inputEnabled());
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return other->switches.size() == 2; }));
    EXPECT_EQ(other->switches, (QList<bool>{false, true}));
    // The refused line left no row behind, so this one takes row 0 and is the single call the
    // journal holds.
    send(QStringLiteral("back on"));
    ASSERT_TRUE(RoomsimFixture::waitFor(
        [&] { return lineState(chat->PublicChatMessages(), 0) == "arrived"; }));
    EXPECT_EQ(callArgs(roomsim, QStringLiteral("conversation.sendChatMessage")).size(), 1)
        << "nothing went out while public chat was off";
}

TEST_F(ChatEndToEnd, APrivateConversationBothWaysAndNothingLeftInTheNextRoom)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.21.4"));
    roomsim.setRooms(
        roomFile({chatRoom(QStringLiteral("chat-room")), chatRoom(QStringLiteral("next-room"))}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    enterBoth(roomsim);
    PrivateChatRoomsComponent *rooms = chat->privateChatsRooms();

    chat->setIsOnFocus(false);
    chat->selector()->tapAddNewPrivateRoom();
    // The room hands the window out under a more general type; the cast gives null if the part is
    // of another class.
    auto *list = qobject_cast<ParticipantsListWindow *>(room->participantsListWindow());
    ASSERT_TRUE(list);
    ASSERT_TRUE(RoomsimFixture::waitFor(
        [] { return RoomContext::ShowingPrivateChatParticipantSelectionList(); }));
    // The tap works on rows of the filtered list, so the row is looked up there. A negative result
    // means that she is not among those shown.
    const int row = list->filterModel()->shownIndexOf(otherId());
    ASSERT_GE(row, 0) << "the teacher is a partner for a student";
    list->listTapped(row);
    // Tapping a partner opens the conversation through the server, which tells both sides. The
    // selection here and the notice there are waited for separately, since either may come first.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return chat->PrivateChatRoomSelected(); }));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !other->conversations.isEmpty(); }));
    EXPECT_EQ(chat->PrivateChatRoomId(), other->conversations.first());
    EXPECT_EQ(rooms->chatRoomsHolderCount(), 1);
    // The gateway carries conversation ids as doubles, while the rooms component looks them up as
    // 64-bit integers. Rounding converts the id once, and it is turned back into a double where a
    // call is made or compared.
    const qint64 id = std::llround(chat->PrivateChatRoomId());

    send(QStringLiteral("a question"));
    ASSERT_TRUE(
        RoomsimFixture::waitFor([&] { return lineState(rooms->messages(id), 0) == "arrived"; }));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !other->privateLines.isEmpty(); }));
    EXPECT_EQ(other->privateLines, QStringList{"a question"});
    // Private lines are indexed within their conversation: the question is 0, and Ana's answer
    // below is sent as 1.
    EXPECT_EQ(callArgs(roomsim, QStringLiteral("conversation.sendRealTimeMessage")),
              (QList<QJsonArray>{QJsonArray{double(id), QStringLiteral("a question"), 0}}));

    // With the chat out of focus, the incoming answer has to raise the menu's notification; in
    // focus there would be nothing to notify about.
    chat->setIsOnFocus(false);
    other->chat.sendRealTimeMessage(double(id), QStringLiteral("an answer"), 1);
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return rooms->getChatMessagesCount(id) == 2; }));
    EXPECT_EQ(rooms->messages(id)->at(1)->Message, "an answer");
    EXPECT_TRUE(menu->existsChatNotification()) << "the chat column is out of focus";

    // Both clients leave before the second room is started. Ana's gateway is closed before her
    // object is destroyed, so the connection ends in an orderly way and none of her handlers is
    // left to run.
    room->roomController()->exitRoom();
    other->client.gateway.close();
    other.reset();
    room->startRoomByURL(roomsim.launchLinks().at(1), QStringLiteral("vantrelzym://"));
    // entries counts this client's room entries. The first room made it 1, so 2 means that the
    // next room has been entered and the clean-up can be checked.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return entries == 2; }, 8000));
    EXPECT_EQ(rooms->chatRoomsHolderCount(), 0);
    // The old id no longer resolves to a list, so a conversation from the first room cannot be
    // reopened in the second.
    EXPECT_EQ(rooms->messages(id), nullptr);
    EXPECT_EQ(chat->PublicChatMessages()->count(), 0);
    EXPECT_FALSE(room->chatController()->unreadChatMessages());
    // The menu's notification is polled rather than read at once, as it may clear a little after
    // the entry.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !menu->existsChatNotification(); }));
}

TEST_F(ChatEndToEnd, EchoModesOfTheRoomFileChangeOnlyWhatTheyShould)
{
    // The extra fields are copied first and mode and match inserted after them, so these two win
    // should the extra object hold the same keys.
    auto rule = [](const char *mode, const char *match, const QJsonObject &more = {}) {
        QJsonObject o = more;
        o.insert(QStringLiteral("mode"), QLatin1String(mode));
        o.insert(QStringLiteral("match"), QLatin1String(match));
        return o;
    };
    RoomsimFixture roomsim(QStringLiteral("127.0.21.5"));
    // Each line below contains the match word of one rule, and the number in its text is the row
    // it takes: "dup 0" is row 0, "late 5" is row 5.
    roomsim.setRooms(roomFile({chatRoom(
        QStringLiteral("chat-room"),
        {rule("duplicate", "dup"), rule("reorder", "reo"),
         rule("staleIndex", "stale", {{QStringLiteral("index"), 0}}), rule("missingIndex", "miss"),
         rule("delay", "late", {{QStringLiteral("afterMs"), 400}})})}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    enterBoth(roomsim);
    const ChatLinesModel *lines = chat->PublicChatMessages();
    // Counts the public chat notices the server sent to this client, which is client 1 because it
    // joined first. The comparison adds 1 for a matching method and 0 otherwise.
    auto echoesToMe = [&roomsim] {
        int n = 0;
        for (const QJsonObject &e : roomsim.journal(QStringLiteral("invoke"), 1))
            n += e.value(QLatin1String("method")).toString() ==
                 QLatin1String("notifyNewPublicChatMessage");
        return n;
    };

    send(QStringLiteral("dup 0"));
    // One line, two echoes. The second must not add a row, or "reo 1" would no longer land in row
    // 1.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return echoesToMe() == 2; }));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return lineState(lines, 0) == "arrived"; }));

    // Both lines go out before the wait, so that the server has two echoes to swap. Each still
    // confirms its own row, because an echo is matched by index and not by order. The count goes
    // from 2 to 4.
    send(QStringLiteral("reo 1"));
    send(QStringLiteral("reo 2"));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return echoesToMe() == 4; }));
    ASSERT_TRUE(RoomsimFixture::waitFor(
        [&] { return lineState(lines, 1) == "arrived" && lineState(lines, 2) == "arrived"; }));

    send(QStringLiteral("stale 3"));
    send(QStringLiteral("miss 4"));
    // The stale and the index-less echo are both delivered, bringing the count to 6. Without this
    // wait, the pending states below might just mean that the echoes were still on their way.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return echoesToMe() == 6; }));
    // Five is one copy for each line sent so far: the doubled echo went to the sender, while Ana
    // got "dup 0" once.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return other->publicLines.size() == 5; }));
    // The stale echo carries index 0, a row that has already arrived, so it confirms nothing new:
    // row 3 stays pending and row 0 is unchanged.
    EXPECT_EQ(lineState(lines, 3), "pending") << "an echo at another line's index";
    EXPECT_EQ(lineState(lines, 4), "pending") << "an echo without index";
    EXPECT_EQ(lineState(lines, 0), "arrived");

    send(QStringLiteral("late 5"));
    // The echo is held back for 400 ms, so directly after sending the line must still be pending.
    // It then arrives within the 3 second limit.
    EXPECT_EQ(lineState(lines, 5), "pending");
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return lineState(lines, 5) == "arrived"; }, 3000));
    // Six lines sent, six rows: none of the altered echoes was taken for a new line.
    EXPECT_EQ(lines->count(), 6);
}

TEST_F(ChatEndToEnd, AScriptedParticipantWritesPublicAndPrivateLinesAtItsMoments)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.21.6"));
    QJsonObject roomDef = chatRoom(QStringLiteral("chat-room"));
    // The simulator plays this participant itself, so no second client is started. The script
    // begins after the first entry, with a public line at 200 ms and a private one at 400 ms. The
    // private line is addressed by display name, which has to be this client's.
    roomDef.insert(
        QStringLiteral("participants"),
        QJsonArray{QJsonObject{
            {QStringLiteral("name"), QStringLiteral("Cy Script")},
            {QStringLiteral("clientId"), QStringLiteral("scripted-cy")},
            {QStringLiteral("afterEntries"), 1},
            {QStringLiteral("actions"),
             QJsonArray{QJsonObject{{QStringLiteral("atMs"), 200},
                                    {QStringLiteral("do"), QStringLiteral("say")},
                                    {QStringLiteral("text"), QStringLiteral("hello room")}},
                        QJsonObject{{QStringLiteral("atMs"), 400},
                                    {QStringLiteral("do"), QStringLiteral("whisper")},
                                    {QStringLiteral("to"), QStringLiteral("Zor Deru")},
                                    {QStringLiteral("text"), QStringLiteral("just for you")}}}}}});
    roomsim.setRooms(roomFile({roomDef}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    ASSERT_TRUE(enter(roomsim.launchLinks().first()));

    const ChatLinesModel *lines = chat->PublicChatMessages();
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return lines->count() == 1; }));
    EXPECT_EQ(lines->at(0)->Message, "hello room");
    EXPECT_EQ(lines->at(0)->UserName, "Cy Script");
    PrivateChatRoomsComponent *rooms = chat->privateChatsRooms();
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return rooms->chatRoomsHolderCount() == 1; }));
    const ChatRoomTile &tile = rooms->tiles()->at(0);
    // The conversation notice creates the tile before the line in it is delivered, so the line
    // needs a wait of its own.
    ASSERT_TRUE(
        RoomsimFixture::waitFor([&] { return rooms->getChatMessagesCount(tile.ChatRoomId) == 1; }));
    EXPECT_EQ(tile.UserName, "Cy Script");
    EXPECT_EQ(rooms->messages(tile.ChatRoomId)->at(0)->Message, "just for you");
    // The conversation was not entered, so its one line is still counted as unread.
    EXPECT_EQ(rooms->tiles()->at(0).UnreadMessages, 1);
}
