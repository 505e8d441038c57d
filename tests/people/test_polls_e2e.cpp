// Poll voting against build/bin/roomsim over loopback: a student's room gets the room's poll,
// votes, and follows the server's answers and end notices. Each test runs its own roomsim on an
// address of its own.
#include "people/pollvotingwindow.h"
#include "platform/i18n/texts.h"
#include "room/components/popupcomponent.h"
#include "room/components/recordingcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "room/ui/mainmenuwindow.h"
#include "support/roomendtoend.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

using Entries = RoomsimFixture::Entries;

// Describes one room with a two-option poll and, if given, a script of server actions. The poll
// lasts one minute, long enough that its own countdown doesn't end it while a test runs.
QJsonObject pollRoom(const QJsonArray &script = {})
{
    const QJsonObject poll{
        {QStringLiteral("question"), QStringLiteral("Which chapter next?")},
        {QStringLiteral("options"),
         QJsonArray{QJsonObject{{QStringLiteral("description"), QStringLiteral("Four")}},
                    QJsonObject{{QStringLiteral("description"), QStringLiteral("Five")}}}},
        {QStringLiteral("hasDuration"), true},
        {QStringLiteral("duration"), 1},
    };
    // The rooms are a list, here with a single entry, so the tests enter by the first launch link.
    return {{QStringLiteral("rooms"),
             QJsonArray{QJsonObject{{QStringLiteral("eventKey"), QStringLiteral("demo-room")},
                                    {QStringLiteral("externalSystemKey"), QStringLiteral("demo")},
                                    {QStringLiteral("instKey"), QStringLiteral("vantrelzym")},
                                    {QStringLiteral("token"), QStringLiteral("demo-token")},
                                    {QStringLiteral("poll"), poll},
                                    {QStringLiteral("script"), script}}}}};
}

// Each test enters a room that holds only the parts polls need, built before the connection so
// that the window is there when the poll arrives.
class PollsEndToEnd : public RoomEndToEndTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base SetUp returns only from that function; this wrapper stops
        // here as well, before the room is used.
        ASSERT_NO_FATAL_FAILURE(RoomEndToEndTest::SetUp());
        makeRoom(1024, 768);
        barePart<MainMenuWindow>(room.get(), "mainMenuWindow");
        barePart<RecordingComponent>(room.get(), "recordingComponent");
        // Hidden at first, so a visible window later means that a poll opened it.
        window = barePart<PollVotingWindow>(room.get(), "pollVotingWindow", {.hidden = true});
        completeRoom();
    }

    // May be null, so callers check it before asking whether it is visible.
    PopUpComponent *popup() const { return room->uiController()->notificationsPopup(); }

    PollVotingWindow *window = nullptr;
};

} // namespace

TEST_F(PollsEndToEnd, AStudentVotesAndTheAcceptedVoteClosesTheWindow)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.22.1"));
    roomsim.setRooms(pollRoom());
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    ASSERT_TRUE(enter(roomsim.launchLinks().first()));

    // The poll comes over a real connection, so the test waits for its effect and can't read the
    // state straight after entering.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return RoomContext::ShowingPollVotingPopup(); }));
    EXPECT_EQ(window->Question(), QStringLiteral("Which chapter next?"));
    EXPECT_EQ(window->options().size(), 2);
    EXPECT_TRUE(window->isCountdownRunning());
    const int index = RoomContext::CurrentPollIndex();
    // The first poll of the room; the vote below must carry the same number.
    EXPECT_EQ(index, 0);

    // Rows count from 0, so this picks "Five".
    window->handleOptionSelected(1);
    window->handleSendingPollChoice();
    // The first vote found decides: its arguments must be exactly [0, 1], the poll and then the
    // row. Other calls in the journal are passed over.
    ASSERT_TRUE(roomsim.waitForJournal([](const Entries &journal) {
        for (const QJsonObject &e : journal)
            if (e.value(QLatin1String("kind")) == QLatin1String("call") &&
                e.value(QLatin1String("method")) == QLatin1String("polls.newPollVote"))
                return e.value(QLatin1String("args")).toArray() == QJsonArray{0, 1};
        return false;
    })) << "the vote carries the poll's index and the picked row";
    // Waited for before the closing, because a closed window forgets that a vote was sent.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return window->SentVote(); }));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !RoomContext::ShowingPollVotingPopup(); }));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isCountdownRunning());
    EXPECT_FALSE(popup() && popup()->isVisible()) << "an accepted vote needs no notice";
}

// The script makes the server end the poll 600 ms after entry, far short of its minute, so the
// notice comes from the server and not from the local countdown.
TEST_F(PollsEndToEnd, TheServersTimesUpShowsTheNoticeWhoseOkClosesTheWindow)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.22.2"));
    roomsim.setRooms(pollRoom(QJsonArray{QJsonObject{
        {QStringLiteral("on"), QStringLiteral("entry")},
        {QStringLiteral("afterMs"), 600},
        {QStringLiteral("action"), QStringLiteral("invoke")},
        {QStringLiteral("method"), QStringLiteral("notifyPollTimesUp")},
        {QStringLiteral("args"), QJsonArray{QStringLiteral("0")}},
    }}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    ASSERT_TRUE(enter(roomsim.launchLinks().first()));
    // The pop-up is fetched again on each pass, since it may not exist until a notice is shown.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return popup() && popup()->isVisible(); }));
    EXPECT_EQ(popup()->MessageTitle(),
              Texts::Instance()->textOr(QStringLiteral("polls.title"), QString()));
    EXPECT_EQ(popup()->MessageText(),
              Texts::Instance()->textOr(QStringLiteral("polls.timesup.title"), QString()));
    // -1 stands for no current poll: it is over although its window is still open.
    EXPECT_EQ(RoomContext::CurrentPollIndex(), -1);
    EXPECT_FALSE(window->isCountdownRunning());
    EXPECT_TRUE(window->isVisible()) << "the window waits for the notice's OK";

    // Let the pop-up's fade-in end, then confirm.
    RoomsimFixture::waitFor([] { return false; }, 500);
    popup()->okTapped();
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !RoomContext::ShowingPollVotingPopup(); }));
    EXPECT_FALSE(window->isVisible());
    // Without this, an empty journal would let the loop below pass without checking anything.
    EXPECT_TRUE(roomsim.journal(QStringLiteral("call")).size() > 0);
    for (const QJsonObject &e : roomsim.journal(QStringLiteral("call")))
        EXPECT_NE(e.value(QLatin1String("method")).toString(), QStringLiteral("polls.newPollVote"))
            << "closing sends no vote";
}
