// The board manager: boards cleared, commands applied, the whiteboard status replayed, document
// pages placed and fitted, the server's notices, paging, board switches, clears and the stroke
// hand-over. A bare room view on the fake connection, in virtual time; page images are
// answered by the test.
#include "boardmanagerfixture.h"
#include "gateway/entities/documentdto.h"
#include "gateway/entities/userdto.h"
#include "gateway/fakenetconnection.h"
#include "gateway/gateways/connectionparameters.h"
#include "gateway/gateways/documentsgateway.h"
#include "gateway/gateways/whiteboardgateway.h"
#include "gateway/gateways/zymgateway.h"
#include "platform/time/virtualtime.h"
#include "room/components/popupcomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/pagerdto.h"
#include "room/context/roomcontext.h"
#include "room/controllers/swipegestureevent.h"
#include "room/controllers/uicontroller.h"
#include "room/ui/mainmenuwindow.h"
#include "whiteboard/documentlistwindow.h"
#include "whiteboard/documentpagercomponent.h"
#include "whiteboard/documentscontroller.h"
#include "whiteboard/pageimageitem.h"
#include "whiteboard/pinchrecognizer.h"
#include "whiteboard/strokelayeritem.h"
#include "whiteboard/strokes/stroke.h"
#include "whiteboard/strokeseditortopbar.h"
#include "whiteboard/whiteboardcontroller.h"
#include "whiteboard/whiteboardwindow.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace vz;
using namespace vz::test;

// The document list comes first, so the status can resolve its key at once. What is checked is the
// gap between data and display: the strokes are on the board right after the status, but their
// layer appears with the page image.
TEST_F(BoardManagerTest, TheStatusReplaysStrokesHiddenUntilThePageHasLoaded)
{
    documents();
    QJsonArray commands;
    // Counter and name differ for each stroke (s0 to s4), so none can be taken for a repeat of
    // another.
    for (int i = 0; i < 5; ++i)
        commands.append(
            envelope(QStringLiteral("draw"), paintParameters(i, QStringLiteral("s%1").arg(i))));
    status(One, QJsonArray{QJsonObject{
                    {QStringLiteral("id"), Two},
                    {QStringLiteral("currentDocument"),
                     QJsonObject{{QStringLiteral("key"), "doc.pdf"}, {QStringLiteral("page"), 3}}},
                    {QStringLiteral("commands"), commands}}});
    // These two get neither a document nor strokes from the status, so their empty message stays.
    for (const QString &id : {One, Three})
        EXPECT_TRUE(messageShown(id)) << id.toStdString();
    EXPECT_FALSE(messageShown(Two));
    EXPECT_EQ(page(Two), 3);
    EXPECT_EQ(boards->board(Two).strokes.size(), 5);
    ASSERT_TRUE(layer(Two));
    EXPECT_FALSE(layer(Two)->isVisible()) << "hidden while the page loads";
    // The loading flags go by board position, so index 1 is board two.
    EXPECT_TRUE(RoomContext::CurrentWhiteboardLoadingDocument().at(1));
    ASSERT_EQ(fetched.size(), 1);
    // The encoded values are "k&1" and "t 2". A bare & would end the parameter s early and start a
    // new one.
    EXPECT_EQ(fetched.first().toStdString(), "http://h/p3.png?s=k%261&t=t%202")
        << "placeholders encoded";

    // The fit goes by width: 400 / 800 is 0.5. The board's height of 300 would give 300 / 1000 =
    // 0.3, which is not used, so a tall page runs past the lower edge.
    answer({800, 1000});
    EXPECT_TRUE(layer(Two)->isVisible());
    EXPECT_DOUBLE_EQ(boards->board(Two).scale, 0.5) << "400 px board over an 800 px page";
    EXPECT_DOUBLE_EQ(layer(Two)->contentScale(), 0.5);
    EXPECT_FALSE(RoomContext::CurrentWhiteboardLoadingDocument().at(1));
    // Loading a page on board two does not make it the current board.
    EXPECT_EQ(RoomContext::CurrentWhiteboardId(), One);
    EXPECT_EQ(pager->property("currentPage").toInt(), 0) << "the pager follows board one";
}

