// Document pages on the boards, fetched from roomsim's own page service over loopback: this
// client's room view (a student) and a teacher on a gateway of its own. Replayed strokes wait
// for their page and are scaled to the board's width; a page the teacher puts up and turns is
// fetched and shown with the stroke drawn on it once; a page address with a wrong token is
// refused by the server and leaves the board empty, with its message.
#include "boardparts.h"
#include "boardsroom.h"
#include "gateway/gateways/documentsgateway.h"
#include "gateway/gateways/whiteboardgateway.h"
#include "room/context/roomcontext.h"
#include "roomsim/pageservice.h"
#include "support/roomsimfixture.h"
#include "tools/roomsim/roomsimclient.h"
#include "whiteboard/pageimageitem.h"
#include "whiteboard/strokelayeritem.h"
#include "whiteboard/whiteboardcontroller.h"
#include "whiteboard/whiteboardwindow.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

using namespace vz;
using namespace vz::test;

namespace {

const QString One = QStringLiteral("_whiteboard");
const QString Two = QStringLiteral("_whiteboard_two");
// The board views of boardparts.h are 400 wide; roomsim's pages 960.
constexpr qreal kFit = 400.0 / PageService::PAGE_WIDTH;

QJsonArray servedPages(int count, const QString &token = QStringLiteral("{user.token}"))
{
    QJsonArray pages;
    for (int p = 1; p <= count; ++p)
        pages.append(QJsonObject{
            {"number", QString::number(p)},
            {"url", QStringLiteral("{roomsim.http}/pages/%1.png?session={session.key}&token=%2")
                        .arg(p)
                        .arg(token)}});
    return pages;
}

QJsonObject pagesRoom()
{
    QJsonArray commands;
    for (int i = 0; i < 5; ++i)
        commands.append(QJsonArray{"whiteboard", 0, "draw",
                                   paintParameters(i, QStringLiteral("paint%1").arg(i))});
    const QJsonArray documents{
        QJsonObject{
            {"id", 1}, {"key", "lesson.pdf"}, {"numberOfPages", 3}, {"pages", servedPages(3)}},
        QJsonObject{{"id", 2},
                    {"key", "stale.pdf"},
                    {"numberOfPages", 2},
                    {"pages", servedPages(2, QStringLiteral("not-the-token"))}}};
    const QJsonArray boards{
        QJsonObject{{"id", Two},
                    {"currentDocument", QJsonObject{{"key", "lesson.pdf"}, {"page", 3}}},
                    {"commands", commands}}};
    return {{"rooms", QJsonArray{QJsonObject{{"eventKey", "pages-room"},
                                             {"externalSystemKey", "demo"},
                                             {"instKey", "vantrelzym"},
                                             {"roles", QJsonObject{{"Ana Teacher", "teacher"}}},
                                             {"documents", documents},
                                             {"whiteboards", boards}}}}};
}

// Waits for a journalled page request answered with `status` whose target `matches`.
bool served(const RoomsimFixture &roomsim, int status,
            const std::function<bool(const QString &)> &matches)
{
    return roomsim.waitForJournal([&](const RoomsimFixture::Entries &j) {
        for (const QJsonObject &e : j)
            if (e.value("kind") == "http" && e.value("status").toInt() == status &&
                matches(e.value("target").toString()))
                return true;
        return false;
    });
}

struct Teacher {
    RoomsimClient client;
    WhiteboardGateway boards{client.gateway};
    DocumentsGateway documents{client.gateway};
};

class BoardPagesEndToEnd : public BoardsRoomTest {
protected:
    PageImageItem *pageOn(const QString &id) const
    {
        return board->findChild<PageImageItem *>(id + QStringLiteral("_image"));
    }
    StrokeLayerItem *layerOn(const QString &id) const
    {
        return board->findChild<StrokeLayerItem *>(StrokeLayerItem::layerId(id));
    }
    QQuickItem *messageOn(const QString &id) const
    {
        return board->findChild<QQuickItem *>(id + QStringLiteral("_message"));
    }
    // Waits until board `id` shows page `number` of roomsim's pages (known by its band).
    bool shows(const QString &id, int number) const
    {
        return RoomsimFixture::waitFor(
            [&] {
                const PageImageItem *page = pageOn(id);
                return page && page->status() == PageImageItem::Ready &&
                       (page->image().pixel(PageService::PAGE_WIDTH / 2,
                                            PageService::BAND_HEIGHT / 2) &
                        0xffffff) == (PageService::bandColour(number) & 0xffffff);
            },
            8000);
    }
    bool loading(const QString &id) const
    {
        return RoomContext::CurrentWhiteboardLoadingDocument().value(
            RoomContext::whiteboardIdToIndex(id));
    }
    void enterWithTeacher(RoomsimFixture &roomsim)
    {
        roomsim.setRooms(pagesRoom());
        ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
        ASSERT_TRUE(enter(roomsim.launchLinks().at(0)));
        teacher.client.connect(roomsim, 0, QStringLiteral("Ana Teacher"));
        ASSERT_TRUE(teacher.client.waitFor(GatewayEvent::EVENT_ROOMENTERED))
            << teacher.client.trace();
    }

