// The document library on the real connection against build/bin/roomsim over loopback: this
// client's room view is the teacher, a student is on a gateway of its own, in one room. The
// teacher puts a document on the board from the library; a deletion is refused while a board
// shows the document and, once the board is cleared, goes through for both. The page addresses
// lead nowhere, so pages fail to load: the boards' records are what is checked.
#include "boardparts.h"
#include "boardsroom.h"
#include "gateway/entities/userdto.h"
#include "gateway/events/notifydocumentdeletedevent.h"
#include "gateway/events/notifydocumentslistevent.h"
#include "gateway/events/notifynewdocumentinwhiteboardevent.h"
#include "gateway/events/sendvarstowhiteboardevent.h"
#include "gateway/gateways/documentsgateway.h"
#include "gateway/gateways/whiteboardgateway.h"
#include "platform/i18n/texts.h"
#include "room/components/popupcomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/pagerdto.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "support/roomsimfixture.h"
#include "tools/roomsim/roomsimclient.h"
#include "whiteboard/documentlistwindow.h"
#include "whiteboard/documentscontroller.h"
#include "whiteboard/whiteboardcontroller.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

// The board's id, under which the teacher's records and the student's `shown` both file the
// document.
const QString One = QStringLiteral("_whiteboard");
// The document's key, not its title: rows, board records and the deletion all identify a document
// by key.
const QString Lesson = QStringLiteral("lesson.pdf");

// Builds the simulator's configuration: one room with a three-page document and a single image.
// The first lists an address for each page, the second has one address of its own. Only the
// teacher is given a role by name, and the test must join under exactly that name to be a teacher.
QJsonObject libraryRoom()
{
    QJsonArray pages;
    // Page numbers count from 1 and are written as strings; the loop's end has to agree with the
    // numberOfPages of 3 below.
    for (int p = 1; p <= 3; ++p)
        pages.append(QJsonObject{
            {QStringLiteral("number"), QString::number(p)},
            {QStringLiteral("url"), QStringLiteral("http://127.0.41.1:9/p%1.png").arg(p)}});
    const QJsonArray documents{
        QJsonObject{{QStringLiteral("id"), 1},
                    {QStringLiteral("key"), Lesson},
                    {QStringLiteral("title"), QStringLiteral("Lesson")},
                    {QStringLiteral("numberOfPages"), 3},
                    {QStringLiteral("pages"), pages}},
        QJsonObject{{QStringLiteral("id"), 2},
                    {QStringLiteral("key"), QStringLiteral("map.png")},
                    {QStringLiteral("title"), QStringLiteral("Map")},
                    {QStringLiteral("numberOfPages"), 1},
                    {QStringLiteral("url"), QStringLiteral("http://127.0.41.1:9/map.png")}}};
    return {{QStringLiteral("rooms"),
             QJsonArray{QJsonObject{
                 {QStringLiteral("eventKey"), QStringLiteral("library-room")},
                 {QStringLiteral("externalSystemKey"), QStringLiteral("demo")},
                 {QStringLiteral("instKey"), QStringLiteral("vantrelzym")},
                 {QStringLiteral("roles"),
                  QJsonObject{{QStringLiteral("Ana Teacher"), QStringLiteral("teacher")}}},
                 {QStringLiteral("documents"), documents}}}}};
}

// A student on its own gateway: what its library and its boards heard.
struct Student {
    // The handlers are attached on construction, before the test connects the client, so the
    // document list that arrives on entering the room is not missed.
    Student()
    {
        documents.on<NotifyDocumentsListEvent>(NotifyDocumentsListEvent::EVENT_NOTIFYDOCUMENTLIST,
                                               [this](NotifyDocumentsListEvent &e) {
                                                   // A list event carries the whole library, so it
                                                   // replaces what was there. Appending would count
                                                   // documents twice if a second list came, and the
                                                   // test waits for exactly two.
                                                   library.clear();
                                                   for (const DocumentDTO &d : e.Documents())
                                                       library << d.Key;
                                               });
        documents.on<NotifyDocumentDeletedEvent>(
            NotifyDocumentDeletedEvent::EVENT_NOTIFYDOCUMENTDELETED,
            [this](NotifyDocumentDeletedEvent &e) { library.removeAll(e.DocumentKey()); });
        // Keeps the latest document for each board: a second document on the same board overwrites
        // the first.
        boards.on<NotifyNewDocumentInWhiteboardEvent>(
            NotifyNewDocumentInWhiteboardEvent::EVENT_NOTIFYNEWDOCUMENTINWHITEBOARD,
            [this](NotifyNewDocumentInWhiteboardEvent &e) {
                shown.insert(e.WhiteboardId(), e.DocumentKey());
            });
        boards.on<SendVarsToWhiteboardEvent>(SendVarsToWhiteboardEvent::EVENT_SENDVARSTOWHITEBOARD,
                                             [this](SendVarsToWhiteboardEvent &e) {
                                                 // A clear empties the whole map without looking at
                                                 // the board's id, which is enough while the test
                                                 // uses a single board. Other commands leave the map
                                                 // alone.
                                                 if (e.Command().Action == "clear")
                                                     shown.clear();
                                             });
    }

    // Declared before the two gateways because both are built on its gateway; members are
    // destroyed in reverse, so it also outlives them.
    RoomsimClient client;
    WhiteboardGateway boards{client.gateway};
    DocumentsGateway documents{client.gateway};
    QStringList library;
    QHash<QString, QString> shown;
};

