// The document library's rows and overlay: the kind icons, a row following the list's
// selection (actions faded in, the other rows dimmed), the row actions relayed by the overlay
// with the selection cleared, delete offered to teachers and administrators only, the back bar,
// the refresh icon's turns, and the deletion cases a room meets when several participants act
// at once. Bare views in virtual time; the room cases on the fake connection.
#include "boardparts.h"
#include "gateway/entities/documentdto.h"
#include "gateway/entities/userdto.h"
#include "gateway/gateways/documentsgateway.h"
#include "gateway/gateways/zymgateway.h"
#include "platform/i18n/texts.h"
#include "platform/time/virtualtime.h"
#include "room/components/backtopbarcomponent.h"
#include "room/components/overlaybasecomponent.h"
#include "room/components/popupcomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "room/events/gobackmenuevent.h"
#include "room/ui/mainmenuwindow.h"
#include "support/fakemaingateway.h"
#include "whiteboard/documentlibraryevents.h"
#include "whiteboard/documentlistitemrenderer.h"
#include "whiteboard/documentlistwindow.h"
#include "whiteboard/documentscontroller.h"
#include "whiteboard/whiteboardcontroller.h"
#include "whiteboard/whiteboardwindow.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using namespace vz;
using namespace vz::test;

// Each call installs a new UserDTO in the room context instead of changing the present one. The
// board-writing permission stays true throughout, so tests built on this helper differ in the two
// roles alone.
void user(bool teacher, bool admin = false)
{
    RoomContext::setCurrentUser(std::make_shared<UserDTO>(QJsonObject{
        {QStringLiteral("clientId"), QStringLiteral("me")},
        {QStringLiteral("isAllowedToWriteInWhiteboard"), true},
        {QStringLiteral("isTeacher"), teacher},
        {QStringLiteral("isAdmin"), admin},
    }));
}

// The key doubles as the title, so one string identifies a row. The url stays empty unless a test
// passes one.
QVariantMap record(const QString &key, const QString &type, const QString &url = {})
{
    return {{QStringLiteral("title"), key}, {QStringLiteral("description"), QString()},
            {QStringLiteral("url"), url},   {QStringLiteral("key"), key},
            {QStringLiteral("type"), type}, {QStringLiteral("numberOfPages"), 1.0}};
}

// What reached the overlay's outside: each library event heard after the overlay's own
// listeners, with its payload and whether the overlay raised it.
struct Heard {
    QString type;
    QString key;
    // Filled from a video load event; the other recorded events leave it empty.
    QString url;
    // Tells the overlay's own copy from an original that a row or the bar raised and that bubbled
    // up: both would reach the same listener, but the target differs.
    bool fromOverlay = false;
};

// Fixture for the views without a room around them. The overlay gets a back bar and a refresh icon
// as bare parts, and a recorder on the overlay notes in `heard` whatever its own listeners let
// through. Tests clear `heard` themselves when they raise events in a loop.
class LibraryViewsTest : public ::testing::Test {
protected:
    // The static state of the context and of the overlays is reset before any view exists, so
    // nothing carries over from an earlier test. The bar and the icon are in place before
    // completeBare, and the recorder is attached after it, which puts the recorder behind the
    // overlay's own listeners.
    void SetUp() override
    {
        RoomContext::resetForTesting();
        OverlayBaseComponent::forgetAllSources();
        user(true);
        overlay = new DocumentListWindow;
        bar = boardPart<BackTopbarComponent>(overlay, QStringLiteral("goBackMenu"));
        refreshIcon = boardPart<QQuickItem>(overlay, QStringLiteral("refreshButton"));
        overlay->completeBare();
        for (const QString &type :
             {LoadDocumentToWhiteboardEvent::EVENT_LOADDOCUMENTTOWHITEBOARD,
              LoadVideoToWhiteboardEvent::EVENT_LOADVIDEOTOWHITEBOARD,
              DeleteDocumentEvent::EVENT_DELETEDOCUMENT, GoBackMenuEvent::EVENT_GOBACKMENU}) {
            overlay->addEventListener(type, [this](Event &e) {
                // The cast converts the overlay to its EventDispatcher base, so the comparison is
                // between pointers to the same base object.
                Heard h{e.type(), {}, {}, e.target() == static_cast<EventDispatcher *>(overlay)};
                // The casts pick the payload by the event's actual class. An event that matches
                // none of them is still recorded, with an empty key and url.
                if (auto *d = dynamic_cast<LoadDocumentToWhiteboardEvent *>(&e))
                    h.key = d->DocumentKey();
                if (auto *v = dynamic_cast<LoadVideoToWhiteboardEvent *>(&e)) {
                    h.key = v->VideoKey();
                    h.url = v->VideoURL();
                }
                if (auto *d = dynamic_cast<DeleteDocumentEvent *>(&e))
                    h.key = d->DocumentKey();
                heard.append(h);
            });
        }
    }
    void TearDown() override
    {
        // The view goes first, while the context it was built on is still filled; then posted work
        // is delivered, and the context is reset last.
        delete overlay;
        VirtualTime::flushPosted();
        RoomContext::resetForTesting();
    }

