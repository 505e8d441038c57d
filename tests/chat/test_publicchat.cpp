#include "chatfixture.h"

#include "room/context/roomcontext.h"

using namespace vz;
using namespace vz::test;

namespace {

using PublicChat = ChatFixture;

QString states(const ChatLinesModel *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << ChatFixture::state(list, i);
    return out.join(QLatin1Char(' '));
}

} // namespace

TEST_F(PublicChat, EchoesInEitherOrderConfirmTheirLinesAndNoFailureFollows)
{
    for (const bool threeFirst : {true, false}) {
        SCOPED_TRACE(threeFirst ? "3 then 5" : "5 then 3");
        controller->clearChatStatus();
        for (int i = 0; i < 3; ++i)
            publicLine(QStringLiteral("stu"), QStringLiteral("x"), i);
        send(QStringLiteral("three"));
        publicLine(QStringLiteral("tea"), QStringLiteral("y"), 0);
        send(QStringLiteral("five"));
        EXPECT_EQ(takeCalls(), QStringList({R"(conversation.sendChatMessage("three", 3))",
                                            R"(conversation.sendChatMessage("five", 5))"}));
        EXPECT_EQ(states(lines()), "arrived arrived arrived pending arrived pending");
        vt.advance(1000);
        const int first = threeFirst ? 3 : 5, second = threeFirst ? 5 : 3;
        publicLine(QStringLiteral("me"), lines()->at(first)->Message, first);
        EXPECT_EQ(chat->pendingPublicTimers(), 1);
        publicLine(QStringLiteral("me"), lines()->at(second)->Message, second);
        EXPECT_EQ(chat->pendingPublicTimers(), 0);
        vt.advance(20000);
        EXPECT_EQ(states(lines()), "arrived arrived arrived arrived arrived arrived");
        EXPECT_EQ(lines()->count(), 6) << "echoes add no lines";
    }
}

TEST_F(PublicChat, AnOwnLineTakesItsPositionInTheListAsIndex)
{
    send(QStringLiteral("first"));
    publicLine(QStringLiteral("stu"), QStringLiteral("a"), 0);
    publicLine(QStringLiteral("tea"), QStringLiteral("b"), 7);
    send(QStringLiteral("second"));
    EXPECT_EQ(takeCalls(), QStringList({R"(conversation.sendChatMessage("first", 0))",
                                        R"(conversation.sendChatMessage("second", 3))"}));
    const ChatLine *own = lines()->at(3);
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->AlignChatRight);
    EXPECT_EQ(own->UserName, "Zor Deru");
    EXPECT_TRUE(own->IsPublicChat);
    EXPECT_FALSE(lines()->at(1)->AlignChatRight);
    EXPECT_EQ(chat->inputText(), "") << "the input is emptied";
}

TEST_F(PublicChat, NoEchoWithinTheTimeoutFailsTheLineForGood)
{
    send(QStringLiteral("lost"));
    vt.advance(14999);
    EXPECT_EQ(state(lines(), 0), "pending");
    vt.advance(1);
    EXPECT_EQ(state(lines(), 0), "failed");
    EXPECT_EQ(chat->pendingPublicTimers(), 0);
    vt.advance(5000);
    publicLine(QStringLiteral("me"), QStringLiteral("lost"), 0);
    EXPECT_EQ(state(lines(), 0), "failed") << "an echo after the failure changes nothing";
    EXPECT_FALSE(lines()->at(0)->Arrived);
}

TEST_F(PublicChat, OnlyTheOwnPendingLineWithTheSameTextIsConfirmed)
{
    publicLine(QStringLiteral("stu"), QStringLiteral("other"), 0);
    send(QStringLiteral("mine"));
    struct Echo {
        const char *what;
        const char *text;
        int index;
    };
    const Echo ignored[] = {
        {"another participant's line", "other", 0},
        {"another text", "not mine", 1},
        {"an index with no line", "mine", 9},
        {"a negative index", "mine", -1},
    };
    for (const Echo &e : ignored) {
        publicLine(QStringLiteral("me"), QLatin1String(e.text), e.index);
        EXPECT_EQ(states(lines()), "arrived pending") << e.what;
    }
    publicLine(QStringLiteral("me"), QStringLiteral("mine"), 1);
    EXPECT_EQ(states(lines()), "arrived arrived");
    publicLine(QStringLiteral("me"), QStringLiteral("mine"), 1);
    EXPECT_EQ(states(lines()), "arrived arrived") << "a duplicated echo changes nothing more";
    EXPECT_EQ(lines()->count(), 2);
    vt.advance(16000);
    EXPECT_EQ(states(lines()), "arrived arrived");
}

