/*
 * Feeds roster notices, status changes, moves and taps into the participant list and its
 * controller, then reads back what they left behind. Results show up as the list's source rows in
 * placement order, the rows its filter lets through, the roster and room distributions in
 * RoomContext, and the recorded calls and events. Participants are written as short strings of id,
 * role letters and an optional room, so "B:SH" is student B with a raised hand and "M:S:77" is
 * student M in room 77. RoomContext is shared static state, so table-driven tests set what they
 * depend on again for each case. Delayed openings and closings happen only when the test advances
 * its clock.
 */
#include "chat/notifycreatenewprivatechatevent.h"
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/userdto.h"
#include "people/participantslistitemrenderer.h"
#include "peoplefixture.h"
#include "room/context/roomcontext.h"
#include "shell/join/qstringprinter.h"

#include <functional>

using namespace vz;
using namespace vz::test;

namespace {

using ParticipantsTest = PeopleFixture;

// --- roster notices -> rows -----------------------------------------------------------------

TEST_F(ParticipantsTest, RosterNoticesGiveRowsInTheirPlaces)
{
    // The two expectations differ on purpose: rows is the order on display, with teachers placed
    // on top, while roster is the key order of RoomContext, which knows nothing of that placing.
    struct Case {
        const char *name;
        std::function<void(ParticipantsTest &)> steps;
        QStringList rows;
        QStringList roster;
    };
    using T = ParticipantsTest;
    const std::vector<Case> cases = {
        {"teachers on top, the most recently placed first",
         [](T &t) {
             // Taken in order, A goes on top, B below it, and teacher C on top again, which gives
             // C, A, B.
             t.current({"A:T", "B:S", "C:T"});
         },
         {"C", "A", "B"},
         {"A", "B", "C"}},
        {"a later record with the same id replaces the earlier one",
         [](T &t) {
             // The repeated id must end as one row and one roster key, not two.
             t.current({"A:S", "B:S", "A:T"});
         },
         {"A", "B"},
         {"A", "B"}},
        {"a newcomer teacher goes first, a student last",
         [](T &t) {
             t.current({"A:T", "B:S"});
             t.joins(T::participant("D", "S"));
             // E goes above A although A is also a teacher and came earlier; D, the student, stays
             // at the end.
             t.joins(T::participant("E", "T"));
         },
         {"E", "A", "B", "D"},
         {"A", "B", "D", "E"}},
        {"a demoted teacher keeps the row's place",
         [](T &t) {
             // C reaches the top as a teacher. The later change to student updates its row where
             // it stands, so C is not moved below B.
             t.current({"A:T", "B:S", "C:T"});
             t.status(T::participant("C", "S"));
         },
         {"C", "A", "B"},
         {"A", "B", "C"}},
        {"a leave removes the row and the entry",
         [](T &t) {
             t.current({"A:T", "B:S", "C:T"});
             t.leaves("A");
         },
         {"C", "B"},
         {"B", "C"}},
        {"a leave without a client id removes nothing",
         [](T &t) {
             t.current({"A:T", "B:S"});
             // This goes straight to the list and past the roster, so there is a row with an empty
             // id that a careless leave could match. It must survive as the last row.
             t.list->updateParticipant(*T::participant(QString(), "S"));
             t.leaves(QString());
         },
         {"A", "B", ""},
         {"A", "B"}},
        {"a leave for an id the roster lacks still removes its row",
         [](T &t) {
             t.current({"A:T"});
             // The list adds a row for an id it does not know, which puts Z in the rows but not in
             // the roster. The leave must therefore not depend on finding a roster entry first.
             t.list->updateParticipant(*T::participant("Z", "S"));
             t.leaves("Z");
         },
         {"A"},
         {"A"}},
        {"status and hand-lowered for an unknown id change nothing",
         [](T &t) {
             t.current({"A:T", "B:S"});
             // Since the list would add a row for an unknown id, a status for Q has to be stopped
             // by the roster check before it gets there.
             t.status(T::participant("Q", "TH"));
             t.handLowered("Q");
         },
         {"A", "B"},
         {"A", "B"}},
        {"a new current list starts over",
         [](T &t) {
             t.current({"A:T", "B:S"});
             // B is in both lists and stays; A must vanish from the rows and the roster alike.
             t.current({"B:S", "D:S"});
         },
         {"B", "D"},
         {"B", "D"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows and roster are emptied separately, because clearing one side is not relied on to
        // clear the other.
        list->clearList();
        RoomContext::setCurrentUsers({});
        // Twice: a rebuild gives the same rows on every run.
        for (int run = 0; run < 2; ++run) {
            // Nothing is cleared between the two runs, so every case has to begin with current(),
            // which replaces what the first run left, such as the added D and E.
            c.steps(*this);
            EXPECT_EQ(sourceIds(), c.rows);
            EXPECT_EQ(RoomContext::CurrentUsers().keys(), c.roster);
        }
    }
}

// One notice has two targets. The roster keeps its existing record and takes over only some flags,
// while the row is rebuilt from everything the notice carries.
TEST_F(ParticipantsTest, StatusCopiesFiveFlagsIntoTheRosterAndTheWholeRecordIntoTheRow)
{
    current({"A:T", "B:S"});
    // Kept so that the later comparison can tell a record changed in place from a new one under
    // the same key; code that already holds the record then sees the new flags.
    const auto before = RoomContext::CurrentUsers().value("B");
    // The notice also claims a new first name and the teacher role. Both must stop short of the
    // roster, while the raised hand must reach it.
    status(participant("B", "TH", -1,
                       {{"firstName", "Renamed"},
                        {"isAllowedToBroadcastAudio", true},
                        {"isAllowedToWriteInWhiteboard", true},
                        {"isAllowedToPublicChat", false},
                        {"isConnectedFromPhone", true}}));
    const auto after = RoomContext::CurrentUsers().value("B");
    ASSERT_EQ(after, before) << "the roster record is changed, not replaced";
    EXPECT_TRUE(after->IsAllowedToBroadcastAudio());
    EXPECT_TRUE(after->IsAllowedToWriteInWhiteboard());
    EXPECT_FALSE(after->IsAllowedToPublicChat());
    EXPECT_TRUE(after->IsRaisingHand());
    EXPECT_EQ(after->FirstName(), "B") << "other roster fields stay";
    EXPECT_FALSE(after->IsTeacher());
    // The row is looked up by id for its index and read from the source model, so no filter can
    // hide it from this check.
    const ParticipantRow row = list->model()->rows().at(list->model()->indexOf("B"));
    EXPECT_EQ(row.userName, "Renamed X") << "the row follows the notice's record";
    EXPECT_TRUE(row.isConnectedFromPhone);
    EXPECT_TRUE(row.isRaisingHand);
    // B's notice says teacher, yet the row stays second: placing on top happens on arrival, not on
    // an update.
    EXPECT_EQ(sourceIds(), (QStringList{"A", "B"}));
}

TEST_F(ParticipantsTest, HandLoweredAndLowerParticipantHand)
{
    // The outgoing call names the current user after the participant, as in "B,A,false", so a
    // current user has to exist.
    setCurrentUser("A", "T");
    struct Case {
        const char *name;
        const char *flags; // of participant B
        // Chooses the path: true plays the server's notice, false calls the controller with
        // lowerId, which is unused in the notice case.
        bool lowerByNotice;
        const char *lowerId;
        QStringList calls;
    };
    const std::vector<Case> cases = {
        {"hand up: lowered and sent", "SH", false, "B", {"conference.lowerUserHand(B,A,false)"}},
        {"hand down: nothing sent", "S", false, "B", {}},
        {"unknown id: nothing sent", "SH", false, "Q", {}},
        {"the server's notice lowers it without sending", "SH", true, "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        current({"A:T", QStringLiteral("B:%1").arg(c.flags)});
        // Drops calls recorded while the roster was set up, so that the next take holds only those
        // of the step under test.
        takeCalls();
        if (c.lowerByNotice)
            handLowered("B");
        else
            controller->lowerParticipantHand(c.lowerId);
        EXPECT_EQ(takeCalls(), c.calls);
        // The hand stays up only if it was up and nothing aimed at B lowered it. "SH" with lowerId
        // "Q" gives true; "SH" with "B", "SH" with the notice, and plain "S" all give false.
        const bool stillUp =
            QString(c.flags).contains('H') && !c.lowerByNotice && QString(c.lowerId) != "B";
        EXPECT_EQ(RoomContext::CurrentUsers().value("B")->IsRaisingHand(), stillUp);
        // The flag lives in the roster record and again in the row, so both are checked; lowering
        // one alone would leave the display and the next lowering at odds.
        const ParticipantRow row = list->model()->rows().at(list->model()->indexOf("B"));
        EXPECT_EQ(row.isRaisingHand, stillUp);
    }
}

TEST_F(ParticipantsTest, ALeaveHidesThePanelOnlyForThatParticipant)
{
    setCurrentUser("A", "T");
    current({"A:T", "B:S", "C:S"});
    list->initParticipantsList();
    // listTapped takes an index among the shown rows, so it comes from the filter model and not
    // from the source model.
    list->listTapped(list->filterModel()->shownIndexOf("B"));
    vt.advance(400);
    ASSERT_TRUE(panel->isVisible());
    // C leaves first while B is selected, which shows that the panel compares ids before it hides.
    leaves("C");
    vt.advance(400);
    EXPECT_TRUE(panel->isVisible()) << "another participant left";
    leaves("B");
    vt.advance(400);
    EXPECT_FALSE(panel->isVisible()) << "the shown participant left";
}

// --- distribution ---------------------------------------------------------------------------

TEST_F(ParticipantsTest, DistributionFollowsArrivalsLeavesAndMoves)
{
    // The outer index of rooms is the breakout room's number, so {{"R0"}, {"R1", "N"}} puts N in
    // room 1.
    struct Case {
        const char *name;
        bool active;
        std::function<void(ParticipantsTest &)> steps;
        QStringList main;
        QList<QStringList> rooms;
    };
    using T = ParticipantsTest;
    // With two breakout lists, only the whole numbers 0 and 1 name a room. 5 is past the end, 77
    // is the main room itself, and 0.5 must not be cut down to 0, which would put N beside R0.
    const std::vector<Case> cases = {
        {"a newcomer in breakout room 1",
         true,
         [](T &t) { t.joins(T::participant("N", "S", 1)); },
         {"M"},
         {{"R0"}, {"R1", "N"}}},
        {"a newcomer with an id outside the rooms goes to the main list",
         true,
         [](T &t) { t.joins(T::participant("N", "S", 5)); },
         {"M", "N"},
         {{"R0"}, {"R1"}}},
        {"the main room's own id means the main list",
         true,
         [](T &t) { t.joins(T::participant("N", "S", 77)); },
         {"M", "N"},
         {{"R0"}, {"R1"}}},
        {"a fractional id means the main list",
         true,
         [](T &t) { t.joins(T::participant("N", "S", 0.5)); },
         {"M", "N"},
         {{"R0"}, {"R1"}}},
        {"no session: a newcomer changes no list",
         false,
         [](T &t) { t.joins(T::participant("N", "S", 1)); },
         {"M"},
         {{"R0"}, {"R1"}}},
        {"a leave takes every occurrence out of its room's list",
         true,
         [](T &t) {
             // The id is entered twice on purpose; removing just the first match would leave a
             // departed participant in room 0.
             RoomContext::setBreakoutRoomsClientsDistribution({{"R0", "R0"}, {"R1"}});
             t.leaves("R0");
         },
         {"M"},
         {{}, {"R1"}}},
        {"a leave from the main room", true, [](T &t) { t.leaves("M"); }, {}, {{"R0"}, {"R1"}}},
        {"a move from room 0 to room 1",
         true,
         [](T &t) { t.controller->updateBreakoutOfClient("R0", 1); },
         {"M"},
         {{}, {"R1", "R0"}}},
        {"a move to the main room",
         true,
         [](T &t) { t.controller->updateBreakoutOfClient("R1", 77); },
         {"M", "R1"},
         {{"R0"}, {}}},
        {"a move of an unknown id changes nothing",
         true,
         [](T &t) { t.controller->updateBreakoutOfClient("Q", 1); },
         {"M"},
         {{"R0"}, {"R1"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The session flag and both distributions are set before the roster and for each case
        // anew, because a case may change them, as the one with the doubled R0 does.
        RoomContext::setBreakoutRoomsActive(c.active);
        RoomContext::setMainRoomClientsDistribution({"M"});
        RoomContext::setBreakoutRoomsClientsDistribution({{"R0"}, {"R1"}});
        // The rooms given here agree with the lists above: M in 77, R0 in 0 and R1 in 1.
        current({"M:S:77", "R0:S:0", "R1:S:1"});
        c.steps(*this);
        EXPECT_EQ(RoomContext::MainRoomClientsDistribution(), c.main);
        EXPECT_EQ(RoomContext::BreakoutRoomsClientsDistribution(), c.rooms);
    }
}

TEST_F(ParticipantsTest, AMoveOfTheCurrentUserMovesItsRoomToo)
{
    // The moved participant is also the current user, whose room decides which rows the filter
    // shows during a session. Changing only the roster entry would leave the filter on the old
    // room.
    setCurrentUser("R0", "S", 0);
    RoomContext::setBreakoutRoomsClientsDistribution({{"R0"}, {}});
    current({"R0:S:0"});
    controller->updateBreakoutOfClient("R0", 1);
    EXPECT_EQ(RoomContext::CurrentUser()->RoomId(), 1);
    EXPECT_EQ(RoomContext::CurrentUsers().value("R0")->RoomId(), 1);
}

// --- filters --------------------------------------------------------------------------------

TEST_F(ParticipantsTest, FiltersByModeRoleSessionAndRoom)
{
    struct Case {
        const char *mode; // "general" or "partner"
        const char *role;
        bool session;
        // The own room matters only in general mode with a session running; the partner rows below
        // ignore it.
        double myRoom;
        QStringList shown;
    };
    // Rows: T1 (teacher, room 2), ME (room 2), T2 (teacher, room 0), S1 (room 2), S2 (room 0).
    const std::vector<Case> cases = {
        {"general", "S", false, 2, {"T2", "T1", "ME", "S1", "S2"}},
        {"general", "T", false, 2, {"T2", "ME", "T1", "S1", "S2"}},
        {"general", "S", true, 2, {"T1", "ME", "S1"}},
        {"general", "S", true, 0, {"T2", "ME", "S2"}},
        {"general", "T", true, 2, {"ME", "T1", "S1"}},
        {"partner", "S", false, 2, {"T2", "T1"}},
        {"partner", "S", true, 2, {"T2", "T1"}},
        {"partner", "A", false, 2, {"T2", "T1"}},
        {"partner", "T", false, 2, {"T2", "T1", "S1", "S2"}},
        {"partner", "T", true, 0, {"T2", "T1", "S1", "S2"}},
    };
    // In general mode a session keeps the rows of the own room: with room 2 the rows T1, ME and S1
    // stay, and T2 and S2 go. In partner mode a teacher sees everyone but the own row, and other
    // roles, "A" included, see only teachers. T2 comes first because it is the last teacher
    // placed; when ME is a teacher too, the order on top is T2, ME, T1.
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 session=%3 room=%4")
                         .arg(c.mode, c.role)
                         .arg(c.session)
                         .arg(c.myRoom)
                         .toStdString());
        setCurrentUser("ME", c.role, c.myRoom);
        RoomContext::setBreakoutRoomsActive(c.session);
        // ME gets the same role and room here as in the current user, so the filter and the row
        // order work from matching data.
        current({"T1:T:2", QStringLiteral("ME:%1:%2").arg(c.role).arg(c.myRoom), "T2:T:0", "S1:S:2",
                 "S2:S:0"});
        if (QString(c.mode) == "general")
            list->initParticipantsList();
        else
            list->initPrivateChatParticipantSelectionList();
        // Read without advancing the clock: the filter is in force at once, even in partner mode,
        // where the list itself opens later.
        EXPECT_EQ(shownIds(), c.shown);
        list->clearList();
        // 400 ms outlast the partner list's opening wait of 200 ms, so no opening from this case
        // is pending when the next one starts.
        vt.advance(400);
    }
}

TEST_F(ParticipantsTest, TheFilterInForceJudgesLaterRowChanges)
{
    setCurrentUser("ME", "S", 2);
    RoomContext::setBreakoutRoomsActive(true);
    current({"ME:S:2", "A:S:2", "B:S:0"});
    list->initParticipantsList();
    EXPECT_EQ(shownIds(), (QStringList{"ME", "A"}));
    joins(participant("C", "S", 2));
    // D is in room 0 and fails the filter, yet it still gets a source row.
    joins(participant("D", "S", 0));
    EXPECT_EQ(shownIds(), (QStringList{"ME", "A", "C"}));
    // A move of A (the breakout controller updates the row); the chosen filter judges it.
    list->updateParticipant(*participant("A", "S", 0));
    EXPECT_EQ(shownIds(), (QStringList{"ME", "C"}));
    // Removal works by id on the source rows, so a row the filter hides can be removed too. A, now
    // hidden as well, must stay in the source.
    list->removeParticipant("D");
    EXPECT_EQ(sourceIds(), (QStringList{"ME", "A", "B", "C"})) << "a hidden row removed";
}

TEST_F(ParticipantsTest, TheSelectionSurvivesRefiltersAndRowChanges)
{
    setCurrentUser("ME", "T", 2);
    current({"ME:T:2", "A:S:2", "B:S:0", "C:S:2"});
    list->initParticipantsList();
    list->listTapped(list->filterModel()->shownIndexOf("C"));
    ASSERT_EQ(list->selectedClientId(), "C");
    // The index counts shown rows from 0: ME, A, B, C puts C at 3.
    EXPECT_EQ(list->selectedIndex(), 3);
    joins(participant("T9", "T", 2)); // placed on top: every shown index moves
    EXPECT_EQ(list->selectedClientId(), "C");
    EXPECT_EQ(list->selectedIndex(), 4);
    // The update replaces the data behind the selected row, so a copy remembered at tap time would
    // still show the hand down.
    status(participant("C", "SH", 2));
    EXPECT_EQ(list->selectedClientId(), "C");
    ASSERT_TRUE(list->userSelected());
    EXPECT_TRUE(list->userSelected()->isRaisingHand) << "the remembered row is the fresh one";
    // With the session on, B in room 0 drops out and C moves from 4 to 3. The selection is held by
    // client id, which is why it survives both shifts.
    RoomContext::setBreakoutRoomsActive(true);
    list->refreshList();
    EXPECT_EQ(shownIds(), (QStringList{"T9", "ME", "A", "C"}));
    EXPECT_EQ(list->selectedIndex(), 3);
    EXPECT_EQ(list->selectedClientId(), "C");
}

// --- taps -----------------------------------------------------------------------------------

TEST_F(ParticipantsTest, TapsRaiseTheirEvents)
{
    // remembered is tapped before the step under test, and selected is the id expected afterwards,
    // empty for none.
    struct Case {
        const char *name;
        const char *mode;
        const char *role;
        const char *tapped; // "" for beside every row
        const char *remembered;
        QStringList events;
        const char *selected;
    };
    // In general mode only a teacher's taps count: another row selects it, while the selected row,
    // the own row or empty space hides. In partner mode a tap asks for a chat and leaves nothing
    // selected.
    const std::vector<Case> cases = {
        {"teacher picks a student", "general", "T", "S1", "", {"selected:S1"}, "S1"},
        {"teacher picks another teacher", "general", "T", "T1", "", {"selected:T1"}, "T1"},
        {"teacher picks another after one", "general", "T", "S2", "S1", {"selected:S2"}, "S2"},
        {"teacher taps the picked one again", "general", "T", "S1", "S1", {"hide"}, ""},
        {"teacher taps the own row", "general", "T", "ME", "S1", {"hide"}, ""},
        {"teacher taps beside the rows", "general", "T", "", "S1", {"hide"}, ""},
        {"a student's tap does nothing", "general", "S", "S1", "", {}, ""},
        {"an admin who is not a teacher gets nothing", "general", "A", "S1", "", {}, ""},
        {"partner: a teacher chooses a student", "partner", "T", "S1", "", {"chat:S1"}, ""},
        {"partner: a student chooses a teacher", "partner", "S", "T1", "", {"chat:T1"}, ""},
        {"partner: beside the rows", "partner", "S", "", "", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setCurrentUser("ME", c.role);
        current({"ME:" + QString(c.role), "T1:T", "S1:S", "S2:S"});
        if (QString(c.mode) == "general")
            list->initParticipantsList();
        else
            list->initPrivateChatParticipantSelectionList();
        // Lets the partner list get past its opening wait, so that the tap meets an open list.
        vt.advance(400);
        // Tests the first character, so an empty string means no earlier tap.
        if (*c.remembered) {
            list->listTapped(list->filterModel()->shownIndexOf(c.remembered));
            ASSERT_EQ(takeEvents(), QStringList{"selected:" + QString(c.remembered)});
        }
        // Drops events from the opening, so that only those of the tap below are compared.
        takeEvents();
        // Index -1 stands for a tap that hit no row.
        list->listTapped(*c.tapped ? list->filterModel()->shownIndexOf(c.tapped) : -1);
        EXPECT_EQ(takeEvents(), c.events);
        EXPECT_EQ(list->selectedClientId(), c.selected);
        if (QString(c.mode) == "partner" && !c.events.isEmpty()) {
            vt.advance(400);
            EXPECT_FALSE(RoomContext::ShowingPrivateChatParticipantSelectionList())
                << "the choice closes the partner list";
        }
        // Both modes are closed whichever one was used, and the wait lets the closing finish
        // before the next case opens a list.
        list->closeParticipantsList();
        list->closePrivateChatParticipantSelectionList();
        vt.advance(400);
        list->clearList();
    }
}

TEST_F(ParticipantsTest, TheCloseControlClosesTheModeThatShows)
{
    setCurrentUser("ME", "T");
    current({"ME:T", "S1:S"});
    list->initParticipantsList();
    vt.advance(400);
    // The same control serves both modes. In general mode it raises an event; in partner mode it
    // closes the list without one.
    list->closeTapped();
    EXPECT_EQ(takeEvents(), QStringList{"hideWithList"});
    vt.advance(400);
    EXPECT_FALSE(RoomContext::ShowingParticipantsList());
    EXPECT_FALSE(list->isVisible());

    list->initPrivateChatParticipantSelectionList();
    // 250 ms is just past the 200 ms opening wait.
    vt.advance(250);
    ASSERT_TRUE(RoomContext::ShowingPrivateChatParticipantSelectionList());
    list->closeTapped();
    EXPECT_EQ(takeEvents(), QStringList{});
    vt.advance(400);
    EXPECT_FALSE(RoomContext::ShowingPrivateChatParticipantSelectionList());
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(list->IsChatSelectionModeActive()) << "the mode stays as the last opening left it";
}

TEST_F(ParticipantsTest, ThePartnerListOpensAfterOneCancellableWait)
{
    setCurrentUser("ME", "S");
    current({"ME:S", "T1:T"});
    // The chat selector's request rises through the chat window and is stopped there.
    bool reachedRoom = false;
    // The listener sits above the chat window, so it hears the request only if the chat window
    // lets it pass.
    room->addEventListener(NotifyCreateNewPrivateChatEvent::EVENT_NOTIFYCREATENEWPRIVATECHAT,
                           [&](Event &) { reachedRoom = true; });
    // A child of the chat window, so the event starts below it and has to pass it on the way up to
    // the room.
    auto *button = new UiItem(chat);
    button->dispatchEvent(NotifyCreateNewPrivateChatEvent());
    EXPECT_FALSE(reachedRoom);
    // The mode changes at once; only the showing waits. The steps of 199 and 1 ms pin that wait to
    // exactly 200 ms.
    EXPECT_TRUE(list->IsChatSelectionModeActive());
    vt.advance(199);
    EXPECT_FALSE(RoomContext::ShowingPrivateChatParticipantSelectionList());
    EXPECT_FALSE(list->isVisible());
    vt.advance(1);
    EXPECT_TRUE(RoomContext::ShowingPrivateChatParticipantSelectionList());
    EXPECT_TRUE(list->isVisible());
    list->closePrivateChatParticipantSelectionList();
    vt.advance(400);

    // Repeated taps start the wait again: one opening, 200 ms after the last.
    int openings = 0;
    // The flag is added as 0 or 1, so a change to shown counts and a change to hidden does not.
    QObject::connect(
        &RoomContext::Instance(), &RoomContext::ShowingPrivateChatParticipantSelectionListChanged,
        [&] { openings += RoomContext::ShowingPrivateChatParticipantSelectionList(); });
    list->initPrivateChatParticipantSelectionList();
    vt.advance(150);
    list->initPrivateChatParticipantSelectionList();
    // 300 ms after the first request but only 150 after the second: without the restart the list
    // would have opened at 200. The next 50 ms complete the second wait.
    vt.advance(150);
    EXPECT_EQ(openings, 0);
    vt.advance(50);
    EXPECT_EQ(openings, 1);
    list->closePrivateChatParticipantSelectionList();
    vt.advance(400);

    // A close within the wait calls the opening off.
    list->initPrivateChatParticipantSelectionList();
    vt.advance(100);
    list->closePrivateChatParticipantSelectionList();
    // Far past the wait, so an opening that was merely late would be counted as well; the total
    // stays at 1 from the part above.
    vt.advance(1000);
    EXPECT_EQ(openings, 1);
    EXPECT_FALSE(RoomContext::ShowingPrivateChatParticipantSelectionList());
    EXPECT_FALSE(list->isVisible());
}

TEST_F(ParticipantsTest, WithoutACurrentUserNoRoleAndNoOwnRowApply)
{
    // Before the server sent the current user, or after a clean-up.
    setCurrentUser(QString());
    current({"ME:T", "T1:T", "S1:S"});
    list->initPrivateChatParticipantSelectionList();
    // ME is listed like any other teacher because no id marks it as the own row. T1 stands first
    // as the teacher placed last.
    EXPECT_EQ(shownIds(), (QStringList{"T1", "ME"})) << "teachers only, no own row known";
    list->initParticipantsList();
    list->listTapped(list->filterModel()->shownIndexOf("S1"));
    EXPECT_EQ(takeEvents(), QStringList{}) << "not a teacher";
    // A session filters by the own room, and without a current user there is none to match, so
    // every row is hidden.
    RoomContext::setBreakoutRoomsActive(true);
    list->refreshList();
    EXPECT_EQ(shownIds(), QStringList{}) << "no room known";
}

TEST_F(ParticipantsTest, TheOwnRowEndsWithTheMeText)
{
    setCurrentUser("ME");
    ParticipantsListItemRenderer renderer;
    // One renderer takes both rows in turn, so B also checks that nothing of the own-row state is
    // left over from ME.
    for (const char *id : {"ME", "B"}) {
        renderer.setRow(ParticipantRow::fromParticipant(*participant(id)));
        const QString name = QString(id) + " X";
        EXPECT_EQ(renderer.displayName(), QString(id) == "ME" ? name + " (me)" : name);
        EXPECT_EQ(renderer.isOwnRow(), QString(id) == "ME");
    }
    EXPECT_EQ(renderer.RowHeight(), 85) << "until it is on screen";
    renderer.setSelected(true);
    EXPECT_EQ(renderer.skinState(), "selected");
    renderer.setSelected(false);
    EXPECT_EQ(renderer.skinState(), "normal");
}

TEST_F(ParticipantsTest, CleanUpDropsRowsSelectionAndTheRememberedParticipant)
{
    setCurrentUser("ME", "T");
    current({"ME:T", "S1:S"});
    list->initParticipantsList();
    list->listTapped(list->filterModel()->shownIndexOf("S1"));
    ASSERT_TRUE(list->userSelected());
    // Leaves an opening pending on top of a selection, so that the clean-up has to deal with both.
    list->initPrivateChatParticipantSelectionList();
    // Goes through the controller, as a room clean-up would, and not through the list's own
    // clearList.
    controller->clearParticipantsList();
    EXPECT_EQ(sourceIds(), QStringList{});
    EXPECT_EQ(list->selectedClientId(), "");
    EXPECT_FALSE(list->userSelected());
    vt.advance(1000);
    EXPECT_FALSE(RoomContext::ShowingPrivateChatParticipantSelectionList())
        << "a waiting partner selection does not open after the clean-up";
}

} // namespace