    // A row inside the overlay with the three faded parts, given `r`, at `index`.
    DocumentListItemRenderer *row(const QVariantMap &r, int index = 0)
    {
        // A row made here is not one of the list's own rows, so the list's selection does not
        // reach it: tests pass it on with setListSelectedIndex. The parts, the record and the
        // index are all set before completeBare, so the row completes with its data in place.
        auto *item = new DocumentListItemRenderer(overlay);
        for (const char *name : {"iconDisplay", "descriptionDisplay", "rowActions"})
            boardPart<QQuickItem>(item, QLatin1String(name));
        item->setRecord(r);
        item->setRowIndex(index);
        item->completeBare();
        return item;
    }
    static qreal opacityOf(DocumentListItemRenderer *r, const char *part)
    {
        // The part is used without a null check, so `part` has to be one of the names that row()
        // creates.
        return r->partItem(QLatin1String(part))->opacity();
    }
    // The 20 ms beyond the fade's length let its last step run, so tests can compare the final
    // opacities exactly.
    void fadesEnd() { vt.advance(DocumentListItemRenderer::FadeDurationMs + 20); }

    // Fades and icon turns progress when a test advances this clock, which makes half-way states
    // repeatable.
    VirtualTime vt{1};
    // Deleted in TearDown. The bar and the refresh icon below are parts inside it and are not
    // deleted separately.
    DocumentListWindow *overlay = nullptr;
    BackTopbarComponent *bar = nullptr;
    QQuickItem *refreshIcon = nullptr;
    QList<Heard> heard;
};

TEST_F(LibraryViewsTest, EachKindHasItsIconAndAnythingElseTheUnknownOne)
{
    // The last rows pin the match as exact: an empty type, a different case and a type wrapped in
    // markup all fall back to the unknown icon instead of being normalised.
    const struct {
        const char *type;
        const char *icon;
    } rows[] = {
        {"image", "imageIcon"},
        {"pdf", "pdfIcon"},
        {"zip", "zipIcon"},
        {"video", "videoIcon"},
        {"document", "documentIcon"},
        {"presentation", "presentationIcon"},
        {"spreadsheet", "spreadsheetIcon"},
        {"text", "textIcon"},
        {"audio", "audioIcon"},
        {"unknown", "unknownIcon"},
        {"", "unknownIcon"},
        {"PDF", "unknownIcon"},
        {"<b>pdf</b>", "unknownIcon"},
    };
    // One row is reused for the whole table, so the icon has to follow a changed record and not
    // just the one the row was completed with.
    DocumentListItemRenderer *r = row(record(QStringLiteral("a"), QStringLiteral("pdf")));
    for (const auto &c : rows) {
        r->setRecord(record(QStringLiteral("a"), QLatin1String(c.type)));
        EXPECT_EQ(r->icon(), QLatin1String(c.icon)) << c.type;
    }
}

