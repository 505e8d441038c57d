// The boards on the real connection against build/bin/roomsim over loopback: this client's room
// view (a student allowed to write) and a teacher on a gateway of its own, in one room. The
// page addresses lead nowhere, so pages fail to load: the boards' records, pages and strokes are
// what is checked.
#include "boardparts.h"
#include "boardsroom.h"
#include "gateway/entities/whiteboardstatusdto.h"
#include "gateway/events/notifywhiteboardstatusevent.h"
#include "gateway/gateways/documentsgateway.h"
#include "gateway/gateways/whiteboardgateway.h"
#include "room/components/roomcomponent.h"
#include "room/context/pagerdto.h"
#include "room/context/roomcontext.h"
#include "support/roomsimfixture.h"
#include "tools/roomsim/roomsimclient.h"
#include "whiteboard/strokes/stroke.h"
#include "whiteboard/whiteboardcontroller.h"
#include "whiteboard/whiteboardwindow.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

// Plays one lesson through a simulated server: the student enters a room with saved strokes,
// follows a teacher's board switch, stroke and page turn, draws a stroke, and a late joiner then
// reads the server's record. The student's side is read from the whiteboard controller and the
// room context, while the other clients act through their own gateways. The steps build on each
// other, with board two's stroke count going 5, 6, 0, 1, so a step cannot be moved or dropped
// without changing the later counts.
const QString Two = QStringLiteral("_whiteboard_two");

QJsonObject boardsRoom()
{
    QJsonArray pages;
    for (int p = 1; p <= 3; ++p)
        pages.append(QJsonObject{
            {QStringLiteral("number"), QString::number(p)},
            {QStringLiteral("url"), QStringLiteral("http://127.0.20.1:9/p%1.png").arg(p)}});
    const QJsonArray documents{QJsonObject{{QStringLiteral("id"), 1},
                                           {QStringLiteral("key"), QStringLiteral("lesson.pdf")},
                                           {QStringLiteral("title"), QStringLiteral("Lesson")},
                                           {QStringLiteral("numberOfPages"), 3},
                                           {QStringLiteral("pages"), pages}}};
    QJsonArray commands;
    // The names run from paint0 to paint4; the strokes drawn live later use 9 and 20, so they do
    // not clash with these.
    for (int i = 0; i < 5; ++i)
        commands.append(QJsonArray{QStringLiteral("whiteboard"), 0, QStringLiteral("draw"),
                                   paintParameters(i, QStringLiteral("paint%1").arg(i))});
    // Only board two has saved content, and it is on page 3 and not the first, so finding page 3
    // on entry shows that the saved page was taken over.
    const QJsonArray boards{
        QJsonObject{{QStringLiteral("id"), Two},
                    {QStringLiteral("currentDocument"),
                     QJsonObject{{QStringLiteral("key"), QStringLiteral("lesson.pdf")},
                                 {QStringLiteral("page"), 3}}},
                    {QStringLiteral("commands"), commands}}};
    // The teacher's role is tied to the name, so the client has to connect under exactly this one.
    return {{QStringLiteral("rooms"),
             QJsonArray{QJsonObject{
                 {QStringLiteral("eventKey"), QStringLiteral("boards-room")},
                 {QStringLiteral("externalSystemKey"), QStringLiteral("demo")},
                 {QStringLiteral("instKey"), QStringLiteral("vantrelzym")},
                 {QStringLiteral("roles"),
                  QJsonObject{{QStringLiteral("Ana Teacher"), QStringLiteral("teacher")}}},
                 {QStringLiteral("documents"), documents},
                 {QStringLiteral("whiteboards"), boards}}}}};
}

// The client is declared first because both gateways are built from its gateway; it is also
// destroyed last, after them.
struct Teacher {
    RoomsimClient client;
    WhiteboardGateway boards{client.gateway};
    DocumentsGateway documents{client.gateway};
};

using BoardsEndToEnd = BoardsRoomTest;

int pageOf(const QString &id)
{
    // A board without pages gives 0, which is no page number here, so a wait for a page keeps
    // polling instead of following a null pointer.
    const auto p = RoomContext::CurrentWhiteboardDocumentPages().value(id);
    return p ? p->currentPage() : 0;
}

} // namespace