TEST_F(PublicChat, ResetWhilePendingMarksNothingAndRestartsTheIndices)
{
    send(QStringLiteral("before"));
    publicLine(QStringLiteral("stu"), QStringLiteral("x"), 1);
    type(QStringLiteral("half typed"));
    chat->resetPublicChat();
    EXPECT_EQ(lines()->count(), 0);
    EXPECT_EQ(chat->pendingPublicTimers(), 0);
    EXPECT_EQ(chat->inputText(), "");
    takeCalls();
    send(QStringLiteral("after"));
    EXPECT_EQ(takeCalls(), QStringList({R"(conversation.sendChatMessage("after", 0))"}));
    publicLine(QStringLiteral("me"), QStringLiteral("before"), 0);
    EXPECT_EQ(state(lines(), 0), "pending") << "a stale echo confirms nothing";
    vt.advance(15000);
    EXPECT_EQ(state(lines(), 0), "failed") << "only the new line's own timer ran";
    EXPECT_EQ(lines()->count(), 1);
}

TEST_F(PublicChat, BlanksAreSentAndAnEmptyInputIsNot)
{
    send(QString());
    EXPECT_TRUE(takeCalls().isEmpty());
    EXPECT_EQ(lines()->count(), 0);
    EXPECT_TRUE(chat->noPublicMessagesShown());
    send(QStringLiteral("   "));
    EXPECT_EQ(takeCalls(), QStringList({R"(conversation.sendChatMessage("   ", 0))"}));
    EXPECT_EQ(lines()->at(0)->Message, "   ");
    EXPECT_FALSE(chat->noPublicMessagesShown());
}

TEST_F(PublicChat, TheInputTakesAtMostTheLimit)
{
    type(QString(ChatWindow::MaxMessageLength + 10, QLatin1Char('a')));
    EXPECT_EQ(chat->inputText().size(), ChatWindow::MaxMessageLength);
    EXPECT_TRUE(chat->inputAtLimit());
    type(QStringLiteral("short"));
    EXPECT_FALSE(chat->inputAtLimit());
}

TEST_F(PublicChat, AReceivedLineOfAnyLengthIsKeptWhole)
{
    const QString huge(64 * 1024, QLatin1Char('w'));
    publicLine(QStringLiteral("stu"), huge, 0, QStringLiteral("<b>Ben</b>"));
    ASSERT_EQ(lines()->count(), 1);
    EXPECT_EQ(lines()->at(0)->Message, huge);
    EXPECT_EQ(lines()->at(0)->UserName, "<b>Ben</b>");
}

TEST_F(PublicChat, NameColoursFollowTheRoster)
{
    publicLine(QStringLiteral("tea"), QStringLiteral("a"), 0);
    publicLine(QStringLiteral("stu"), QStringLiteral("b"), 1);
    publicLine(QStringLiteral("ghost"), QStringLiteral("c"), 2);
    send(QStringLiteral("d"));
    EXPECT_EQ(lines()->at(0)->UserNameColor, 0x007700u);
    EXPECT_EQ(lines()->at(1)->UserNameColor, 0x003399u);
    EXPECT_EQ(lines()->at(2)->UserNameColor, 0x003399u) << "no roster entry";
    EXPECT_EQ(lines()->at(3)->UserNameColor, 0x003399u) << "a student's own line";
}

TEST_F(PublicChat, TheBadgeFollowsUnreadLinesAndTheFocus)
{
    controller->addPublicChatNotification(QStringLiteral("tea"), QStringLiteral("to all rooms"));
    EXPECT_FALSE(menu->existsChatNotification()) << "the chat window has the focus";
    EXPECT_FALSE(controller->unreadChatMessages());
    const ChatLine *highlighted = lines()->at(0);
    ASSERT_TRUE(highlighted);
    EXPECT_TRUE(highlighted->Highlighted);
    EXPECT_EQ(highlighted->UserName, "Ama Teo");
    EXPECT_TRUE(takeCalls().isEmpty()) << "a highlighted line goes nowhere";
    EXPECT_EQ(chat->pendingPublicTimers(), 0);

    chat->setIsOnFocus(false);
    send(QStringLiteral("own lines set no mark"));
    publicLine(QStringLiteral("me"), QStringLiteral("own lines set no mark"), 1);
    EXPECT_FALSE(menu->existsChatNotification());

    publicLine(QStringLiteral("stu"), QStringLiteral("one"), 2);
    ASSERT_TRUE(menu->existsChatNotification());
    MenuBadge *badge = menu->chatNotification();
    publicLine(QStringLiteral("stu"), QStringLiteral("two"), 3);
    EXPECT_EQ(menu->chatNotification(), badge) << "the second line leaves the badge alone";

    controller->clearChatStatus();
    EXPECT_FALSE(controller->unreadChatMessages());
    vt.advance(1000);
    VirtualTime::flushPosted();
    EXPECT_FALSE(menu->existsChatNotification()) << "no badge is carried into the next room";
    EXPECT_EQ(lines()->count(), 0);
}