// The row sits at index 1, so the list's selected index gives three situations: 1 selects it, 0 or
// 2 selects another row and dims it, and -1 means no selection and full brightness.
TEST_F(LibraryViewsTest, ARowFollowsTheListsSelection)
{
    DocumentListItemRenderer *r = row(record(QStringLiteral("a.pdf"), QStringLiteral("pdf")), 1);
    EXPECT_EQ(r->skinState(), "normal");
    EXPECT_FALSE(r->ShowOtions());
    EXPECT_EQ(opacityOf(r, "rowActions"), 0);

    // Selected: the actions fade in.
    r->setListSelectedIndex(1);
    EXPECT_EQ(r->skinState(), "selected");
    EXPECT_TRUE(r->ShowOtions());
    vt.advance(DocumentListItemRenderer::FadeDurationMs / 2);
    EXPECT_GT(opacityOf(r, "rowActions"), 0);
    EXPECT_LT(opacityOf(r, "rowActions"), 1) << "a fade, not a jump";
    fadesEnd();
    EXPECT_EQ(opacityOf(r, "rowActions"), 1);
    EXPECT_EQ(opacityOf(r, "descriptionDisplay"), 1);

    // Another row selected: the actions go, the description and icon dim.
    r->setListSelectedIndex(0);
    EXPECT_EQ(r->skinState(), "normal");
    EXPECT_FALSE(r->ShowOtions());
    fadesEnd();
    EXPECT_EQ(opacityOf(r, "rowActions"), 0);
    EXPECT_DOUBLE_EQ(opacityOf(r, "descriptionDisplay"), DocumentListItemRenderer::DimmedOpacity);
    EXPECT_DOUBLE_EQ(opacityOf(r, "iconDisplay"), DocumentListItemRenderer::DimmedOpacity);
    // The selection moves from 0 to 2 and the row at 1 is unselected both times. The dimming
    // therefore depends on another row being selected, not on this row having just lost the
    // selection.
    r->setListSelectedIndex(2);
    fadesEnd();
    EXPECT_DOUBLE_EQ(opacityOf(r, "iconDisplay"), DocumentListItemRenderer::DimmedOpacity)
        << "still dimmed under a third selection";

    // Nothing selected: everything bright again, no actions.
    r->setListSelectedIndex(-1);
    fadesEnd();
    EXPECT_EQ(opacityOf(r, "descriptionDisplay"), 1);
    EXPECT_EQ(opacityOf(r, "iconDisplay"), 1);
    EXPECT_EQ(opacityOf(r, "rowActions"), 0);

    // A selection undone half-way through its fade ends bright, not dimmed.
    r->setListSelectedIndex(0);
    // The row is a third of the way into dimming when it becomes the selected one. The new fade
    // has to replace the running one; if the old one went on to its end, the icon would finish at
    // DimmedOpacity.
    vt.advance(DocumentListItemRenderer::FadeDurationMs / 3);
    r->setListSelectedIndex(1);
    fadesEnd();
    EXPECT_EQ(opacityOf(r, "iconDisplay"), 1);
    EXPECT_EQ(opacityOf(r, "rowActions"), 1);
}

