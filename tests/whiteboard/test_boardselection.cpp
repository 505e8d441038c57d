// The board selection: each tile's icon, label and page text from the room state, and the
// board change a tap asks for.
#include "boardfixture.h"
#include "platform/i18n/texts.h"
#include "room/context/pagerdto.h"
#include "room/context/roomcontext.h"
#include "whiteboard/changewhiteboardevent.h"
#include "whiteboard/whiteboarddescriptioncomponent.h"
#include "whiteboard/whiteboardselectionwindow.h"

#include <memory>

namespace {

using vz::ChangeWhiteboardEvent;
using vz::PagerDTO;
using vz::RoomContext;
using vz::WhiteboardDescriptionComponent;
using vz::WhiteboardSelectionWindow;

// A key missing from the texts comes back as "?", so a label that was never written shows up as
// that mark in the expected value rather than as an empty string.
QString text(const char *key)
{
    return vz::Texts::Instance()->textOr(QLatin1String(key), QStringLiteral("?"));
}

// Builds the overlay by hand. The tiles are found again through their object names, the board id
// followed by "_quadrant", so those names must be set before a test asks for a tile.
class SelectionTest : public vz::test::BoardTest {
protected:
    SelectionTest()
    {
        // The expected labels are read from this same Texts instance, so the locale has to be in
        // place before the tiles are built and compared with it.
        vz::Texts::Instance()->setLocale(QStringLiteral("en_US"));
        auto *o = new WhiteboardSelectionWindow;
        // The height matters to the text size checked in the first test: half of 800 is 400, and
        // 11 % of that is 44.
        o->setSize({400, 800});
        for (const QString &id : RoomContext::WhiteboardIds()) {
            auto *tile = new WhiteboardDescriptionComponent(o);
            tile->setObjectName(id + QStringLiteral("_quadrant"));
            tile->completeBare();
        }
        // The overlay is completed after its tiles, so that all of them are in place by then.
        o->completeBare();
        overlay.reset(o);
        // The listener sits on the overlay, not on the tiles, and appends each board id asked for,
        // so `chosen` keeps the taps that got through in their order.
        overlay->on<ChangeWhiteboardEvent>(
            ChangeWhiteboardEvent::EVENT_CHANGEWHITEBOARDEVENT,
            [this](ChangeWhiteboardEvent &e) { chosen << e.WhiteboardId(); });
    }
    // The first test checks all four tiles against null; the other tests dereference the result
    // directly.
    WhiteboardDescriptionComponent *tile(const char *id) const
    {
        return overlay->tile(QLatin1String(id));
    }
    std::unique_ptr<WhiteboardSelectionWindow> overlay;
    QStringList chosen;
};

TEST_F(SelectionTest, TilesAreNumberedInBoardOrderAndStartEmpty)
{
    // The order of this list is the numbering under test: "_whiteboard_three" stands at index 2
    // and its tile must carry the number 3.
    const char *ids[] = {"_whiteboard", "_whiteboard_two", "_whiteboard_three", "_whiteboard_four"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(tile(ids[i]), nullptr);
        EXPECT_EQ(tile(ids[i])->number(), i + 1);
        EXPECT_EQ(tile(ids[i])->descriptionIcon(), "iconWhiteboard");
        EXPECT_EQ(tile(ids[i])->whiteboardLabel(), text("message.whiteboard.noDocument"));
        // The object name already holds the id, but whiteboardId() stays empty until
        // changeWhiteboardDescription() has run for the board. The tap test relies on this.
        EXPECT_TRUE(tile(ids[i])->whiteboardId().isEmpty());
    }
    EXPECT_DOUBLE_EQ(overlay->tileTextSize(), 44.0) << "11 % of half the height";
    // Half of 100 is 50 and 11 % of that is 5.5, which the lower limit raises to 9.
    overlay->setHeight(100);
    EXPECT_DOUBLE_EQ(overlay->tileTextSize(), 9.0) << "at least 9";
}

TEST_F(SelectionTest, TilesDescribeTheirBoards)
{
    const QString b = QStringLiteral("_whiteboard_two");
    // Each row is the room state of board two and what its tile must then show. An empty string or
    // a null pager stands for a missing entry. The rows run in order on one tile, so each must
    // also replace what the row before it left there: the .mp3 row, for one, has to lose the
    // desktop icon and the "2  /  5".
    const struct {
        const char *what;
        QString kind, document, video;
        bool desktop;
        std::shared_ptr<PagerDTO> pages;
        bool isVideo;
        QString icon, label, pagerText;
    } cases[] = {
        {"one page",
         "pdf",
         "doc-1.pdf",
         {},
         false,
         std::make_shared<PagerDTO>(1, 1),
         false,
         "iconFilePDF",
         "doc-1.pdf",
         ""},
        {"1 of 2",
         "presentation",
         "slides",
         {},
         false,
         std::make_shared<PagerDTO>(1, 2),
         false,
         "iconFilePresentation",
         "slides",
         "1  /  2"},
        {"3 of 12",
         "spreadsheet",
         "sheet",
         {},
         false,
         std::make_shared<PagerDTO>(3, 12),
         false,
         "iconFileSpreadsheet",
         "sheet",
         "3  /  12"},
        {"desktop over a document",
         "pdf",
         "doc-1.pdf",
         {},
         true,
         std::make_shared<PagerDTO>(2, 5),
         false,
         "iconDesktopSharing",
         text("message.whiteboard.desktopSharing"),
         "2  /  5"},
        {"an .mp3 video", "audio", "clip.mp3", "clip.mp3", false, nullptr, true, "iconFileAudio",
         "clip.mp3", ""},
        {"a kind nobody knows",
         "hologram",
         "x",
         {},
         false,
         nullptr,
         false,
         "iconWhiteboard",
         "x",
         ""},
        {"cleared",
         {},
         {},
         {},
         false,
         nullptr,
         false,
         "iconWhiteboard",
         text("message.whiteboard.noDocument"),
         ""},
    };
    for (const auto &c : cases) {
        RoomContext::BoardTextMap kinds, documents, videos;
        // An empty field leaves the board out of the map altogether, so the tile has to cope with
        // an absent entry and not with an empty value.
        if (!c.kind.isEmpty())
            kinds.insert(b, c.kind);
        if (!c.document.isEmpty())
            documents.insert(b, c.document);
        if (!c.video.isEmpty())
            videos.insert(b, c.video);
        RoomContext::setCurrentWhiteboardDocumentTypes(kinds);
        RoomContext::setCurrentWhiteboardDocuments(documents);
        RoomContext::setCurrentWhiteboardVideos(videos);
        // The desktop flag is written for every row, false included. When it is true it takes over
        // the icon and the label, while the page text still comes from the document's pager.
        RoomContext::setCurrentWhiteboardHasDesktopSharing({{b, c.desktop}});
        RoomContext::BoardPagerMap pages;
        if (c.pages)
            pages.insert(b, c.pages);
        RoomContext::setCurrentWhiteboardDocumentPages(pages);

        // The room state has to be complete before this call, since the tile is checked right
        // after it with no further step.
        overlay->changeWhiteboardDescription(b, c.isVideo);
        const WhiteboardDescriptionComponent *t = tile("_whiteboard_two");
        EXPECT_EQ(t->whiteboardId(), b) << c.what;
        EXPECT_EQ(t->descriptionIcon(), c.icon) << c.what;
        EXPECT_EQ(t->whiteboardLabel(), c.label) << c.what;
        EXPECT_EQ(t->pagerText(), c.pagerText) << c.what;
        // A pager of 1 of 1 counts as having no pages, just like a missing one; from two pages on,
        // the text and the flag appear together.
        EXPECT_EQ(t->hasPages(), !c.pagerText.isEmpty()) << c.what;
    }
    EXPECT_TRUE(tile("_whiteboard")->whiteboardId().isEmpty()) << "other tiles untouched";
}

TEST_F(SelectionTest, ATapAsksForTheBoardEvenTheCurrentOneOnceDescribed)
{
    int reachedTile = 0;
    // This listener is on the tile itself and counts the events that get as far as it; the count
    // must still be 0 after all the taps.
    tile("_whiteboard_four")
        ->addEventListener(ChangeWhiteboardEvent::EVENT_CHANGEWHITEBOARDEVENT,
                           [&](vz::Event &) { ++reachedTile; });
    tile("_whiteboard_four")->quadrantTapped();
    EXPECT_TRUE(chosen.isEmpty()) << "a tile never described raises nothing";

    for (const QString &id : RoomContext::WhiteboardIds())
        overlay->changeWhiteboardDescription(id);
    // Makes the first board current, so the tap on it shows that asking for the board already in
    // view is passed on too.
    RoomContext::setCurrentWhiteboardId(QStringLiteral("_whiteboard"));
    tile("_whiteboard")->quadrantTapped();
    tile("_whiteboard_four")->quadrantTapped();
    // Two entries for three taps: the one made before the tile was described added nothing.
    EXPECT_EQ(chosen, QStringList({"_whiteboard", "_whiteboard_four"}));
    EXPECT_EQ(reachedTile, 0) << "the overlay stops the tile's event and raises its own";
}

TEST_F(SelectionTest, FollowsItsFlagAndMarksTheCurrentBoard)
{
    for (const QString &id : RoomContext::WhiteboardIds())
        overlay->changeWhiteboardDescription(id);
    RoomContext::setCurrentWhiteboardId(QStringLiteral("_whiteboard_three"));
    // Naming the current board does not open the overlay; the visibility flag alone is changed
    // before the next check.
    EXPECT_FALSE(overlay->isVisible());
    RoomContext::setWhiteboardSelectionVisible(true);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(tile("_whiteboard_three")->isCurrent());
    EXPECT_FALSE(tile("_whiteboard")->isCurrent());
    RoomContext::setWhiteboardSelectionVisible(false);
    EXPECT_FALSE(overlay->isVisible());
}

} // namespace
