#include "chatfixture.h"

#include "chat/chatevents.h"
#include "chat/chatroomcomponent.h"
#include "chat/startprivatechatevent.h"
#include "gateway/entities/participantuserdto.h"
#include "people/participantscontroller.h"
#include "platform/ui/effect.h"
#include "room/components/overlaybasecomponent.h"
#include "room/context/roomcontext.h"

using namespace vz;
using namespace vz::test;

namespace {

using PrivateChat = ChatFixture;

// The tiles top to bottom as "id:name:unread:last".
QString tiles(PrivateChatRoomsComponent *rooms)
{
    QStringList out;
    const ChatRoomsModel *m = rooms->tiles();
    for (int i = 0; i < m->count(); ++i) {
        const ChatRoomTile &t = m->at(i);
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(t.ChatRoomId)
                   .arg(t.UserName)
                   .arg(t.UnreadMessages)
                   .arg(t.LastMessage);
    }
    return out.join(QLatin1Char(' '));
}

QString messages(const ChatLinesModel *list)
{
    QStringList out;
    for (int i = 0; list && i < list->count(); ++i)
        out << list->at(i)->Message + QLatin1Char('/') + ChatFixture::state(list, i);
    return out.join(QLatin1Char(' '));
}

} // namespace

TEST_F(PrivateChat, AStartOutOfFocusWithTheEditorOpenBringsTheChatForward)
{
    chat->setIsOnFocus(false);
    RoomContext::setShowStrokesEditor(true);
    RoomContext::CurrentUsers().value(QStringLiteral("tea"))->setIsRaisingHand(true);
    room->participantsController()->openParticipantsList();
    vt.advance(500);
    ASSERT_TRUE(RoomContext::ShowingParticipantsList());
    selector()->newPublicChatMessageAdded();
    selector()->tapPublicChatTab();
    auto *list = room->participantsListWindow();
    ASSERT_TRUE(list);
    list->dispatchEvent(StartPrivateChatEvent(QStringLiteral("tea")));
    EXPECT_EQ(takeCalls(), QStringList({R"(conversation.startRealTimeConversation("tea"))"}));
    EXPECT_FALSE(RoomContext::CurrentUsers().value(QStringLiteral("tea"))->IsRaisingHand())
        << "the partner's hand is lowered";
    vt.advance(500);
    EXPECT_FALSE(RoomContext::ShowingParticipantsList()) << "the participant list closed";
    EXPECT_EQ(RoomContext::PrivateChatClientId(), "tea");
    EXPECT_FALSE(RoomContext::ShowStrokesEditor()) << "the editor is closed first";
    vt.advance(1000);
    EXPECT_TRUE(chat->IsOnFocus()) << "the chat window takes the centre with the focus";
    EXPECT_TRUE(chat->ShowingPrivateChatRooms());
    EXPECT_TRUE(selector()->PrivateChatTabSelected());
    EXPECT_EQ(selector()->UnreadPrivateMessagesCount(), 0);
    EXPECT_FALSE(chat->PrivateChatRoomSelected()) << "not before the conversation comes";

    conversation(31, QStringLiteral("me"), QStringLiteral("tea"));
    EXPECT_TRUE(chat->PrivateChatRoomSelected());
    EXPECT_EQ(chat->PrivateChatRoomId(), 31);
    EXPECT_TRUE(chat->inputBarShown());
    EXPECT_FALSE(chat->publicChatSwitchShown());
    EXPECT_EQ(selector()->SelectedChatUserName(), "Ama Teo");
    EXPECT_EQ(RoomContext::PrivateChatClientId(), "") << "entering forgets the partner";
    EXPECT_EQ(tiles(rooms()), "31:Ama Teo:0:");
}

TEST_F(PrivateChat, ThePartnersNoticeBeforeTheOwnResultIsEntered)
{
    RoomContext::setPrivateChatClientId(QStringLiteral("stu"));
    conversation(5, QStringLiteral("stu"), QStringLiteral("me"));
    EXPECT_EQ(chat->PrivateChatRoomId(), 5);
    conversation(5, QStringLiteral("me"), QStringLiteral("stu"));
    EXPECT_EQ(tiles(rooms()), "5:Ben Sol:0:") << "the same id makes no second tile";
    conversation(6, QStringLiteral("me"), QStringLiteral("stu"));
    EXPECT_EQ(tiles(rooms()), "5:Ben Sol:0: 6:Ben Sol:0:");
    EXPECT_EQ(chat->PrivateChatRoomId(), 5) << "a later one with that partner is not entered";
}

