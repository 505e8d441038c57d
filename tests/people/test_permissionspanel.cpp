/*
 * Drives the permission panel through taps on the participants list and checks its toggles, its
 * place on screen and the events it sends. A pick loads the row's rights into the panel, taps
 * change the panel's own values, Apply sends them as one giveFloor event, and a restore puts back
 * what the roster holds. The fixture's event log is emptied by each takeEvents(), so every check
 * sees just what happened since the one before. Slides and fades run on the virtual clock and need
 * it advanced before an end position is read.
 */
#include "gateway/entities/participantuserdto.h"
#include "peoplefixture.h"
#include "room/context/roomcontext.h"
#include "shell/join/qstringprinter.h"

using namespace vz;
using namespace vz::test;

namespace {

class PermissionsPanelTest : public PeopleFixture {
public:
    // The toggles as "AV,A,WB,chat" digits and Apply.
    QString toggles() const
    {
        // With whiteboard and public chat on and nothing to apply, this reads "0011 apply=0".
        return QStringLiteral("%1%2%3%4 apply=%5")
            .arg(int(panel->audioAndVideo()))
            .arg(int(panel->audioOnly()))
            .arg(int(panel->whiteboard()))
            .arg(int(panel->publicChat()))
            .arg(int(panel->isApplyPermissionsEnabled()));
    }
    // The tap takes a position among the rows shown after filtering, not a roster position, so it
    // is looked up afresh for each pick. Picking the selected row again deselects it.
    void pick(const QString &id) { list->listTapped(list->filterModel()->shownIndexOf(id)); }
};

TEST_F(PermissionsPanelTest, StartsWithPublicChatOnAndHidden)
{
    EXPECT_EQ(toggles(), "0001 apply=0");
    EXPECT_FALSE(panel->isVisible());
    panel->restorePermissions();
    EXPECT_EQ(toggles(), "0001 apply=0") << "before any pick nothing changes";
    // With nobody picked, neither button has a target, so neither may send an event.
    panel->applyTapped();
    panel->startPrivateChatTapped();
    EXPECT_EQ(takeEvents(), QStringList{});
}

TEST_F(PermissionsPanelTest, PicksShowTheRowsRightsAndTapsFollowTheRules)
{
    // One pick of B: its flags and rights, the toggles right after the pick, the taps, the number
    // of Apply taps, then the toggles and events expected after them.
    struct Case {
        const char *name;
        const char *flags;
        QJsonObject rights;
        const char *shown;
        QList<PermissionsOptionsComponent::Toggle> taps;
        int applies;
        const char *after;
        QStringList events;
    };
    using P = PermissionsOptionsComponent;
    // Public chat is on unless taken away, as the "only public chat" case shows with no rights
    // given.
    const QJsonObject none{{"isAllowedToPublicChat", false}};
    // In the independence case 0001 becomes 1001, 1101 and then 1100 as the taps follow. Tapping
    // whiteboard twice goes 0001, 0011, 0001 and still sends, so Apply depends on a tap having
    // happened, not on a difference. Sending turns Apply off again, which is why a second tap adds
    // no event. The last four digits of an event are the toggles as sent.
    const std::vector<Case> cases = {
        {"all rights off", "S", none, "0000 apply=0", {}, 1, "0000 apply=0", {}},
        {"only public chat", "S", {}, "0001 apply=0", {}, 0, "0001 apply=0", {}},
        {"one right toggled twice sends the unchanged set",
         "S",
         {},
         "0001 apply=0",
         {P::Whiteboard, P::Whiteboard},
         1,
         "0001 apply=0",
         {"giveFloor:B,00,0001"}},
        {"apply twice sends once",
         "S",
         {{"isAllowedToBroadcastAudio", true}},
         "0101 apply=0",
         {P::AudioAndVideo, P::Whiteboard},
         2,
         "1111 apply=0",
         {"giveFloor:B,01,1111"}},
        {"the four toggles are independent",
         "S",
         {},
         "0001 apply=0",
         {P::AudioAndVideo, P::AudioOnly, P::PublicChat},
         0,
         "1100 apply=1",
         {}},
        {"a teacher's row is locked",
         "T",
         {{"isAllowedToBroadcastAudioAndVideo", true}},
         "1001 apply=0",
         {P::AudioAndVideo, P::Whiteboard},
         1,
         "1001 apply=0",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setCurrentUser("ME", "T");
        RoomContext::ParticipantMap roster;
        // Roster and list are emptied for each case, so B joins anew with this case's rights and
        // no selection is left over.
        RoomContext::setCurrentUsers({});
        list->clearList();
        current({"ME:T"});
        joins(participant("B", c.flags, -1, c.rights));
        list->initParticipantsList();
        pick("B");
        // Also empties the log, so the later check sees only what Apply sent.
        ASSERT_EQ(takeEvents(), QStringList{"selected:B"});
        EXPECT_EQ(toggles(), c.shown);
        for (auto which : c.taps)
            panel->toggleTapped(which);
        for (int i = 0; i < c.applies; ++i)
            panel->applyTapped();
        EXPECT_EQ(toggles(), c.after);
        EXPECT_EQ(takeEvents(), c.events);
        panel->startPrivateChatTapped();
        EXPECT_EQ(takeEvents(), QStringList{"chat:B"}) << "the chat control always works";
        pick("B"); // hides it again
        takeEvents();
        // Lets the hiding finish before the next case opens the panel again.
        vt.advance(400);
    }
}

TEST_F(PermissionsPanelTest, SlidesInOnceAndANewPickReplacesTheValuesInPlace)
{
    setCurrentUser("ME", "T");
    current({"ME:T", "A:S", "B:S"});
    status(participant("B", "S", -1, {{"isAllowedToWriteInWhiteboard", true}}));
    list->initParticipantsList();
    pick("A");
    EXPECT_TRUE(panel->isVisible());
    // The fixture's room is 1000 wide, so at x = 1000 the whole panel lies outside it; at rest x
    // is 1000 minus its width.
    EXPECT_EQ(panel->x(), 1000) << "starts just beyond the room's right edge";
    vt.advance(400);
    EXPECT_EQ(panel->x(), 1000 - panel->width());
    EXPECT_EQ(panel->userName(), "A X");
    pick("B");
    // Read without advancing the clock: a restarted slide would have put x back to 1000.
    EXPECT_EQ(panel->x(), 1000 - panel->width()) << "no second slide-in";
    EXPECT_EQ(panel->userName(), "B X");
    EXPECT_EQ(toggles(), "0011 apply=0");
    panel->hidePermissions();
    vt.advance(400);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->x(), 1000);
    EXPECT_EQ(panel->userName(), "B X") << "kept while hidden";
    // No new pick is needed, since the panel still holds B.
    panel->showPermissions(1000);
    vt.advance(400);
    panel->hidePermissionsWithParticipantsList();
    vt.advance(400);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->opacity(), 0) << "faded out with the list";
}

TEST_F(PermissionsPanelTest, ARefusalRestoresTheRightsTheRosterHoldsNow)
{
    setCurrentUser("ME", "T");
    current({"ME:T", "B:S"});
    list->initParticipantsList();
    pick("B");
    panel->toggleTapped(PermissionsOptionsComponent::Whiteboard);
    panel->applyTapped();
    takeEvents();
    // Another teacher's grant arrives before this one is refused.
    status(participant("B", "S", -1, {{"isAllowedToBroadcastAudio", true}}));
    panel->restorePermissions();
    // The roster's rights win: neither 0001, as picked, nor 0011, as applied and refused.
    EXPECT_EQ(toggles(), "0101 apply=0");
    // Gone from the roster: the picked row's rights.
    leaves("B");
    // Takes the toggles from 0101 to 1101, so the restore has something to undo.
    panel->toggleTapped(PermissionsOptionsComponent::AudioAndVideo);
    panel->restorePermissions();
    EXPECT_EQ(toggles(), "0001 apply=0");
}

} // namespace