TEST_F(BoardsEndToEnd, ReplayOnEntryLiveStrokesPagingAndBoardSwitch)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.20.1"));
    roomsim.setRooms(boardsRoom());
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    ASSERT_TRUE(enter(roomsim.launchLinks().at(0)));
    WhiteboardController *boards = room->whiteboardController();

    // Replay on entry: board two at page 3 with its five strokes, board one current.
    ASSERT_TRUE(
        RoomsimFixture::waitFor([&] { return boards->board(Two).strokes.size() == 5; }, 5000));
    // Read straight after the wait, so these count on the document and page being set by the time
    // the fifth stroke is on the board.
    EXPECT_EQ(RoomContext::CurrentWhiteboardDocuments().value(Two), "lesson.pdf");
    EXPECT_EQ(pageOf(Two), 3);
    EXPECT_EQ(RoomContext::CurrentWhiteboardId(), "_whiteboard");

    Teacher teacher;
    teacher.client.connect(roomsim, 0, QStringLiteral("Ana Teacher"));
    ASSERT_TRUE(teacher.client.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << teacher.client.trace();

    // The teacher switches to board two and draws: the student follows, the stroke once.
    teacher.boards.changeWhiteboard(Two);
    // The stroke below names no board and goes to the current one, so the student's switch is
    // awaited before it is sent.
    ASSERT_TRUE(
        RoomsimFixture::waitFor([&] { return RoomContext::CurrentWhiteboardId() == Two; }, 5000));
    amf::Value stroke = amf::Value::strictArray(
        {"paint", amf::Value::strictArray({amf::Value::strictArray({"point", 30, 30, 40, 40})}), 0,
         2, double(0xff), 9, 30, 30, 10, 10, "paint9"});
    teacher.boards.sendCommandToWhiteboard(QStringLiteral("draw"), stroke);
    ASSERT_TRUE(
        RoomsimFixture::waitFor([&] { return boards->board(Two).strokes.size() == 6; }, 5000));
    // The condition is never true, so this simply lets 300 ms pass. The wait above ends as soon as
    // the count reaches 6 and could not notice a second copy that arrives later.
    RoomsimFixture::waitFor([] { return false; }, 300);
    EXPECT_EQ(boards->board(Two).strokes.size(), 6) << "drawn once";

    // A page turn: the student follows with no strokes.
    teacher.documents.changeDocumentPage(2);
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return pageOf(Two) == 2; }, 5000));
    // All six strokes, the five replayed and the live one, belonged to page 3 and go with it.
    EXPECT_TRUE(boards->board(Two).strokes.isEmpty());

    // The student's own stroke reaches the teacher's board record in the journal.
    RoomContext::CurrentUser()->setIsAllowedToWriteInWhiteboard(true);
    const auto own = Stroke::fromParameters(paintParameters(20, QStringLiteral("paint20")));
    ASSERT_TRUE(own);
    // The student's own board takes the stroke at once, so the count below is checked without a
    // wait; it is 1 because the page turn had emptied the board.
    boards->handOverStroke(*own);
    EXPECT_EQ(boards->board(Two).strokes.size(), 1);
    ASSERT_TRUE(RoomsimFixture::waitFor(
        [&] {
            for (const QJsonObject &e : roomsim.journal(QStringLiteral("call")))
                if (e.value(QLatin1String("method")).toString() == "whiteboard.sendVars")
                    return true;
            return false;
        },
        5000));

    // A late joiner's status: board two at page 2 with only the stroke drawn since the turn.
    Teacher late;
    QList<WhiteboardStatusDTO> status;
    // Registered before connecting, since the status comes with the entry and would be missed by a
    // later handler.
    late.boards.on<NotifyWhiteboardStatusEvent>(
        NotifyWhiteboardStatusEvent::EVENT_NOTIFYWHITEBOARDSTATUS,
        [&status](NotifyWhiteboardStatusEvent &e) { status = e.WhiteboardsContent(); });
    // This name has no entry in the room's roles, unlike the teacher's.
    late.client.connect(roomsim, 0, QStringLiteral("Late Comer"));
    ASSERT_TRUE(late.client.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << late.client.trace();
    // The status may arrive after the entry event, so it gets a wait of its own.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return !status.isEmpty(); }, 5000));
    for (const WhiteboardStatusDTO &b : status) {
        if (b.Id != Two)
            continue;
        EXPECT_EQ(b.CurrentDocument.toObject().value(QStringLiteral("page")).toInt(), 2);
        // Commands is tested first because the next check dereferences it.
        ASSERT_TRUE(b.Commands);
        // The one command left is the student's paint20: the server kept it and had dropped the
        // six from before the turn.
        EXPECT_EQ(b.Commands->size(), 1);
    }
}