TEST_F(LibraryViewsTest, RowActionsAreRelayedByTheOverlayWithTheSelectionCleared)
{
    // The record's type decides the event: video and audio travel as a video load with their url,
    // the other types as a document load. An unknown type is still sent as a document.
    const struct {
        const char *type;
        const char *event;
        const char *url;
    } rows[] = {
        {"pdf", "loadDocumentToWhiteboard", ""},
        {"zip", "loadDocumentToWhiteboard", ""},
        {"text", "loadDocumentToWhiteboard", ""},
        {"spreadsheet", "loadDocumentToWhiteboard", ""},
        {"unknown", "loadDocumentToWhiteboard", ""},
        {"video", "loadVideoToWhiteboard", "http://h/v.mp4"},
        {"audio", "loadVideoToWhiteboard", "http://h/a.mp3"},
    };
    // These two entries exist so that tapRow(0) has a list row to select. The row under test
    // carries its own record.
    RoomContext::setCurrentDocumentList(
        {std::make_shared<DocumentDTO>(QJsonObject{{QStringLiteral("key"), "a.pdf"}}),
         std::make_shared<DocumentDTO>(QJsonObject{{QStringLiteral("key"), "b.pdf"}})});
    overlay->updateDocumentsList();
    for (const auto &c : rows) {
        heard.clear();
        // For type "pdf" the key is "k.pdf", which differs from the list's "a.pdf" and "b.pdf".
        // The key heard later thus has to come from the row's record, not from the list entry that
        // is selected.
        const QString key = QStringLiteral("k.") + QLatin1String(c.type);
        DocumentListItemRenderer *r = row(record(key, QLatin1String(c.type), QLatin1String(c.url)));
        r->showInWhiteboardTapped();
        EXPECT_TRUE(heard.isEmpty()) << c.type << ": the actions act only while they show";
        overlay->tapRow(0);
        // Hands the overlay's selection, 0 after the tap, to the separate row, whose index is also
        // 0, so its actions show.
        r->setListSelectedIndex(overlay->selectedIndex());
        r->showInWhiteboardTapped();
        // A second entry would mean that the row's original event got past the overlay along with
        // the copy. The assertion also guards the heard[0] reads below.
        ASSERT_EQ(heard.size(), 1) << c.type << ": the row's own event is stopped";
        EXPECT_EQ(heard[0].type, QLatin1String(c.event)) << c.type;
        EXPECT_EQ(heard[0].key, key);
        EXPECT_EQ(heard[0].url, QLatin1String(c.url));
        EXPECT_TRUE(heard[0].fromOverlay) << "a fresh copy from the overlay";
        // The relay itself drops the selection, so the next pass has to tap again before its row
        // can act.
        EXPECT_EQ(overlay->selectedIndex(), -1);
        delete r;
    }
}

TEST_F(LibraryViewsTest, DeleteIsOfferedToTeachersAndAdministratorsOnly)
{
    // Either role is enough on its own; a user with neither gets no delete.
    const struct {
        bool teacher;
        bool admin;
        bool offered;
    } rows[] = {{true, false, true}, {false, true, true}, {false, false, false}};
    for (const auto &c : rows) {
        heard.clear();
        // The user is set before the row is made, so this loop covers the role a row starts with.
        // Changes under an existing row are tested after it.
        user(c.teacher, c.admin);
        DocumentListItemRenderer *r = row(record(QStringLiteral("a.pdf"), QStringLiteral("pdf")));
        r->setListSelectedIndex(0);
        EXPECT_EQ(r->canDelete(), c.offered) << c.teacher << c.admin;
        // Called even where delete is not offered, because the action has to check the role itself
        // and not rely on its button being hidden.
        r->deleteTapped();
        if (c.offered) {
            ASSERT_EQ(heard.size(), 1);
            EXPECT_EQ(heard[0].type, "deleteDocument");
            EXPECT_EQ(heard[0].key, "a.pdf");
            EXPECT_TRUE(heard[0].fromOverlay);
        } else {
            EXPECT_TRUE(heard.isEmpty()) << "a student's delete raises nothing";
        }
        delete r;
    }
    // The role can change while the row shows.
    user(false);
    DocumentListItemRenderer *r = row(record(QStringLiteral("a.pdf"), QStringLiteral("pdf")));
    r->setListSelectedIndex(0);
    EXPECT_FALSE(r->canDelete());
    user(true);
    EXPECT_TRUE(r->canDelete());
    // This changes the user object in place, without another setCurrentUser, so the row has to
    // notice a change inside the user as well as a replaced user.
    RoomContext::CurrentUser()->setIsTeacher(false);
    EXPECT_FALSE(r->canDelete()) << "the same user no longer a teacher";
    r->deleteTapped();
    // No clear is needed first: the loop's last case cleared `heard` and raised nothing, and the
    // steps since then have only changed roles.
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(LibraryViewsTest, TheBackBarIsStoppedAndRaisedAgainFromTheOverlay)
{
    RoomContext::setShowDocumentsList(true);
    EXPECT_TRUE(overlay->isVisible()) << "shows while the flag is set";
    RoomContext::setCurrentDocumentList(
        {std::make_shared<DocumentDTO>(QJsonObject{{QStringLiteral("key"), "a.pdf"}})});
    overlay->updateDocumentsList();
    overlay->tapRow(0);
    int atBar = 0;
    // Added after the overlay completed, so it stands behind the overlay's listener on the same
    // bar. The count stays 0 only if the event is stopped among the bar's own listeners, not
    // merely on its way up to the parents.
    bar->addEventListener(GoBackMenuEvent::EVENT_GOBACKMENU, [&atBar](Event &) { ++atBar; });
    bar->backTapped();
    EXPECT_EQ(atBar, 0) << "the overlay's listener on the bar came first and stopped it";
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].type, "goBackMenu");
    EXPECT_TRUE(heard[0].fromOverlay);
    EXPECT_EQ(overlay->selectedIndex(), -1);

    RoomContext::setShowDocumentsList(false);
    EXPECT_FALSE(overlay->isVisible());
    // The tap comes while the library is hidden, so the selection is made after the hiding that
    // would have cleared it. The show and hide that follow must leave none.
    overlay->tapRow(0);
    RoomContext::setShowDocumentsList(true);
    RoomContext::setShowDocumentsList(false);
    EXPECT_EQ(overlay->selectedIndex(), -1) << "a hidden library keeps no selection";
}