// The teacher's room view and its library.
class LibraryEndToEnd : public BoardsRoomTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp() only returns from that function, so it has to be
        // passed on here before `room` is used.
        ASSERT_NO_FATAL_FAILURE(BoardsRoomTest::SetUp());
        library = qobject_cast<DocumentListWindow *>(room->documentsListWindow());
        ASSERT_NE(library, nullptr);
    }

    int rowOf(const QString &key) const { return libraryRow(*library, key); }
    // Gives null for a closed pop-up as well as for a missing one, so waiting for null means
    // waiting until it has closed.
    PopUpComponent *popup() const
    {
        PopUpComponent *p = room->uiController()->notificationsPopup();
        return p && p->IsOpen() ? p : nullptr;
    }
    // The pop-up once it has come in and takes taps.
    PopUpComponent *shownPopup() const
    {
        const auto shown = [this] {
            return popup() && popup()->stage() == PopUpComponent::Stage::Shown;
        };
        // The outcome of the wait is not used: the state is read again afterwards, and after 3 s
        // without a pop-up the caller gets null and asserts on it.
        RoomsimFixture::waitFor(shown, 3000);
        return shown() ? popup() : nullptr;
    }

    DocumentListWindow *library = nullptr;
};

// Gives 0 for a board without a pager record. Pages count from 1, so 0 cannot be taken for a real
// page.
int pageOf(const QString &id)
{
    const auto p = RoomContext::CurrentWhiteboardDocumentPages().value(id);
    return p ? p->currentPage() : 0;
}

} // namespace

TEST_F(LibraryEndToEnd, ShowOnBoardThenDeleteRefusedUntilTheBoardIsCleared)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.41.1"));
    roomsim.setRooms(libraryRoom());
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    ASSERT_NO_FATAL_FAILURE(join(roomsim, QStringLiteral("Ana Teacher")));
    ASSERT_TRUE(RoomContext::CurrentUser() && RoomContext::CurrentUser()->IsTeacher());
    // The list comes over the connection some time after the join, so the two rows of
    // libraryRoom() are waited for before one is tapped.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return library->rows().size() == 2; }, 5000));

    Student student;
    student.client.connect(roomsim, 0, QStringLiteral("Sam Student"));
    ASSERT_TRUE(student.client.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << student.client.trace();
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return student.library.size() == 2; }, 5000));

    // The teacher opens the library and puts the lesson on the board: both show its page 1.
    RoomContext::setShowDocumentsList(true);
    // The last argument picks the row's action: false puts the document on the board, true asks to
    // delete it.
    libraryRowAction(*library, Lesson, false);
    EXPECT_FALSE(RoomContext::ShowDocumentsList()) << "the library closes";
    ASSERT_TRUE(RoomsimFixture::waitFor(
        [&] { return RoomContext::CurrentWhiteboardDocuments().value(One) == Lesson; }, 5000));
    EXPECT_EQ(pageOf(One), 1);
    // The student hears of the document through its own gateway, so this shows that it passed
    // through the server and not just through the teacher's local state.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return student.shown.value(One) == Lesson; }, 5000));

    // Deleting it is refused while the board shows it: nothing reaches the server.
    libraryRowAction(*library, Lesson, true);
    ASSERT_TRUE(shownPopup());
    EXPECT_EQ(popup()->MessageText(),
              Texts::Instance()->textOr(
                  textKey("message.warning.cannotDeleteDocumentOnWhiteboard.text"), {}));
    // A confirmation would have stored the key to delete. With none stored, the OK below only
    // closes the warning.
    EXPECT_TRUE(room->documentsController()->documentKeyToDelete().isEmpty());
    popup()->okTapped();
    // The condition never holds, so this runs for the full 300 ms and gives a deletion sent by
    // mistake time to reach the simulator before the calls are counted.
    RoomsimFixture::waitFor([] { return false; }, 300);
    EXPECT_EQ(calls(roomsim, QStringLiteral("document.deleteDocument")).size(), 0);
    EXPECT_NE(rowOf(Lesson), -1);

    // The teacher clears the board; the student's board follows; now the deletion goes through.
    room->whiteboardController()->clearWhiteboardByUser(One);
    // An empty map on the student's side means the clear has gone round through the server, not
    // only through the teacher's view.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return student.shown.isEmpty(); }, 5000));
    // The warning must be gone before the next tap, or shownPopup() could return it in place of
    // the confirmation.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return popup() == nullptr; }, 3000));
    libraryRowAction(*library, Lesson, true);
    ASSERT_TRUE(shownPopup());
    // This time the key is held while the question is open, in contrast to the refused attempt.
    EXPECT_EQ(room->documentsController()->documentKeyToDelete(), Lesson);
    popup()->okTapped();
    // The row goes only some time after the OK, so it is waited for; the simulator's log is
    // printed if it stays.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return rowOf(Lesson) == -1; }, 5000))
        << roomsim.log().toStdString();
    // Counted over the whole test: the refused attempt sent nothing and the confirmed one sent a
    // single call.
    EXPECT_EQ(calls(roomsim, QStringLiteral("document.deleteDocument")).size(), 1);
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !student.library.contains(Lesson); }, 5000));
    // Only the lesson went; the other document is still in the student's library.
    EXPECT_EQ(student.library, QStringList{"map.png"});
    EXPECT_EQ(library->rows().size(), 1);
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return popup() == nullptr; }, 3000))
        << "the waiting confirmation closes with the notice";
    EXPECT_TRUE(room->documentsController()->documentKeyToDelete().isEmpty());
}