// The status and the document list can arrive in either order. Both passes share the checks at the
// end of the loop, so the two orders must end in the same board state.
TEST_F(BoardManagerTest, StatusBeforeListAndListBeforeStatusGiveTheSameBoards)
{
    const QJsonArray content{QJsonObject{
        {QStringLiteral("id"), Two},
        {QStringLiteral("currentDocument"),
         QJsonObject{{QStringLiteral("key"), "doc.pdf"}, {QStringLiteral("page"), 2}}},
        {QStringLiteral("commands"),
         QJsonArray{envelope(QStringLiteral("draw"), paintParameters(0, QStringLiteral("a")))}}}};
    for (const bool listFirst : {true, false}) {
        SCOPED_TRACE(listFirst);
        // The second pass must not find the first pass's document list, and the fetch count below
        // is per pass.
        RoomContext::setCurrentDocumentList({});
        fetched.clear();
        pending.clear();
        if (listFirst)
            documents();
        status(One, content);
        // Without a list the key cannot be resolved yet. It is kept as pending, with the empty
        // message already off, until the list brings the document.
        if (!listFirst) {
            EXPECT_EQ(boards->pendingDocument(Two), "doc.pdf");
            EXPECT_FALSE(messageShown(Two));
            documents();
        }
        EXPECT_EQ(RoomContext::CurrentWhiteboardDocuments().value(Two), "doc.pdf");
        EXPECT_EQ(page(Two), 2);
        // The count is 1 in the second pass too, so a stroke from the first pass must not be
        // carried over.
        EXPECT_EQ(boards->board(Two).strokes.size(), 1);
        // One fetch in either order: the late list must start the load, and an early one must not
        // start it twice.
        ASSERT_EQ(fetched.size(), 1);
        answer();
        ASSERT_TRUE(layer(Two));
        EXPECT_TRUE(layer(Two)->isVisible());
        EXPECT_TRUE(boards->pendingDocument(Two).isEmpty());
    }
}

// Replay follows the order of the stored commands: draw a, clear, draw b leaves b alone. Ignoring
// the clear would leave two strokes, and running it last would leave none. The entry for an
// unknown board must be skipped without its stroke landing on another board.
TEST_F(BoardManagerTest, AStoredClearEmptiesItsBoardAtItsPlaceAndLeavesTheOthers)
{
    status(
        One,
        QJsonArray{
            QJsonObject{{QStringLiteral("id"), One},
                        {QStringLiteral("commands"),
                         QJsonArray{envelope("draw", paintParameters(0, QStringLiteral("one")))}}},
            QJsonObject{{QStringLiteral("id"), Two},
                        {QStringLiteral("commands"),
                         QJsonArray{envelope("draw", paintParameters(1, QStringLiteral("a"))),
                                    envelope("clear"),
                                    envelope("draw", paintParameters(2, QStringLiteral("b")))}}},
            QJsonObject{{QStringLiteral("id"), QStringLiteral("_nowhere")},
                        {QStringLiteral("commands"),
                         QJsonArray{envelope("draw", paintParameters(3, QStringLiteral("x")))}}},
        });
    // An assertion that ends the test, because first() below needs a non-empty list.
    ASSERT_EQ(boards->board(Two).strokes.size(), 1);
    // The stroke's name is the last entry of its parameters.
    EXPECT_EQ(boards->board(Two).strokes.first()->Parameters().last().toString(), "b");
    EXPECT_EQ(boards->board(One).strokes.size(), 1) << "the current board is not touched";
    EXPECT_FALSE(messageShown(One)) << "strokes on an empty board hide its message";
    EXPECT_DOUBLE_EQ(boards->board(One).scale, 1);
}