    Teacher teacher;
};

TEST_F(BoardPagesEndToEnd, PagesFromTheServerCarryTheirStrokesScaledAndFollowTheTeacher)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.42.10"));
    ASSERT_NO_FATAL_FAILURE(enterWithTeacher(roomsim));
    WhiteboardController *boards = room->whiteboardController();

    // Board two's page 3 came from the page service with this user's session key and token;
    // its five replayed strokes show once it has, scaled to the board's width.
    ASSERT_TRUE(shows(Two, 3));
    EXPECT_EQ(pageOn(Two)->sourceSize(), QSize(PageService::PAGE_WIDTH, PageService::PAGE_HEIGHT));
    EXPECT_DOUBLE_EQ(pageOn(Two)->width(), 400);
    EXPECT_EQ(boards->board(Two).strokes.size(), 5);
    EXPECT_DOUBLE_EQ(boards->board(Two).scale, kFit);
    ASSERT_TRUE(layerOn(Two));
    EXPECT_TRUE(layerOn(Two)->isVisible());
    EXPECT_DOUBLE_EQ(layerOn(Two)->contentScale(), kFit);
    EXPECT_FALSE(loading(Two));
    EXPECT_EQ(RoomContext::CurrentWhiteboardId(), One);
    EXPECT_TRUE(served(roomsim, 200,
                       [](const QString &t) { return t.startsWith("/pages/3.png?session="); }));

    // The teacher puts the document on the current board: page 1, fetched and fitted.
    teacher.documents.loadDocumentToWhiteboard(QStringLiteral("lesson.pdf"));
    ASSERT_TRUE(shows(One, 1));
    EXPECT_DOUBLE_EQ(boards->board(One).scale, kFit);

    // The teacher draws: the command goes out as one "whiteboard" list, dated, and the
    // student's board holds the stroke once.
    const amf::Value stroke = amf::Value::strictArray(
        {"paint", amf::Value::strictArray({amf::Value::strictArray({"point", 100, 80, 300, 200})}),
         0, 6, double(0x1e88e5), 7, 100, 80, 200, 120, "paint7"});
    teacher.boards.sendCommandToWhiteboard(QStringLiteral("draw"), stroke);
    QJsonArray sent;
    ASSERT_TRUE(roomsim.waitForJournal([&](const RoomsimFixture::Entries &j) {
        for (const QJsonObject &e : j)
            if (e.value("kind") == "call" && e.value("method") == "whiteboard.sendVars")
                sent = e.value("args").toArray().at(0).toArray();
        return !sent.isEmpty();
    }));
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent.at(0), "whiteboard");
    EXPECT_TRUE(sent.at(1).toObject().value("$date").isDouble()) << "a date";
    EXPECT_EQ(sent.at(2), "draw");
    const QJsonArray parameters = sent.at(3).toArray();
    ASSERT_EQ(parameters.size(), 11);
    EXPECT_EQ(parameters.first(), "paint");
    EXPECT_EQ(parameters.last(), QStringLiteral("paint%1").arg(parameters.at(5).toInt()));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return boards->board(One).strokes.size() == 1; }));
    RoomsimFixture::waitFor([] { return false; }, 300);
    EXPECT_EQ(boards->board(One).strokes.size(), 1) << "drawn once";
    EXPECT_TRUE(layerOn(One)->isVisible());
    EXPECT_DOUBLE_EQ(layerOn(One)->contentScale(), kFit);

    // A page turn: the student fetches page 2 and shows it without strokes.
    teacher.documents.changeDocumentPage(2);
    ASSERT_TRUE(shows(One, 2));
    EXPECT_TRUE(boards->board(One).strokes.isEmpty());
    EXPECT_FALSE(loading(One));
    EXPECT_FALSE(messageOn(One)->isVisible());
}

TEST_F(BoardPagesEndToEnd, APageRefusedForAWrongTokenLeavesTheBoardEmptyWithItsMessage)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.42.11"));
    ASSERT_NO_FATAL_FAILURE(enterWithTeacher(roomsim));
    WhiteboardController *boards = room->whiteboardController();
    ASSERT_TRUE(shows(Two, 3));

    teacher.documents.loadDocumentToWhiteboard(QStringLiteral("stale.pdf"));
    ASSERT_TRUE(
        served(roomsim, 403, [](const QString &t) { return t.endsWith("&token=not-the-token"); }));
    ASSERT_TRUE(RoomsimFixture::waitFor(
        [&] { return pageOn(One) && pageOn(One)->status() == PageImageItem::Error; }));
    EXPECT_TRUE(messageOn(One)->isVisible());
    EXPECT_FALSE(loading(One)) << "pen-down works again";
    EXPECT_EQ(RoomContext::CurrentWhiteboardDocuments().value(One), "stale.pdf");

    // The room goes on: strokes still arrive, and the next page the teacher shows loads.
    teacher.boards.sendCommandToWhiteboard(
        QStringLiteral("draw"),
        amf::Value::strictArray(
            {"paint", amf::Value::strictArray({amf::Value::strictArray({"point", 1, 1, 5, 5})}), 0,
             2, 0.0, 8, 1, 1, 4, 4, "paint8"}));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return boards->board(One).strokes.size() == 1; }));
    teacher.documents.loadDocumentToWhiteboard(QStringLiteral("lesson.pdf"));
    ASSERT_TRUE(shows(One, 1));
    EXPECT_FALSE(messageOn(One)->isVisible());
}

} // namespace
