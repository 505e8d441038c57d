// Poll voting: the controller and the voting window in a bare room, driven by the server's poll
// notices on a fake connection, in virtual time.
#include "people/pollscontroller.h"
#include "people/pollvotingwindow.h"
#include "room/controllers/roomtestharness.h"

#include "room/context/roomcontext.h"
#include "support/barepart.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace vz::test {
namespace {

// Builds the JSON text the server sends with a new poll. An undefined duration leaves the key out,
// which is a different case from 0: without it the poll has no limit, with 0 it is over at once.
QString pollJson(const QString &question, const QStringList &options, bool hasDuration = false,
                 QJsonValue duration = QJsonValue(QJsonValue::Undefined))
{
    QJsonArray rows;
    for (const QString &o : options)
        rows.append(QJsonObject{{QStringLiteral("description"), o},
                                {QStringLiteral("votes"), 0},
                                {QStringLiteral("percentage"), 0}});
    QJsonObject poll{{QStringLiteral("question"), question},
                     {QStringLiteral("options"), rows},
                     {QStringLiteral("hasDuration"), hasDuration}};
    if (!duration.isUndefined())
        poll.insert(QStringLiteral("duration"), duration);
    // Compact UTF-8 JSON, turned back into a string because the notice carries the poll as one
    // text argument.
    return QString::fromUtf8(QJsonDocument(poll).toJson(QJsonDocument::Compact));
}

// Server notices go in through the small helpers, and votes are read back from the calls recorded
// on the fake connection. Time moves only when a test advances it.
class PollsTest : public RoomHarness {
protected:
    void addRoomParts() override
    {
        window = barePart<PollVotingWindow>(room.get(), "pollVotingWindow", {.hidden = true});
    }

    void enterAs(UserSpec spec)
    {
        // No help pop-up at entry: the slot stays free for the polls' own pop-ups.
        controller->SetShowHelpPopupOnConnect(false);
        enter(spec);
        // Needs the room entered: the controller has to exist and the room has to have found this
        // window before any notice is sent.
        ASSERT_TRUE(room->pollsController());
        ASSERT_EQ(room->pollVotingWindow(), window);
    }
    void newPoll(const QString &json) { invoke(QStringLiteral("notifyNewPoll"), {json}); }
    void finished(int index)
    {
        // The index travels as text, as in the server's own notices.
        invoke(QStringLiteral("notifyPollFinished"), {QString::number(index)});
    }
    void timesUp(int index)
    {
        invoke(QStringLiteral("notifyPollTimesUp"), {QString::number(index)});
    }
    void processed() { invoke(QStringLiteral("notifyPollVoteProcessed")); }
    void refused() { invoke(QStringLiteral("notifyPollNewVoteError")); }

    // The "polls.newPollVote" calls so far, as (poll, option) pairs.
    QList<QPair<double, double>> votes() const
    {
        // Only the latest connection's calls are read. Numbers come back as doubles, hence the
        // pair type; a vote for row 1 of poll 3 is {3, 1}.
        QList<QPair<double, double>> out;
        for (const auto &call : connections.lastRecord().calls)
            if (call.method == QLatin1String("polls.newPollVote"))
                out.append({call.args.at(0).toNumber(), call.args.at(1).toNumber()});
        return out;
    }
    bool noticeShows(const char *key) const
    {
        // The title is checked along with the message, so another feature's pop-up doesn't pass
        // for a poll notice.
        return popup() && popup()->isVisible() && popupTitle() == text("polls.title") &&
               popup()->MessageText() == text(key);
    }
    // Picks a row and confirms it, as two taps. Whether a call goes out is up to the window: while
    // an earlier vote is unanswered, nothing is sent.
    void vote(int row)
    {
        window->handleOptionSelected(row);
        window->handleSendingPollChoice();
    }

    PollVotingWindow *window = nullptr;
};

TEST_F(PollsTest, PriorPollsGiveTheIndexOfTheNextAndTheVoteCarriesIt)
{
    UserSpec student;
    student.totalPolls = 3;
    enterAs(student);
    ASSERT_EQ(RoomContext::Polls().size(), 3);

    newPoll(pollJson(QStringLiteral("Lunch?"), {QStringLiteral("Soup"), QStringLiteral("Salad")}));
    EXPECT_EQ(RoomContext::Polls().size(), 4);
    // Three earlier polls take the indexes 0 to 2, so the new one is 3 and the list grows to four.
    EXPECT_EQ(RoomContext::CurrentPollIndex(), 3);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Question(), QStringLiteral("Lunch?"));
    ASSERT_EQ(window->options().size(), 2);
    EXPECT_EQ(window->options().at(1).toMap().value(QStringLiteral("Description")).toString(),
              QStringLiteral("Salad"));
    EXPECT_FALSE(window->HasDuration());