// Walks one board through the server's notices in sequence; each block starts from the state the
// one before it left, so the blocks cannot be reordered freely.
TEST_F(BoardManagerTest, ServerNoticesChangeTheCurrentBoard)
{
    documents();
    // A page change on a board with strokes only changes nothing.
    WhiteboardGateway::Instance().sendVarsToWhiteboard(envelope("draw", paintParameters(0, "s")));
    // There is no document to page through, so the notice must neither fetch an image nor touch
    // the stroke.
    WhiteboardGateway::Instance().notifyDocumentPageChanged(2);
    EXPECT_EQ(boards->board(One).strokes.size(), 1);
    EXPECT_TRUE(fetched.isEmpty());

    // Board three is named while board one is current, which shows where the document really goes.
    WhiteboardGateway::Instance().notifyNewDocumentInWhiteboard(QStringLiteral("doc.pdf"), Three);
    EXPECT_EQ(RoomContext::CurrentWhiteboardDocuments().value(One), "doc.pdf")
        << "the notice's board id is not used";
    EXPECT_TRUE(boards->board(One).strokes.isEmpty()) << "a load clears the strokes";
    EXPECT_EQ(page(One), 1);
    WhiteboardGateway::Instance().notifyDocumentPageChanged(3);
    EXPECT_EQ(page(One), 3);
    // One fetch for page 1 from the load and one for page 3 from the page change. Neither is
    // answered, so the page number does not wait for the image.
    EXPECT_EQ(fetched.size(), 2);

    // A key the library lacks empties the board, without message or badge.
    window->setIsOnFocus(false);
    // The unviewed flag and the badge are cleared first, so a badge seen below can come only from
    // the notices that follow.
    boards->setUnviewedDocuments(false);
    menu->hideNewDocumentAnimation();
    settle();
    WhiteboardGateway::Instance().notifyNewDocumentInWhiteboard(QStringLiteral("nope"), One);
    EXPECT_TRUE(RoomContext::CurrentWhiteboardDocuments().value(One).isEmpty());
    EXPECT_FALSE(messageShown(One));
    EXPECT_FALSE(menu->existsDocumentNotification());
    // ... and loads when a new-document notice brings it.
    DocumentsGateway::Instance().notifyNewDocument(
        QJsonObject{{QStringLiteral("key"), "nope"},
                    {QStringLiteral("numberOfPages"), 1},
                    {QStringLiteral("url"), "http://h/nope.png"}});
    // The unknown key was remembered, so the arrival of the document is enough to place it; no
    // second whiteboard notice is sent.
    EXPECT_EQ(RoomContext::CurrentWhiteboardDocuments().value(One), "nope");
    EXPECT_TRUE(menu->existsDocumentNotification()) << "placed out of focus: the badge";
    // Bringing the window into focus counts as seeing the document, which takes the badge away.
    window->setIsOnFocus(true);
    settle();
    EXPECT_FALSE(menu->existsDocumentNotification());
}

// Covers two ways a page can fail: the answer is not an image, or the address is refused before a
// request is made. In both the loading flag must end false, or the board would stay in its loading
// state.
TEST_F(BoardManagerTest, AFailedPageEndsTheLoadingAndShowsTheEmptyMessage)
{
    documents();
    boards->loadDocument(QStringLiteral("pic.png"));
    ASSERT_EQ(pending.size(), 1);
    EXPECT_TRUE(RoomContext::CurrentWhiteboardLoadingDocument().at(0));
    // These bytes do not decode as an image, so the load ends as a failure although an answer
    // came.
    pending.takeFirst()->finishLoading(QByteArray("not an image"));
    EXPECT_FALSE(RoomContext::CurrentWhiteboardLoadingDocument().at(0));
    EXPECT_TRUE(messageShown(One));

    // Only http and https are fetched.
    DocumentsGateway::Instance().notifyNewDocument(
        QJsonObject{{QStringLiteral("key"), "local"},
                    {QStringLiteral("numberOfPages"), 1},
                    {QStringLiteral("url"), "file:///etc/passwd"}});
    // The request for pic.png is already recorded; without this the check below would see it.
    fetched.clear();
    boards->loadDocument(QStringLiteral("local"));
    EXPECT_TRUE(fetched.isEmpty());
    EXPECT_FALSE(RoomContext::CurrentWhiteboardLoadingDocument().at(0));
}

// Board one is current and shows page 2, and the pager follows it. Clearing board three must reset
// three's own state and leave the pager at 2.
TEST_F(BoardManagerTest, ClearingOneBoardLeavesTheCurrentBoardsPager)
{
    documents();
    boards->loadDocument(QStringLiteral("doc.pdf"), 2);
    boards->loadDocument(QStringLiteral("pic.png"), 1, Three);
    boards->clearWhiteboard(Three, true);
    EXPECT_EQ(pager->property("currentPage").toInt(), 2);
    EXPECT_TRUE(messageShown(Three));
    EXPECT_TRUE(RoomContext::CurrentWhiteboardDocuments().value(Three).isEmpty());

    // Board three was emptied above, so it gets a document again to give the next clear something
    // to remove.
    boards->loadDocument(QStringLiteral("pic.png"), 1, Three);
    boards->clearAllWhiteboardsExcept(One);
    EXPECT_EQ(RoomContext::CurrentWhiteboardDocuments().value(One), "doc.pdf");
    EXPECT_TRUE(RoomContext::CurrentWhiteboardDocuments().value(Three).isEmpty());
    EXPECT_TRUE(boards->isDocumentOnWhiteboards(QStringLiteral("doc.pdf")));
    EXPECT_FALSE(boards->isDocumentOnWhiteboards(QStringLiteral("pic.png")));
    boards->clearAllWhiteboards();
    EXPECT_FALSE(boards->isDocumentOnWhiteboards(QStringLiteral("doc.pdf")));
}