TEST_F(PrivateChat, ConversationsAndLinesWithoutAFiniteIdAreIgnored)
{
    conversation(QJsonObject{{QStringLiteral("fromClientId"), QStringLiteral("stu")},
                             {QStringLiteral("toClientId"), QStringLiteral("me")}});
    conversation(QJsonObject{{QStringLiteral("id"), QStringLiteral("seven")},
                             {QStringLiteral("fromClientId"), QStringLiteral("stu")},
                             {QStringLiteral("toClientId"), QStringLiteral("me")}});
    privateLine(QJsonObject{{QStringLiteral("fromClientId"), QStringLiteral("stu")},
                            {QStringLiteral("text"), QStringLiteral("hi")}});
    EXPECT_EQ(rooms()->chatRoomsHolderCount(), 0);
    EXPECT_FALSE(controller->unreadChatMessages());
}

TEST_F(PrivateChat, CountersFollowTheTabsAndTheEnteredConversation)
{
    conversation(1, QStringLiteral("stu"), QStringLiteral("me"));
    conversation(2, QStringLiteral("tea"), QStringLiteral("me"));
    for (int i = 0; i < 3; ++i)
        privateLine(1, QStringLiteral("stu"), QStringLiteral("x%1").arg(i), i);
    EXPECT_EQ(selector()->UnreadPrivateMessagesCount(), 3);
    EXPECT_EQ(tiles(rooms()), "1:Ben Sol:3:x2 2:Ama Teo:0:");
    selector()->tapPrivateChatTab();
    EXPECT_EQ(selector()->UnreadPrivateMessagesCount(), 0);
    EXPECT_FALSE(chat->inputBarShown()) << "no conversation entered";
    rooms()->dispatchEvent(NotifyChatRoomSelectedEvent(1, QStringLiteral("Ben Sol")));
    EXPECT_EQ(tiles(rooms()), "1:Ben Sol:0:x2 2:Ama Teo:0:");
    EXPECT_TRUE(chat->PrivateChatRoomSelected());
    EXPECT_EQ(rooms()->CurrentChatList(), rooms()->messages(1));
    EXPECT_TRUE(chat->inputBarShown());

    selector()->tapPublicChatTab();
    privateLine(1, QStringLiteral("stu"), QStringLiteral("in X"), 3);
    EXPECT_EQ(selector()->UnreadPrivateMessagesCount(), 1);
    EXPECT_EQ(tiles(rooms()), "1:Ben Sol:0:in X 2:Ama Teo:0:") << "the entered one: no count";
    privateLine(2, QStringLiteral("tea"), QStringLiteral("in Y"), 0);
    EXPECT_EQ(selector()->UnreadPrivateMessagesCount(), 1);
    EXPECT_EQ(tiles(rooms()), "2:Ama Teo:1:in Y 1:Ben Sol:0:in X");
    selector()->tapPrivateChatTab();
    EXPECT_EQ(chat->PrivateChatRoomId(), 1) << "returning shows the entered conversation";
    EXPECT_EQ(messages(rooms()->CurrentChatList()),
              "x0/arrived x1/arrived x2/arrived in X/arrived");
}

TEST_F(PrivateChat, OwnLinesAreConfirmedByTheirEchoesInAnyOrder)
{
    conversation(9, QStringLiteral("tea"), QStringLiteral("me"));
    privateLine(9, QStringLiteral("tea"), QStringLiteral("hello"), 0);
    rooms()->dispatchEvent(NotifyChatRoomSelectedEvent(9, QStringLiteral("Ama Teo")));
    selector()->tapPrivateChatTab();
    send(QStringLiteral("one"));
    send(QStringLiteral("two"));
    EXPECT_EQ(takeCalls(), QStringList({R"(conversation.sendRealTimeMessage(9, "one", 1))",
                                        R"(conversation.sendRealTimeMessage(9, "two", 2))"}));
    EXPECT_EQ(rooms()->pendingTimers(9), 2);
    privateLine(9, QStringLiteral("me"), QStringLiteral("two"), 2);
    privateLine(9, QStringLiteral("me"), QStringLiteral("one"), 1);
    privateLine(9, QStringLiteral("me"), QStringLiteral("one"), 1);
    EXPECT_EQ(rooms()->pendingTimers(9), 0);
    vt.advance(20000);
    EXPECT_EQ(messages(rooms()->messages(9)), "hello/arrived one/arrived two/arrived");
    EXPECT_FALSE(controller->unreadChatMessages()) << "echoes set no mark";

    send(QStringLiteral("three"));
    vt.advance(15000);
    EXPECT_EQ(state(rooms()->messages(9), 3), "failed");
    privateLine(9, QStringLiteral("me"), QStringLiteral("three"), 3);
    EXPECT_EQ(state(rooms()->messages(9), 3), "failed");
}