TEST_F(PublicChat, TheSwitchTappedTwiceDisablesThenEnables)
{
    setUser(Role::Teacher);
    ASSERT_TRUE(chat->publicChatSwitchAvailable());
    type(QStringLiteral("draft"));
    chat->tapPublicChatSwitch();
    EXPECT_FALSE(RoomContext::IsPublicChatEnabled()) << "at once, before the server answers";
    EXPECT_EQ(chat->inputText(), "");
    chat->tapPublicChatSwitch();
    EXPECT_TRUE(RoomContext::IsPublicChatEnabled());
    EXPECT_EQ(takeCalls(),
              QStringList({"conversation.disableChat()", "conversation.enableChat()"}));
}

TEST_F(PublicChat, WhoMayUseTheSwitchAndThePublicInput)
{
    struct Case {
        Role role;
        bool chatOn;
        bool switchShown;
        bool inputEnabled;
    };
    const Case cases[] = {
        {Role::Teacher, true, true, true},  {Role::Teacher, false, true, true},
        {Role::Admin, true, true, true},    {Role::Admin, false, true, true},
        {Role::Student, true, false, true}, {Role::Student, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "role " << int(c.role) << " chat " << c.chatOn);
        setUser(c.role);
        RoomContext::setIsPublicChatEnabled(c.chatOn);
        EXPECT_EQ(chat->publicChatSwitchAvailable(), c.switchShown);
        EXPECT_EQ(chat->inputEnabled(), c.inputEnabled);
        const int before = lines()->count();
        send(QStringLiteral("hello"));
        EXPECT_EQ(lines()->count() - before, c.inputEnabled ? 1 : 0);
        chat->tapPublicChatSwitch();
        EXPECT_EQ(RoomContext::IsPublicChatEnabled(), c.switchShown ? !c.chatOn : c.chatOn);
        takeCalls();
    }
}

TEST_F(PublicChat, TheServersSwitchIsFollowedAndEmptiesTheInputOnEitherTab)
{
    chatEnabled(false);
    EXPECT_FALSE(RoomContext::IsPublicChatEnabled());
    EXPECT_FALSE(chat->inputEnabled()) << "a student cannot type on the public tab";
    selector()->tapPrivateChatTab();
    EXPECT_TRUE(chat->ShowingPrivateChatRooms());
    EXPECT_TRUE(chat->inputEnabled()) << "private conversations stay open";
    type(QStringLiteral("psst"));
    chatEnabled(false);
    EXPECT_EQ(chat->inputText(), "");
    type(QStringLiteral("psst"));
    chatEnabled(true);
    EXPECT_TRUE(RoomContext::IsPublicChatEnabled());
    EXPECT_EQ(chat->inputText(), "psst") << "enabling keeps the text";
    EXPECT_TRUE(takeCalls().isEmpty()) << "the notice makes no call";
}

TEST_F(PublicChat, ClearChatStatusEmptiesEverythingButTheInput)
{
    send(QStringLiteral("pending"));
    selector()->tapPrivateChatTab();
    conversation(4, QStringLiteral("stu"), QStringLiteral("me"));
    type(QStringLiteral("kept"));
    controller->clearChatStatus();
    EXPECT_EQ(lines()->count(), 0);
    EXPECT_EQ(chat->pendingPublicTimers(), 0);
    EXPECT_FALSE(chat->ShowingPrivateChatRooms());
    EXPECT_TRUE(chat->publicChatSwitchShown());
    EXPECT_TRUE(chat->inputBarShown());
    EXPECT_EQ(rooms()->chatRoomsHolderCount(), 0);
    EXPECT_TRUE(selector()->PublicChatTabSelected());
    EXPECT_EQ(chat->inputText(), "kept");
    vt.advance(20000);
    EXPECT_EQ(lines()->count(), 0);
}