TEST_F(LibraryViewsTest, TheRefreshIconTurnsInWholeTurnsUntilTheRefreshEnds)
{
    EXPECT_FALSE(overlay->isTurning());
    overlay->refresh();
    EXPECT_TRUE(overlay->isTurning());
    // Two and a half turns make 900 degrees, which is 180 after two full circles. The tolerance of
    // 20 allows for the animation's step size.
    vt.advance(DocumentListWindow::RefreshTurnMs * 2 + DocumentListWindow::RefreshTurnMs / 2);
    EXPECT_TRUE(overlay->isTurning()) << "keeps turning past its first turn";
    EXPECT_NEAR(refreshIcon->rotation(), 180, 20);

    // A list rebuild clears the flag but the icon turns on.
    overlay->updateDocumentsList();
    // The refreshing flag and the turning are separate states: rebuilding the list ends the first,
    // while the second waits for refreshCompleted or the bounded wait.
    EXPECT_FALSE(overlay->isRefreshing());
    vt.advance(DocumentListWindow::RefreshTurnMs);
    EXPECT_TRUE(overlay->isTurning());

    // The answer: the turn under way ends at its end position, and no other starts.
    vt.advance(DocumentListWindow::RefreshTurnMs / 4);
    // By now 3.75 turns have passed, so a quarter turn is left. The icon must still be turning
    // right after the answer, and the full turn of time advanced next is more than enough to
    // finish.
    overlay->refreshCompleted();
    EXPECT_TRUE(overlay->isTurning());
    vt.advance(DocumentListWindow::RefreshTurnMs);
    EXPECT_FALSE(overlay->isTurning());
    EXPECT_EQ(refreshIcon->rotation(), 0);
    // Three more turns' worth of time would reveal a turn that was started again after the stop.
    vt.advance(DocumentListWindow::RefreshTurnMs * 3);
    EXPECT_EQ(refreshIcon->rotation(), 0);

    // Unanswered, the bounded wait stops it as well.
    overlay->refresh();
    // The wait can run out in the middle of a turn, which is still finished, hence the extra turn
    // of time on top of it.
    vt.advance(DocumentListWindow::RefreshWaitMs + DocumentListWindow::RefreshTurnMs);
    EXPECT_FALSE(overlay->isRefreshing());
    EXPECT_FALSE(overlay->isTurning());
}

