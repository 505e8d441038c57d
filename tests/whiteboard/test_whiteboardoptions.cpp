// The board options menu: its states, the one automatic hide, entries that raise after the
// closing sequence, and who is offered what.
#include "boardfixture.h"
#include "platform/ui/viewfactory.h"
#include "room/context/roomcontext.h"
#include "whiteboard/clearwhiteboardevent.h"
#include "whiteboard/whiteboardoptionscomponent.h"

#include <QQuickItem>

#include <memory>

namespace {

using MenuState = vz::WhiteboardOptionsComponent::MenuState;
using vz::ClearWhiteboardEvent;
using vz::RoomContext;
using vz::WhiteboardOptionsComponent;

// The bounce and the entries' fade, with a frame to spare.
constexpr int kSequenceMs =
    2 * WhiteboardOptionsComponent::BounceHalfMs + WhiteboardOptionsComponent::EntriesMs + 20;

// Builds the menu in C++ with a plain item for the button and for each entry, told apart by object
// name. Tests call the menu's methods, move the virtual clock past the animations, then read the
// state and the events gathered in heard.
class OptionsTest : public vz::test::BoardTest {
protected:
    OptionsTest()
    {
        // The entry for several boards is offered only with this setting on, and the tests that
        // choose it rely on it.
        RoomContext::setAllowUseMultipleWhiteboards(true);
        auto *m = new WhiteboardOptionsComponent;
        button = new QQuickItem(m);
        button->setObjectName(QStringLiteral("whiteboardOptionsButton"));
        for (const char *name :
             {"multipleWhiteboards", "documents", "editStrokes", "clearWhiteboard"}) {
            auto *entry = new QQuickItem(m);
            entry->setObjectName(QLatin1String(name));
        }
        m->completeBare();
        // The menu owns its child items, so the button pointer kept here is valid only as long as
        // the menu is.
        menu.reset(m);
        record(*menu, {"showMultipleWhiteboards", "showDocumentsList", "showStrokesEditor",
                       "clearWhiteboard"});
        // A second listener beside the recording one, kept for the board id the event carries. The
        // cast relies on this event name being raised only with a ClearWhiteboardEvent.
        menu->addEventListener(ClearWhiteboardEvent::EVENT_CLEARWHITEBOARD, [this](vz::Event &e) {
            cleared << static_cast<ClearWhiteboardEvent &>(e).WhiteboardId();
        });
        // Counts every change of the button's scale, so any bounce shows, even one that has ended
        // by the time a test looks.
        QObject::connect(button, &QQuickItem::scaleChanged, [this] { ++scaleSteps; });
    }
    // Expects a folded menu. A failed assertion here leaves only this helper, and the calling test
    // goes on.
    void open()
    {
        menu->menuButtonTapped();
        vt.advance(kSequenceMs);
        ASSERT_EQ(menu->menuState(), MenuState::Open);
    }
    std::unique_ptr<WhiteboardOptionsComponent> menu;
    QQuickItem *button = nullptr;
    QStringList cleared;
    int scaleSteps = 0;
};

TEST_F(OptionsTest, OpensAfterTheBounceAndFoldsThreeSecondsAfterTheEntriesAppeared)
{
    menu->menuButtonTapped();
    EXPECT_EQ(menu->menuState(), MenuState::Opening);
    EXPECT_FALSE(menu->ShowOptions()) << "entries hidden during the bounce";
    // Ends 10 ms after the bounce, while the entries are still fading in: they are shown, but the
    // countdown to the hide has not begun.
    vt.advance(2 * WhiteboardOptionsComponent::BounceHalfMs + 10);
    EXPECT_TRUE(menu->ShowOptions());
    EXPECT_FALSE(menu->isAutoHidePending()) << "scheduled only once the entries are in";
    vt.advance(WhiteboardOptionsComponent::EntriesMs + 10);
    EXPECT_TRUE(menu->isAutoHidePending());
    // Taken slightly after the countdown began, because of the 10 ms margins above. The checks at
    // TIMEOUT - 50 and TIMEOUT + 10 leave room for that.
    const qint64 shownAt = vt.now();
    vt.advance(WhiteboardOptionsComponent::TIMEOUT - 50);
    EXPECT_EQ(menu->menuState(), MenuState::Open);
    vt.advance(60);
    EXPECT_EQ(menu->menuState(), MenuState::Closing);
    EXPECT_TRUE(menu->ShowOptions()) << "entries stay while they animate away";
    vt.advance(kSequenceMs);
    EXPECT_EQ(menu->menuState(), MenuState::Folded);
    EXPECT_FALSE(menu->ShowOptions());
    EXPECT_GE(vt.now() - shownAt, WhiteboardOptionsComponent::TIMEOUT);
    // Folding by itself is not a choice, so no entry's event may be raised.
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(OptionsTest, CloseFoldsAtOnceAndNothingAnimatesAtTheFormerHide)
{
    open();
    vt.advance(1000);
    menu->close();
    EXPECT_EQ(menu->menuState(), MenuState::Folded);
    EXPECT_FALSE(menu->ShowOptions());
    EXPECT_FALSE(menu->isAutoHidePending());
    // The opening bounce has already been counted, so the count starts again here. From now on any
    // step would come from a hide that close() failed to cancel.
    scaleSteps = 0;
    vt.advance(WhiteboardOptionsComponent::TIMEOUT + kSequenceMs);
    EXPECT_EQ(scaleSteps, 0);
    EXPECT_FALSE(menu->ShowOptions());
    EXPECT_EQ(menu->menuState(), MenuState::Folded);
}

TEST_F(OptionsTest, CloseDuringTheOpeningBounceStopsIt)
{
    menu->menuButtonTapped();
    // Stops partway through the bounce, when the button may be at some size between. close() has
    // to set the scale back to 1 as well as stop the animation, or the button would stay that
    // size.
    vt.advance(50);
    menu->close();
    vt.advance(WhiteboardOptionsComponent::TIMEOUT + kSequenceMs);
    EXPECT_FALSE(menu->ShowOptions());
    EXPECT_DOUBLE_EQ(button->scale(), 1.0);
}

TEST_F(OptionsTest, EntriesRaiseTheirEventsAfterTheClosingSequence)
{
    RoomContext::setCurrentWhiteboardId(QStringLiteral("_whiteboard_three"));
    // Pointers to the entry methods let one loop put each choice through the same checks.
    const struct {
        void (WhiteboardOptionsComponent::*entry)();
        const char *event;
    } cases[] = {
        {&WhiteboardOptionsComponent::boardSelectionChosen, "showMultipleWhiteboards"},
        {&WhiteboardOptionsComponent::documentListChosen, "showDocumentsList"},
        {&WhiteboardOptionsComponent::editStrokesChosen, "showStrokesEditor"},
        {&WhiteboardOptionsComponent::clearWhiteboardChosen, "clearWhiteboard"},
    };
    for (const auto &c : cases) {
        // Each choice folds the menu, so it is opened again for every case.
        open();
        heard.clear();
        (menu.get()->*c.entry)();
        EXPECT_TRUE(heard.isEmpty()) << c.event;
        // The choice takes the place of the pending hide; if both ran, the menu would start
        // closing twice.
        EXPECT_FALSE(menu->isAutoHidePending()) << c.event;
        vt.advance(kSequenceMs);
        ASSERT_EQ(heard.size(), 1) << c.event;
        EXPECT_TRUE(heard[0].startsWith(QLatin1String(c.event)));
        EXPECT_FALSE(menu->ShowOptions());
    }
    // Over the four cases only the last adds an id, and it is the board made current at the top.
    EXPECT_EQ(cleared, QStringList{"_whiteboard_three"});
}

TEST_F(OptionsTest, ClearOnASharedDesktopBoardFoldsAndRaisesNothing)
{
    RoomContext::setCurrentWhiteboardId(QStringLiteral("_whiteboard_two"));
    // The key must equal the current board's id, since the refusal depends on that board being
    // shared.
    RoomContext::setCurrentWhiteboardHasDesktopSharing({{QStringLiteral("_whiteboard_two"), true}});
    open();
    menu->clearWhiteboardChosen();
    // Waits past the automatic hide too, so an event raised late would also be caught.
    vt.advance(kSequenceMs + WhiteboardOptionsComponent::TIMEOUT);
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(menu->menuState(), MenuState::Folded);
}

TEST_F(OptionsTest, OfferedToWritersTheBoardsEntryOnlyWithSeveralBoards)
{
    // The right to write decides whether there is a menu at all; the setting for several boards
    // matters only to someone who has that right.
    const struct {
        bool writer, severalBoards;
        bool menuShown, boardsEntry;
    } cases[] = {
        {true, true, true, true},
        {true, false, true, false},
        {false, true, false, false},
        {false, false, false, false},
    };
    for (const auto &c : cases) {
        writer(c.writer);
        RoomContext::setAllowUseMultipleWhiteboards(c.severalBoards);
        EXPECT_EQ(menu->isAvailable(), c.menuShown) << c.writer << c.severalBoards;
        EXPECT_EQ(menu->isBoardsEntryAvailable(), c.boardsEntry) << c.writer << c.severalBoards;
        heard.clear();
        // Folds whatever the last case left, so that the tap starts from the same state each time.
        menu->close();
        menu->menuButtonTapped();
        vt.advance(kSequenceMs);
        EXPECT_EQ(menu->ShowOptions(), c.menuShown);
        // The entries are called directly, whether or not they are shown, so the methods
        // themselves have to refuse. For a writer with one board the first call raises nothing and
        // the second still clears.
        menu->boardSelectionChosen();
        vt.advance(kSequenceMs);
        menu->clearWhiteboardChosen();
        vt.advance(kSequenceMs);
        EXPECT_EQ(heard.filter("showMultipleWhiteboards").size(), c.boardsEntry ? 1 : 0);
        EXPECT_EQ(heard.filter("clearWhiteboard").size(), c.menuShown ? 1 : 0);
    }
}

TEST_F(OptionsTest, LosingTheRightIsAnnounced)
{
    int changes = 0;
    QObject::connect(menu.get(), &WhiteboardOptionsComponent::availabilityChanged,
                     [&] { ++changes; });
    RoomContext::currentUserObject()->setIsAllowedToWriteInWhiteboard(false);
    // At least one signal is required, not exactly one, so announcing the same loss more than once
    // does not fail the test.
    EXPECT_GE(changes, 1);
    EXPECT_FALSE(menu->isAvailable());
}

TEST_F(OptionsTest, CurrentBoardIcon)
{
    // The order matters: "elsewhere" comes right after the fourth board and expects its icon, so
    // an unknown id keeps the last icon and does not fall back to the first.
    const struct {
        const char *board;
        const char *icon;
    } cases[] = {
        {"_whiteboard_two", "iconWhiteboardTwo"},     {"_whiteboard_four", "iconWhiteboardFour"},
        {"elsewhere", "iconWhiteboardFour"},          {"_whiteboard", "iconWhiteboardOne"},
        {"_whiteboard_three", "iconWhiteboardThree"},
    };
    // Read before any id is set here, this is the icon the menu starts with.
    EXPECT_EQ(menu->iconCurrentWhiteboard(), "iconWhiteboardOne");
    for (const auto &c : cases) {
        RoomContext::setCurrentWhiteboardId(QLatin1String(c.board));
        menu->setCurrentWhiteboardIcon();
        EXPECT_EQ(menu->iconCurrentWhiteboard(), QLatin1String(c.icon)) << c.board;
    }
}

} // namespace