// Each row asks for one page change. An accepted one sends a call and moves the page; a refused
// one does neither.
TEST_F(BoardManagerTest, PageChangesAreCheckedBeforeTheyGoOut)
{
    documents();
    boards->loadDocument(QStringLiteral("doc.pdf"));
    // calls() hands over the recorded calls and empties the record, so this drops what the set-up
    // sent.
    calls();
    struct Row {
        bool writer;
        QString board;
        int page;
        // The accepted row comes first and sets page 3, which the refused rows then have to leave
        // alone. The limit is the number of listed pages: page 4 is refused although the stored
        // page count of this document is 5.
        bool accepted;
    } rows[] = {
        {true, One, 3, true},   // the last listed page
        {true, One, 4, false},  // the page after it
        {true, Two, 2, false},  // not the current board
        {false, One, 2, false}, // no right to write
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.page);
        user(row.writer);
        boards->goToPage(row.page, row.board);
        const QStringList sent = calls();
        if (row.accepted) {
            EXPECT_EQ(sent,
                      QStringList{
                          QStringLiteral("document.updateCurrentDocumentPage(%1)").arg(row.page)});
            EXPECT_EQ(page(One), row.page);
        } else {
            EXPECT_TRUE(sent.isEmpty());
        }
    }
    // Checked after the loop, so it also covers the refused rows, whose own branch looks at the
    // calls alone.
    EXPECT_EQ(page(One), 3);
}

// Actions of the local user have two effects, a command to the server and the same change on this
// board. Both are checked, since the board does not wait for an echo.
TEST_F(BoardManagerTest, ClearsAndStrokesGoOutAndApplyHere)
{
    boards->clearWhiteboardByUser(One);
    QStringList sent = calls();
    ASSERT_EQ(sent.size(), 1) << "an empty board still sends clear";
    EXPECT_TRUE(sent.first().contains("\"clear\"")) << sent.first().toStdString();

    const auto stroke = Stroke::fromParameters(paintParameters(7, QStringLiteral("paint7")));
    // fromParameters can yield nothing for a list it does not accept, and the stroke is
    // dereferenced below.
    ASSERT_TRUE(stroke);
    EXPECT_FALSE(boards->holdsSwipes());
    boards->handOverStroke(*stroke);
    sent = calls();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().startsWith("whiteboard.sendVars")) << sent.first().toStdString();
    EXPECT_TRUE(sent.first().contains("\"draw\"")) << sent.first().toStdString();
    EXPECT_EQ(boards->board(One).strokes.size(), 1);
    EXPECT_TRUE(boards->holdsSwipes()) << "one stroke: the swipe stays on the board";

    // Removing the strokes has a command of its own, distinct from the "clear" sent above for the
    // whole board.
    boards->clearStrokesByUser();
    sent = calls();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().contains("\"clearStrokes\""));
    EXPECT_TRUE(boards->board(One).strokes.isEmpty());
}

// Compares the two ways to switch boards. A switch by the user is sent to the server and closes
// the selection; a switch announced by the server must not be sent back.
TEST_F(BoardManagerTest, BoardSwitchesRestoreTheBoardsPageState)
{
    documents();
    // The page is put on board two while board one is current, so the pager can learn of it only
    // through the switch.
    boards->loadDocument(QStringLiteral("doc.pdf"), 2, Two);
    calls();
    RoomContext::setWhiteboardSelectionVisible(true);
    boards->changeWhiteboard(Two);
    EXPECT_EQ(calls(), QStringList{"whiteboard.changeCurrentWhiteboard(\"_whiteboard_two\")"});
    EXPECT_EQ(RoomContext::CurrentWhiteboardId(), Two);
    EXPECT_FALSE(RoomContext::WhiteboardSelectionVisible());
    EXPECT_EQ(pager->property("currentPage").toInt(), 2);
    EXPECT_EQ(pager->property("totalPages").toInt(), 5) << "the stored count";

    RoomContext::setWhiteboardSelectionVisible(true);
    WhiteboardGateway::Instance().notifyNewWhiteboardSelected(One);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(RoomContext::CurrentWhiteboardId(), One);
    EXPECT_TRUE(RoomContext::WhiteboardSelectionVisible()) << "the server's switch leaves it";
    // Board one has no document, so the pager falls back to 0 rather than keeping board two's
    // page.
    EXPECT_EQ(pager->property("currentPage").toInt(), 0);
}