// The deletion cases of a room: the bare room view with the library overlay (and its back bar)
// on the fake connection.
class LibraryRoomTest : public ::testing::Test {
protected:
    // The connection is opened before the room is built on it. The board window and the library
    // are completed before the room, so they are already in place under their object names when
    // the room completes. The user and the documents come last, when the views are there to
    // receive them.
    void SetUp() override
    {
        RoomContext::resetForTesting();
        OverlayBaseComponent::forgetAllSources();
        openMainGateway(connections);
        room = std::make_unique<RoomComponent>();
        room->setSize(QSizeF(1024, 768));
        auto *menu = boardPart<MainMenuWindow>(room.get(), QStringLiteral("mainMenuWindow"));
        boardPart<QQuickItem>(menu, QStringLiteral("titleRow"))->setHeight(60);
        boardPart<QQuickItem>(menu, QStringLiteral("notifications"))->setSize(QSizeF(400, 40));
        QQuickItem *container =
            boardPart<QQuickItem>(room.get(), QStringLiteral("windowsContainer"));
        auto *window = new WhiteboardWindow(container);
        window->setObjectName(QStringLiteral("whiteboardWindow"));
        addBoardParts(window);
        window->completeBare();
        list = new DocumentListWindow(room.get());
        list->setObjectName(QStringLiteral("documentsListWindow"));
        bar = boardPart<BackTopbarComponent>(list, QStringLiteral("goBackMenu"));
        list->completeBare();
        room->completeBare();
        user(true);
        // The list arrives as a gateway notification instead of being written to the context, so
        // the rows are built along the path a server message takes.
        DocumentsGateway::Instance().notifyDocumentsList(QJsonArray{
            QJsonObject{{QStringLiteral("key"), QStringLiteral("a.pdf")}},
            QJsonObject{{QStringLiteral("key"), QStringLiteral("clip.mp4")},
                        {QStringLiteral("url"), QStringLiteral("http://h/clip.mp4")}},
        });
        // The result is dropped on purpose: this moves `seen` past the calls made during set-up,
        // so each test sees its own calls alone.
        calls();
    }
    void TearDown() override
    {
        // The room is destroyed while the gateway is still open, and the library and board window
        // inside it go with it. Closing the connection, flushing and resetting the context follow.
        room.reset();
        ZymGateway::Instance().close();
        VirtualTime::flushPosted();
        RoomContext::resetForTesting();
    }

    // Gives -1 when the library has no row for the key, which is how the tests check that a
    // document is gone.
    int rowOf(const QString &key) const { return libraryRow(*list, key); }
    // A pop-up that exists but is closed counts as none, so a non-null result means one is open
    // now.
    PopUpComponent *popup() const
    {
        PopUpComponent *p = room->uiController()->notificationsPopup();
        return p && p->IsOpen() ? p : nullptr;
    }
    void settle()
    {
        // Time is advanced before the flush, so work that timers post during those two seconds is
        // delivered too.
        vt.advance(2000);
        VirtualTime::flushPosted();
    }
    // The delete action of a row, as its renderer raises it.
    void deleteFromRow(const QString &key)
    {
        libraryRowAction(*list, key, true);
        settle();
    }
    // Returns the document calls made since the previous use and consumes them: `seen` moves past
    // every recorded call, including those of other kinds that are left out. If `seen` is 3 and
    // five calls are recorded, entries 3 and 4 are examined and `seen` becomes 5, so a second use
    // straight away returns an empty list.
    QStringList calls()
    {
        QStringList out;
        const auto &all = connections.lastRecord().calls;
        for (; seen < all.size(); ++seen)
            if (all[seen].method.startsWith(QLatin1String("document.")))
                out << all[seen].method;
        return out;
    }
    // Read from the text table, so tests can tell the delete confirmation from another pop-up
    // without repeating its wording.
    QString deleteText() const
    {
        return Texts::Instance()->textOr(textKey("message.confirm.deleteDocument.text"), {});
    }

    // The clock and the connection factory are declared before the room. Members are destroyed in
    // reverse order, so both outlive it.
    VirtualTime vt{1};
    test::FakeConnectionFactory connections;
    std::unique_ptr<RoomComponent> room;
    DocumentListWindow *list = nullptr;
    BackTopbarComponent *bar = nullptr;
    // Index of the first recorded call that calls() has not examined yet.
    size_t seen = 0;
};