TEST_F(PrivateChat, NothingIsSentOnThePrivateTabWithoutAnEnteredConversation)
{
    conversation(9, QStringLiteral("tea"), QStringLiteral("me"));
    selector()->tapPrivateChatTab();
    send(QStringLiteral("into nowhere"));
    EXPECT_TRUE(takeCalls().isEmpty());
    EXPECT_EQ(rooms()->getChatMessagesCount(9), 0);
}

TEST_F(PrivateChat, AClosedTileComesBackWithOnlyTheNewLine)
{
    conversation(1, QStringLiteral("stu"), QStringLiteral("me"));
    conversation(2, QStringLiteral("tea"), QStringLiteral("me"));
    privateLine(1, QStringLiteral("stu"), QStringLiteral("old"), 0);
    auto *tile = new ChatRoomComponent(rooms());
    tile->setChatRoomId(1);
    tile->completeBare();
    tile->tapClose();
    EXPECT_EQ(rooms()->chatRoomsHolderCount(), 2) << "until the removal effect ends";
    vt.advance(ChatRoomComponent::RemoveRoomDurationMs + 20);
    EXPECT_EQ(tiles(rooms()), "2:Ama Teo:0:");
    EXPECT_TRUE(takeCalls().isEmpty()) << "the server is not told";
    privateLine(1, QStringLiteral("stu"), QStringLiteral("again"), 1);
    EXPECT_EQ(tiles(rooms()), "1:Ben Sol:1:again 2:Ama Teo:0:");
    EXPECT_EQ(messages(rooms()->messages(1)), "again/arrived");
}

TEST_F(PrivateChat, ASenderWithoutRosterEntryIsNamedByTheConversation)
{
    conversation(QJsonObject{{QStringLiteral("id"), 3},
                             {QStringLiteral("fromClientId"), QStringLiteral("gone")},
                             {QStringLiteral("fromUserName"), QStringLiteral("Cy Gone")},
                             {QStringLiteral("toClientId"), QStringLiteral("me")},
                             {QStringLiteral("toUserName"), QStringLiteral("Zor Deru")}});
    privateLine(3, QStringLiteral("gone"), QStringLiteral("bye"), 0);
    privateLine(4, QStringLiteral("unknown"), QStringLiteral("who?"), 0);
    EXPECT_EQ(rooms()->messages(3)->at(0)->UserName, "Cy Gone");
    EXPECT_EQ(rooms()->messages(4)->at(0)->UserName, "");
    EXPECT_EQ(tiles(rooms()), "4::1:who? 3:Cy Gone:1:bye");
}

TEST_F(PrivateChat, ANoticeWithoutLinesStandsBelowTheTilesWithLines)
{
    conversation(1, QStringLiteral("stu"), QStringLiteral("me"));
    privateLine(2, QStringLiteral("tea"), QStringLiteral("first"), 0);
    privateLine(1, QStringLiteral("stu"), QStringLiteral("second"), 0);
    conversation(3, QStringLiteral("me"), QStringLiteral("tea"));
    EXPECT_EQ(tiles(rooms()), "1:Ben Sol:1:second 2:Ama Teo:1:first 3:Ama Teo:0:");
}

TEST_F(PrivateChat, TheAddButtonOpensThePartnerList)
{
    selector()->tapAddNewPrivateRoom();
    vt.advance(1000);
    EXPECT_TRUE(RoomContext::ShowingPrivateChatParticipantSelectionList())
        << "the participants controller heard it on the chat window";
}

TEST_F(PrivateChat, OthersPrivateLinesRaiseTheBadgeOutOfFocus)
{
    chat->setIsOnFocus(false);
    privateLine(1, QStringLiteral("tea"), QStringLiteral("psst"), 0);
    EXPECT_TRUE(controller->unreadChatMessages());
    EXPECT_TRUE(menu->existsChatNotification());
    controller->clearChatStatus();
    vt.advance(1000);
    VirtualTime::flushPosted();
    EXPECT_FALSE(menu->existsChatNotification());
    EXPECT_EQ(rooms()->chatRoomsHolderCount(), 0);
    EXPECT_EQ(rooms()->messages(1), nullptr);
}