    vote(1);
    vote(1); // a second tap while the first is on its way sends nothing
    // One entry from two votes; the poll index comes first, then the picked row.
    ASSERT_EQ(votes(), (QList<QPair<double, double>>{{3, 1}}));
    EXPECT_TRUE(window->SendingVote());
}

TEST_F(PollsTest, PresentersGetNoWindowAndKeepNoList)
{
    for (bool admin : {false, true}) {
        SCOPED_TRACE(admin ? "admin" : "teacher");
        UserSpec spec = teacherSpec();
        spec.totalPolls = 2;
        // Exactly one of the two roles is set in each round, so each is shown to be enough by
        // itself.
        spec.teacher = !admin;
        spec.admin = admin;
        enterAs(spec);
        // Compared with the size after entry, so the check holds whatever the earlier polls added.
        const auto before = RoomContext::Polls().size();
        newPoll(pollJson(QStringLiteral("Q"), {QStringLiteral("A")}));
        EXPECT_EQ(RoomContext::Polls().size(), before);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(RoomContext::ShowingPollVotingPopup());
        // Both the connection and the room are ended, with time for the exit to finish, so that
        // the next round can enter again.
        gateway().close();
        controller->exitRoom();
        vt.advance(2000);
    }
}

TEST_F(PollsTest, CountdownTexts)
{
    enterAs({});
    struct Row {
        const char *name;
        double minutes;
        qint64 advanceMs;
        QString expected;
        bool over;
    };
    // Hours appear only from a full hour up. Ninety minutes less thirty leave 60:00, shown as
    // 01:00:00; one second more leaves 3599 seconds, shown as 59:59.
    const Row rows[] = {
        {"2 minutes at opening", 2, 0, QStringLiteral("02:00"), false},
        {"2 minutes, a second later", 2, 1000, QStringLiteral("01:59"), false},
        {"90 minutes at opening", 90, 0, QStringLiteral("01:30:00"), false},
        {"90 minutes, after half an hour", 90, 30 * 60'000, QStringLiteral("01:00:00"), false},
        {"90 minutes, a second past the hour", 90, 30 * 60'000 + 1000, QStringLiteral("59:59"),
         false},
        {"90 minutes, all of them", 90, 90 * 60'000, QStringLiteral("00:00"), true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        newPoll(pollJson(QStringLiteral("Q"), {QStringLiteral("A")}, true, row.minutes));
        const int index = RoomContext::CurrentPollIndex();
        // Counted from this row's own opening, since every row starts a new poll.
        vt.advance(row.advanceMs);
        EXPECT_EQ(window->TimeLeft(), row.expected);
        EXPECT_EQ(window->isCountdownRunning(), !row.over);
        // Running out clears the current poll; until then the index stays as it was at opening.
        EXPECT_EQ(RoomContext::CurrentPollIndex(), row.over ? -1 : index);
        EXPECT_EQ(noticeShows("polls.timesup.title"), row.over);
        // A poll that ran out has its notice confirmed. One still running is ended by a server
        // notice, so its countdown can't reach into the next row; the pop-up from that is cleared
        // below.
        if (row.over)
            tapOk();
        else
            timesUp(index);
        ui->cleanPopup();
        vt.advance(1000);
    }
}

TEST_F(PollsTest, ALateTickShowsTheTrueTimeAndEndsThePoll)
{
    enterAs({});
    newPoll(pollJson(QStringLiteral("Q"), {QStringLiteral("A")}, true, 1));
    // The device slept through the end: the next tick reads the clock, not a count of ticks.
    vt.scheduler().setNow(vt.now() + 5 * 60'000);
    // The jump leaves one minute minus five, which must show as 00:00 and not as a negative time.
    // A single tick is enough to find out.
    vt.advance(500);
    EXPECT_EQ(window->TimeLeft(), QStringLiteral("00:00"));
    EXPECT_FALSE(window->isCountdownRunning());
    EXPECT_TRUE(noticeShows("polls.timesup.title"));
}

// Zero is a valid limit that has already passed, so the notice appears with no clock advance at
// all.
TEST_F(PollsTest, APollWithNoTimeIsOverAtOpening)
{
    enterAs({});
    newPoll(pollJson(QStringLiteral("Q"), {QStringLiteral("A")}, true, 0));
    EXPECT_FALSE(window->isCountdownRunning());
    EXPECT_EQ(RoomContext::CurrentPollIndex(), -1);
    EXPECT_TRUE(noticeShows("polls.timesup.title"));
    tapOk();
    vt.advance(1000);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(RoomContext::ShowingPollVotingPopup());
}

TEST_F(PollsTest, MissingOrUnusableDurationMeansNoTimeLimit)
{
    enterAs({});
    // Absent, not a number, and negative. hasDuration is true in all three, so the value alone
    // decides that there is no limit.
    for (QJsonValue duration :
         {QJsonValue(QJsonValue::Undefined), QJsonValue(QStringLiteral("soon")), QJsonValue(-3)}) {
        newPoll(pollJson(QStringLiteral("Q"), {QStringLiteral("A")}, true, duration));
        EXPECT_FALSE(window->HasDuration());
        EXPECT_FALSE(window->isCountdownRunning());
        // The poll is still open. The index rises with each round, so only its sign is checked.
        EXPECT_GE(RoomContext::CurrentPollIndex(), 0);
    }
}

TEST_F(PollsTest, AcceptedVoteClosesAfterASecondAndNoNoticeFollows)
{
    enterAs({});
    newPoll(pollJson(QStringLiteral("Q"), {QStringLiteral("A"), QStringLiteral("B")}, true, 2));
    vote(0);
    processed();
    EXPECT_TRUE(window->SentVote());
    EXPECT_FALSE(window->SendingVote());
    // Just short of the second after which the window closes, so it must still be up.
    vt.advance(900);
    EXPECT_TRUE(RoomContext::ShowingPollVotingPopup());
    // The server's end notice falls between acceptance and closing, the moment when a needless
    // pop-up could appear.
    finished(0);
    EXPECT_FALSE(popup() && popup()->isVisible()) << "an accepted vote ends without a notice";
    vt.advance(1000);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(RoomContext::ShowingPollVotingPopup());
    EXPECT_FALSE(window->isCountdownRunning());
    // Closing also empties the window, so the next poll doesn't start with this one's question,
    // options or vote.
    EXPECT_EQ(window->Question(), QString());
    EXPECT_TRUE(window->options().isEmpty());
    EXPECT_FALSE(window->SentVote());
}

TEST_F(PollsTest, LocalRunOutThenServerTimesUpShowsOneNotice)
{
    enterAs({});
    newPoll(pollJson(QStringLiteral("Q"), {QStringLiteral("A")}, true, 1));
    // Exactly the poll's minute, so the local countdown ends it first.
    vt.advance(60'000);
    ASSERT_TRUE(noticeShows("polls.timesup.title"));
    // The first notice is removed so that a second one would be noticed.
    ui->cleanPopup();
    vt.advance(500);
    // Both name poll 0, which is no longer current after the local end, so they match nothing.
    timesUp(0);
    finished(0);
    vt.advance(500);
    EXPECT_FALSE(popup() && popup()->isVisible());
}

TEST_F(PollsTest, RefusedVoteShowsTheErrorAndOkHidesItAndSendsAgain)
{
    enterAs({});
    newPoll(pollJson(QStringLiteral("Q"), {QStringLiteral("A"), QStringLiteral("B")}));
    vote(0);
    refused();
    EXPECT_TRUE(window->ShowingError());
    EXPECT_FALSE(window->SendingVote());
    // The refusal has ended the first attempt, so a new one may go out, and sending it takes the
    // error away.
    vote(1);
    EXPECT_FALSE(window->ShowingError());
    // Both votes are for poll 0; the second carries the new pick.
    EXPECT_EQ(votes(), (QList<QPair<double, double>>{{0, 0}, {0, 1}}));
}

TEST_F(PollsTest, CloseThenCancelKeepsTheWindowAndItsCountdown)
{
    enterAs({});
    newPoll(pollJson(QStringLiteral("Q"), {QStringLiteral("A")}, true, 2));
    window->handleCloseList();
    ASSERT_TRUE(popup());
    EXPECT_EQ(popupTitle(), text("polls.confirm.close.voting.title"));
    EXPECT_EQ(popup()->MessageText(), text("polls.confirm.close.voting.description"));
    EXPECT_DOUBLE_EQ(popup()->PopupWidthFactor(), tablet.MediumPopupWidthFactor());
    tapCancel();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isCountdownRunning());
    vt.advance(1000);
    // It would be 01:59 if only the second advanced here had passed; time also went by while the
    // question was up, and the countdown kept going.
    EXPECT_EQ(window->TimeLeft(), QStringLiteral("01:58"));

    window->handleCloseList();
    tapOk();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isCountdownRunning());
    EXPECT_TRUE(votes().isEmpty()) << "closing sends nothing";
}

// Two flags with different ends: the general pop-up flag drops when closing starts, the poll's own
// flag when the closing effect is over and the window is hidden.
TEST_F(PollsTest, ShowingFlagFromOpeningUntilTheClosingStarts)
{
    enterAs({});
    EXPECT_FALSE(RoomContext::IsShowingPopUp());
    newPoll(pollJson(QStringLiteral("Q"), {QStringLiteral("A")}));
    EXPECT_TRUE(RoomContext::IsShowingPopUp());
    vt.advance(1000);
    EXPECT_TRUE(RoomContext::IsShowingPopUp());
    window->closeVotingWindow();
    EXPECT_FALSE(RoomContext::IsShowingPopUp()) << "cleared when the closing starts";
    EXPECT_TRUE(window->isVisible()) << "while the closing effect plays";
    EXPECT_TRUE(RoomContext::ShowingPollVotingPopup());
    vt.advance(1000);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(RoomContext::ShowingPollVotingPopup());
}

// Behaviour where the notices and the window's state could disagree.
TEST_F(PollsTest, StaleAnswersAndOtherPollsChangeNothing)
{
    enterAs({});
    // Five minutes, so the countdown can't run out during these checks and be taken for the effect
    // of a notice.
    newPoll(pollJson(QStringLiteral("First"), {QStringLiteral("A")}, true, 5));

    // An answer with no vote on its way is not taken.
    processed();
    EXPECT_FALSE(window->SentVote());
    refused();
    EXPECT_FALSE(window->ShowingError());

    // A notice for another poll, or a negative index, leaves the window's poll running.
    for (int other : {3, -1}) {
        // 3 is past the only poll, which has index 0, and -1 is also the value for no current
        // poll; neither may match.
        finished(other);
        timesUp(other);
        EXPECT_EQ(RoomContext::CurrentPollIndex(), 0);
        EXPECT_TRUE(window->isCountdownRunning());
        EXPECT_FALSE(popup() && popup()->isVisible());
    }

    // OK without a pick sends nothing.
    window->handleSendingPollChoice();
    EXPECT_TRUE(votes().isEmpty());
    EXPECT_FALSE(window->SendingVote());

    // An accepted vote, then a new poll before the close: it starts afresh and stays open.
    vote(0);
    // Acceptance plans a close about a second later, and the new poll arrives while that is
    // pending.
    processed();
    newPoll(pollJson(QStringLiteral("Second"), {QStringLiteral("X"), QStringLiteral("Y")}));
    EXPECT_EQ(RoomContext::CurrentPollIndex(), 1);
    EXPECT_FALSE(window->SentVote());
    EXPECT_FALSE(window->isCountdownRunning());
    // Well past the planned close, so a close that had not been cancelled would have hidden the
    // window.
    vt.advance(3000);
    EXPECT_TRUE(window->isVisible()) << "the earlier poll's planned close is cancelled";
    EXPECT_EQ(window->Question(), QStringLiteral("Second"));
    vote(1);
    // The second poll has index 1, and row 1 is "Y".
    EXPECT_EQ(votes().last(), (QPair<double, double>{1, 1}));
}

TEST_F(PollsTest, TheWindowsEventsReachTheControllerOnceWhateverThePolls)
{
    enterAs({});
    for (int i = 0; i < 3; ++i) {
        newPoll(pollJson(QStringLiteral("Q"), {QStringLiteral("A")}));
        vote(0);
        refused();
    }
    // One vote per poll. Listeners added again with each poll would make a later vote arrive more
    // than once.
    EXPECT_EQ(votes().size(), 3);
}

TEST_F(PollsTest, LeavingTheRoomClosesTheWindowAndStopsItsCountdown)
{
    enterAs({});
    newPoll(pollJson(QStringLiteral("Q"), {QStringLiteral("A")}, true, 1));
    ASSERT_TRUE(window->isCountdownRunning());
    controller->exitRoom();
    vt.advance(2000);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isCountdownRunning());
    // Leaving drops the polls themselves too, so numbering doesn't carry over from this room.
    EXPECT_TRUE(RoomContext::Polls().isEmpty());
    EXPECT_EQ(RoomContext::CurrentPollIndex(), -1);
    // Twice the poll's minute, so a countdown that had survived the exit would have ended by now
    // and shown its notice.
    vt.advance(120'000);
    EXPECT_FALSE(popup() && popup()->isVisible()) << "no notice of the old poll later";
}

} // namespace
} // namespace vz::test