// Two scales are in play. The area's scale is the user's zoom, which a double tap sets back to 1;
// the board's scale fits the page, here 400 / 1600 = 0.25, and stays.
TEST_F(BoardManagerTest, ADoubleTapFitsThePageAgain)
{
    documents();
    boards->loadDocument(QStringLiteral("pic.png"));
    answer({1600, 1200});
    QQuickItem *area = content(One);
    area->setScale(2.5);
    area->setPosition({-40, -30});
    boards->doubleTap();
    EXPECT_DOUBLE_EQ(area->scale(), 1);
    EXPECT_EQ(area->position(), QPointF());
    EXPECT_DOUBLE_EQ(boards->board(One).scale, 0.25);

    // With the page gone the board's scale returns to 1, and the double tap must leave it there.
    boards->clearWhiteboard(One);
    boards->doubleTap(); // nothing to fit: no error
    EXPECT_DOUBLE_EQ(boards->board(One).scale, 1);
}

// The library: rows follow the notices, the refresh is bounded, deletions are confirmed or
// refused, and a deletion's end closes only the library's own confirmation.
class LibraryTest : public BoardManagerTest {
protected:
    int rowOf(const QString &key) const { return libraryRow(*list, key); }
    // Gives null for a pop-up that is closed as well as for one that does not exist, so a test can
    // use it as a plain check for an open pop-up.
    PopUpComponent *popup() const
    {
        PopUpComponent *p = room->uiController()->notificationsPopup();
        return p && p->IsOpen() ? p : nullptr;
    }
    DocumentsController *controller() const { return room->documentsController(); }
    // OK on the pop-up once it has come in.
    void ok()
    {
        settle();
        // A failure here returns from this helper alone; the test that called it carries on.
        ASSERT_TRUE(popup());
        popup()->okTapped();
        // Runs what the tap has posted, so its effects are visible to the caller's next line.
        VirtualTime::flushPosted();
    }
};

// Rows are added and removed by the notices. A changed list drops the selection, because an index
// kept across the change could point at another document.
TEST_F(LibraryTest, RowsFollowTheNoticesAndDropTheSelection)
{
    documents(QJsonArray());
    EXPECT_TRUE(list->rows().isEmpty());
    documents();
    ASSERT_EQ(list->rows().size(), 2);
    list->tapRow(1);
    EXPECT_EQ(list->selectedIndex(), 1);
    list->tapRow(1);
    EXPECT_EQ(list->selectedIndex(), -1) << "a tap on the selected row clears it";
    // Selects a row again, so that the notice below has a selection to drop.
    list->tapRow(0);
    DocumentsGateway::Instance().notifyNewDocument(QJsonObject{
        {QStringLiteral("key"), "<b>x</b>.zip"}, {QStringLiteral("title"), "<b>x</b>"}});
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_EQ(rowOf("<b>x</b>.zip"), 2) << "the new document is the last row";
    // A second entry for pic.png makes four rows; deleting the key removes two and leaves two.
    DocumentsGateway::Instance().notifyNewDocument(QJsonObject{{QStringLiteral("key"), "pic.png"}});
    DocumentsGateway::Instance().notifyDocumentDeleted(QStringLiteral("pic.png"));
    EXPECT_EQ(rowOf("pic.png"), -1) << "both entries of a twice-listed key go";
    EXPECT_EQ(list->rows().size(), 2);
}