TEST_F(LibraryRoomTest, ARowsDeleteReachesTheControllerThroughTheOverlay)
{
    deleteFromRow(QStringLiteral("a.pdf"));
    ASSERT_TRUE(popup());
    EXPECT_EQ(popup()->MessageText(), deleteText());
    // The controller keeps the key while the question is open; OK then acts on it.
    EXPECT_EQ(room->documentsController()->documentKeyToDelete(), "a.pdf");
    popup()->okTapped();
    // Covers everything since SetUp, so the single entry also shows that opening the confirmation
    // sent no other document call.
    EXPECT_EQ(calls(), QStringList{"document.deleteDocument"});
}

TEST_F(LibraryRoomTest, AVideoOnABoardOtherThanTheCurrentOneIsNotDeleted)
{
    // The clip is open on "_whiteboard_three" while the current board is "_whiteboard", so someone
    // may be watching it where this user does not see it.
    RoomContext::setCurrentWhiteboardDocuments(
        {{QStringLiteral("_whiteboard_three"), QStringLiteral("clip.mp4")}});
    // The case depends on this default. With "_whiteboard_three" as the current board, the test
    // would exercise a different rule.
    ASSERT_EQ(RoomContext::CurrentWhiteboardId(), "_whiteboard");
    deleteFromRow(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(popup());
    EXPECT_NE(popup()->MessageText(), deleteText()) << "the refusal, not the confirmation";
    // With no key stored, OK on the refusal merely closes it, and the empty call list below
    // confirms that.
    EXPECT_TRUE(room->documentsController()->documentKeyToDelete().isEmpty());
    popup()->okTapped();
    settle();
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(LibraryRoomTest, SomeoneElsesDeletionClosesTheOpenConfirmation)
{
    deleteFromRow(QStringLiteral("a.pdf"));
    ASSERT_TRUE(popup());
    // Stands for another participant deleting the same document while this user's question is
    // still unanswered.
    DocumentsGateway::Instance().notifyDocumentDeleted(QStringLiteral("a.pdf"));
    settle();
    EXPECT_FALSE(popup()) << "the unanswered confirmation closes";
    EXPECT_TRUE(room->documentsController()->documentKeyToDelete().isEmpty());
    EXPECT_EQ(rowOf("a.pdf"), -1);
    // Closing the confirmation from outside must not count as a yes: the document is already gone,
    // and no second delete is sent.
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(LibraryRoomTest, AfterCancelALaterDeletionClosesNoPopUp)
{
    deleteFromRow(QStringLiteral("a.pdf"));
    ASSERT_TRUE(popup());
    popup()->cancelTapped();
    settle();
    EXPECT_FALSE(popup());
    EXPECT_TRUE(room->documentsController()->documentKeyToDelete().isEmpty());
    // This notice is also read through popup(), as the confirmation was. A controller that still
    // remembered the cancelled key would take the later deletion of a.pdf as a reason to close it.
    room->uiController()->genericNotificationPopup(QStringLiteral("Other"),
                                                   QStringLiteral("Someone else's notice"),
                                                   QStringLiteral("OK"), [] {});
    settle();
    DocumentsGateway::Instance().notifyDocumentDeleted(QStringLiteral("a.pdf"));
    settle();
    ASSERT_TRUE(popup());
    // An open pop-up alone would not prove enough; the text shows that it is still the unrelated
    // notice.
    EXPECT_EQ(popup()->MessageText(), "Someone else's notice");
    EXPECT_EQ(rowOf("a.pdf"), -1);
    EXPECT_TRUE(calls().isEmpty()) << "Cancel sent nothing";
}

TEST_F(LibraryRoomTest, TheBackBarClosesTheLibrary)
{
    RoomContext::setShowDocumentsList(true);
    // Set along with the list flag because going back has to clear both, not just hide the
    // library.
    RoomContext::setShowStrokesEditor(true);
    EXPECT_TRUE(list->isVisible());
    list->tapRow(0);
    // The bar's event is raised again by the overlay, and the room answers that copy by clearing
    // the flags. The library then hides because its own flag is off.
    bar->backTapped();
    EXPECT_FALSE(RoomContext::ShowDocumentsList());
    EXPECT_FALSE(RoomContext::ShowStrokesEditor());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->selectedIndex(), -1);
}

} // namespace