// The refreshing flag blocks repeated requests. It must end in one of two ways, by a list notice
// or by the wait running out, or no later refresh could be sent.
TEST_F(LibraryTest, ARefreshSendsOnceAndEndsWithTheAnswerOrTheWait)
{
    list->refresh();
    list->refresh();
    EXPECT_EQ(calls(), QStringList{"document.updateDocumentsList()"});
    EXPECT_TRUE(list->isRefreshing());
    documents();
    EXPECT_FALSE(list->isRefreshing()) << "a list notice clears the flag";
    // This one is sent because the notice cleared the flag. It gets no answer, which leads into
    // the case of the wait.
    list->refresh();
    EXPECT_EQ(calls(), QStringList{"document.updateDocumentsList()"});
    // Time is virtual, so the full wait passes without delaying the test.
    vt.advance(DocumentListWindow::RefreshWaitMs);
    EXPECT_FALSE(list->isRefreshing()) << "no answer: the wait ends it";
    list->refresh();
    EXPECT_EQ(calls().size(), 1);
}

// The library only asks: the document reaches the board through the server's notice, which this
// test does not send, so the board must still be empty at the end.
TEST_F(LibraryTest, ShowOnBoardAsksTheServerAndClosesTheLibrary)
{
    documents();
    // Opened first, so that the closing can be observed.
    RoomContext::setShowDocumentsList(true);
    list->showOnBoard(rowOf("doc.pdf"));
    EXPECT_EQ(calls(), QStringList{"document.loadDocumentToWhiteboard(\"doc.pdf\")"});
    EXPECT_FALSE(RoomContext::ShowDocumentsList());
    EXPECT_TRUE(RoomContext::CurrentWhiteboardDocuments().value(One).isEmpty())
        << "the board waits for the server's notice";
}

// Three deletions in a row: refused here because a board shows the document, refused by the server
// after the confirmation, and carried out. After each one the controller or the pop-up must be
// back at rest, or the next would start from a stale state.
TEST_F(LibraryTest, DeletionsAreRefusedOnABoardAndConfirmedElsewhere)
{
    documents();
    // Board three is not the current one, so the check has to look beyond the current board.
    boards->loadDocument(QStringLiteral("doc.pdf"), 1, Three);
    calls();
    list->deleteDocument(rowOf("doc.pdf"));
    ASSERT_TRUE(popup());
    EXPECT_TRUE(popup()->MessageText().contains("whiteboard")) << "refused: on board three";
    // No key is held for a refusal, so the OK below closes a notice and sends no deletion.
    EXPECT_TRUE(controller()->documentKeyToDelete().isEmpty());
    ok();
    settle();
    EXPECT_TRUE(calls().isEmpty());

    // Confirmed, then refused by the server: nothing stays waiting.
    list->deleteDocument(rowOf("pic.png"));
    // The key is held from the question until the server's answer, which is how the answer is
    // matched to this deletion.
    EXPECT_EQ(controller()->documentKeyToDelete(), "pic.png");
    ok();
    EXPECT_EQ(calls().size(), 1);
    DocumentsGateway::Instance().notifyDocumentDeleteFailed(QStringLiteral("pic.png"));
    // Lets the pop-up finish closing before its absence is checked.
    vt.advance(2000);
    VirtualTime::flushPosted();
    EXPECT_FALSE(popup());
    EXPECT_TRUE(controller()->documentKeyToDelete().isEmpty());
    EXPECT_NE(rowOf("pic.png"), -1);

    // After a clear the deletion goes through and the row goes.
    boards->clearWhiteboard(Three, true);
    // The same row was refused above; board three no longer shows the document, so the question
    // comes up now.
    list->deleteDocument(rowOf("doc.pdf"));
    ok();
    // The confirmation sends the request, and the row is removed on this notice.
    DocumentsGateway::Instance().notifyDocumentDeleted(QStringLiteral("doc.pdf"));
    vt.advance(2000);
    VirtualTime::flushPosted();
    EXPECT_FALSE(popup());
    EXPECT_EQ(rowOf("doc.pdf"), -1);
}

// The end of a deletion closes the confirmation that belongs to it. Here another notice has taken
// the confirmation's place, and it must survive both deletion notices.
TEST_F(LibraryTest, ADeletionNoticeLeavesAForeignPopUpOpenAndClearsTheBoards)
{
    documents();
    list->deleteDocument(rowOf("pic.png"));
    ASSERT_TRUE(popup());
    // Raised while the confirmation is still open, so the pop-up on screen is no longer the
    // library's.
    room->uiController()->genericNotificationPopup(QStringLiteral("Other"),
                                                   QStringLiteral("Someone else's notice"),
                                                   QStringLiteral("OK"), [] {});
    vt.advance(2000);
    VirtualTime::flushPosted();
    boards->loadDocument(QStringLiteral("doc.pdf"), 1, One);
    boards->loadDocument(QStringLiteral("doc.pdf"), 1, Two);
    // This key is the one the controller is waiting for, so the notice must end the waiting even
    // though its question is gone.
    DocumentsGateway::Instance().notifyDocumentDeleted(QStringLiteral("pic.png"));
    // This key was not being deleted from here; the notice still has to clear the boards that show
    // it.
    DocumentsGateway::Instance().notifyDocumentDeleted(QStringLiteral("doc.pdf"));
    vt.advance(2000);
    VirtualTime::flushPosted();
    ASSERT_TRUE(popup());
    EXPECT_EQ(popup()->MessageText(), "Someone else's notice");
    EXPECT_TRUE(controller()->documentKeyToDelete().isEmpty());
    EXPECT_FALSE(boards->isDocumentOnWhiteboards(QStringLiteral("doc.pdf")))
        << "both boards showing it are cleared";
    EXPECT_TRUE(messageShown(Two));
}

// During a pinch the still copy is scaled, and the real content takes the result at the end. The
// sections below check which factor is used, the bounds, a pinch with no accepted step, the fixed
// centre and the open editor.
TEST_F(BoardManagerTest, APinchScalesTheCopyWithinItsBoundsAndCommitsAtTheEnd)
{
    documents();
    boards->loadDocument(QStringLiteral("pic.png"));
    answer({800, 1000});
    QQuickItem *copy = window->boardPart(QStringLiteral("_image_capture_container"), One);
    const auto step = [this](qreal x, qreal y) {
        boards->pinch(PinchStep{PinchStep::Phase::Update, x, y, {}});
    };
    const auto end = [this] { boards->pinch(PinchStep{PinchStep::Phase::End, 1, 1, {}}); };

    // The larger of the two factors is used. For a zoom out that is the milder one: 0.9 and 0.8
    // give 0.9.
    struct Factors {
        qreal x, y, used;
    } factors[] = {{1.2, 1.3, 1.3}, {1, 1.1, 1.1}, {0.9, 0.8, 0.9}};
    for (const Factors &row : factors) {
        SCOPED_TRACE(row.used);
        // The previous row has committed its scale to the content, so each row goes back to 1.
        content(One)->setScale(1);
        step(row.x, row.y);
        EXPECT_DOUBLE_EQ(copy->scale(), row.used);
        end();
    }

    // The bound is tested on the scale before a step, not after it. From 4.8 a factor of 1.25 is
    // accepted and gives 6, past 5; from 6 the factor 1.1 is refused. At the low end 0.25 may be
    // halved to 0.125, but 0.125 may not be halved again.
    struct Bounds {
        qreal from, first, after, second, ends;
    } bounds[] = {
        {4.8, 1.25, 6, 1.1, 6}, // beyond 5 only a zoom out applies
        {6, 0.5, 3, 2, 6},      // ... and it does
        {0.25, 0.5, 0.125, 0.5, 0.125},
    };
    for (const Bounds &row : bounds) {
        SCOPED_TRACE(row.from);
        content(One)->setScale(row.from);
        // Drops a copy that may still be there, so the next step starts from the scale just set by
        // hand.
        window->removeCaptureImageForZoom();
        step(row.first, row.first);
        EXPECT_TRUE(window->isShowingZoomCapture());
        EXPECT_DOUBLE_EQ(copy->scale(), row.after);
        step(row.second, row.second);
        EXPECT_DOUBLE_EQ(copy->scale(), row.ends);
        end();
        EXPECT_FALSE(boards->isZooming());
        EXPECT_FALSE(window->isShowingZoomCapture());
        EXPECT_DOUBLE_EQ(content(One)->scale(), row.ends) << "committed once the fingers lift";
    }

    // Every step refused: the pinch still commits, leaving the page as it was.
    content(One)->setScale(0.1);
    content(One)->setPosition({5, 7});
    // At 0.1 the content is already too small for a further zoom out, so this step is refused.
    step(0.5, 0.5);
    end();
    EXPECT_DOUBLE_EQ(content(One)->scale(), 0.1);
    EXPECT_EQ(content(One)->position(), QPointF(5, 7));
    EXPECT_DOUBLE_EQ(boards->board(One).scale, 0.5) << "the strokes scale does not change";

    // The centre of the copy stays in place.
    content(One)->setScale(1);
    content(One)->setPosition({});
    step(2, 2);
    // The page of 800 x 1000 at 0.5 is 400 x 500. Doubled it is 800 x 1000, so its corner moves by
    // half the growth, -200 and -250, to hold the centre.
    EXPECT_EQ(copy->position(), QPointF(-200, -250));
    end();

    // While the editor is open the pinch is not heard.
    boards->showStrokesEditor();
    // Set again, because the pinch before this committed a scale of 2.
    content(One)->setScale(1);
    step(2, 2);
    end();
    EXPECT_DOUBLE_EQ(content(One)->scale(), 1);
}

// The room listens for the swipe, so the counter rises only when the event travels up from the
// board window. The two swipes are identical; what differs is the stroke drawn in between.
TEST_F(BoardManagerTest, ASwipeOnTheBoardsStaysThereOnceTheBoardHoldsAStroke)
{
    int reachedRoom = 0;
    room->addEventListener(SwipeGestureEvent::EVENT_GESTURESWIPE,
                           [&reachedRoom](Event &) { ++reachedRoom; });
    window->dispatchEvent(SwipeGestureEvent(0, 80, {200, 200}));
    EXPECT_EQ(reachedRoom, 1) << "an empty board passes the swipe on";
    WhiteboardGateway::Instance().sendVarsToWhiteboard(envelope("draw", paintParameters(0, "s")));
    // The counter still holds the 1 from the first swipe, so an unchanged 1 means this one was
    // stopped.
    window->dispatchEvent(SwipeGestureEvent(0, 80, {200, 200}));
    EXPECT_EQ(reachedRoom, 1) << "one stroke: stopped on the board";
}

// A page is drawn as opaque only when it has no alpha channel and fills its item; opaque, it
// covers every pixel of the item, so no dark or empty edge shows.
TEST(PageImageOpacity, OpaqueOnlyWhenAnImageWithoutAlphaFillsTheItem)
{
    struct Row {
        const char *name;
        QImage::Format format;
        QSizeF item;
        bool opaque;
        bool lastRowPainted; // the item's bottom right pixel shows the page
    };
    // The page is 400 x 200, so at width 200 it is 100 high. An item 100.5 high still counts as
    // filled, and one 140 high leaves 40 uncovered. The last row is filled with a solid colour,
    // yet its format has an alpha channel, and the format decides.
    const Row rows[] = {
        {"fitted page", QImage::Format_RGB32, {200, 100}, true, true},
        {"off by a rounding", QImage::Format_RGB32, {200, 100.5}, true, true},
        {"letterboxed", QImage::Format_RGB32, {200, 140}, false, false},
        {"with alpha", QImage::Format_ARGB32, {200, 100}, false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        PageImageItem item;
        item.setSize(row.item);
        QImage page(400, 200, row.format);
        page.fill(QColor(0x20, 0x80, 0x40));
        item.finishLoading(page);
        ASSERT_EQ(item.status(), PageImageItem::Ready);
        EXPECT_EQ(item.opaquePainting(), row.opaque);
        // Rounded up, so the height 100.5 gets a 101st pixel row, which the page must cover too.
        QImage drawn(QSize(200, int(std::ceil(row.item.height()))),
                     QImage::Format_ARGB32_Premultiplied);
        // Starts transparent, so a pixel the item leaves unpainted differs from the page colour.
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        item.paint(&painter);
        // Painting is ended before the pixels are read.
        painter.end();
        const QColor corner = drawn.pixelColor(drawn.width() - 1, drawn.height() - 1);
        EXPECT_EQ(corner == QColor(0x20, 0x80, 0x40), row.lastRowPainted);
    }
    // A resize to a letterbox turns opaque painting off again; loading a new page resets it.
    PageImageItem item;
    item.setSize({200, 100});
    QImage page(400, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    item.finishLoading(page);
    ASSERT_TRUE(item.opaquePainting());
    // At width 200 the page is 100 high, so 150 leaves 50 uncovered. The answer must follow the
    // item's size without a new load.
    item.setHeight(150);
    EXPECT_FALSE(item.opaquePainting());
    item.setHeight(100);
    EXPECT_TRUE(item.opaquePainting());
    // A failed load leaves no page to cover the item, so the opaque state must go even though the
    // size still fits.
    item.failLoading();
    EXPECT_FALSE(item.opaquePainting());
}

} // namespace
