// A board's page served slowly by nginx (limit_rate), the room from roomsim: while the page
// loads, the board's replayed strokes stay hidden and the editor ignores pen-down; once it has
// loaded, both the page and the strokes show and a stroke can be drawn. nginx runs from a
// configuration in a temporary directory on an address of its own, bounded, and is stopped by
// its process.
#include "boardparts.h"
#include "boardsroom.h"
#include "platform/rtmp/peer/peerprocess.h"
#include "room/context/roomcontext.h"
#include "roomsim/pageservice.h"
#include "support/roomsimfixture.h"
#include "whiteboard/pageimageitem.h"
#include "whiteboard/strokelayeritem.h"
#include "whiteboard/strokescanvas.h"
#include "whiteboard/whiteboardcontroller.h"
#include "whiteboard/whiteboardwindow.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;
using vz::rtmp::test::PeerProcess;

namespace {

const QString kNginxHost = QStringLiteral("127.0.42.20");
constexpr quint16 kNginxPort = 8080;
const QString One = QStringLiteral("_whiteboard");
// How long nginx takes over the page at the least.
constexpr int kSlowMs = 3000;

class BoardPagesPeer : public BoardsRoomTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BoardsRoomTest::SetUp());
        const QByteArray png = PageService::pagePng(1);
        QFile page(pages.filePath(QStringLiteral("p1.png")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(png);
        page.close();
        const QString why = startNginx(png.size() * 1000 / kSlowMs);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
    void TearDown() override
    {
        nginx.stop();
        BoardsRoomTest::TearDown();
    }

    QString startNginx(qint64 bytesPerSecond)
    {
        const QString program = PeerProcess::find(QStringLiteral("nginx"));
        if (program.isEmpty())
            return QStringLiteral("nginx not installed");
        const QString d = conf.path();
        QFile file(d + QStringLiteral("/nginx.conf"));
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write nginx.conf");
        // Pages only, slowly; the temporary paths stay in the directory.
        file.write(QStringLiteral("daemon off;\nmaster_process off;\npid %1/nginx.pid;\n"
                                  "error_log %1/error.log info;\n"
                                  "events { worker_connections 16; }\n"
                                  "http {\n  access_log %1/access.log;\n"
                                  "  client_body_temp_path %1;\n  proxy_temp_path %1;\n"
                                  "  fastcgi_temp_path %1;\n  uwsgi_temp_path %1;\n"
                                  "  scgi_temp_path %1;\n  types { image/png png; }\n"
                                  "  sendfile off;\n"
                                  "  server {\n    listen %2:%3;\n"
                                  "    location /pages/ { alias %4/; limit_rate %5; }\n"
                                  "  }\n}\n")
                       .arg(d, kNginxHost)
                       .arg(kNginxPort)
                       .arg(pages.path())
                       .arg(bytesPerSecond)
                       .toUtf8());
        file.close();
        return nginx.startNginx(program, d, kNginxHost, kNginxPort);
    }

    static QJsonObject slowPageRoom()
    {
        QJsonArray commands;
        for (int i = 0; i < 3; ++i)
            commands.append(QJsonArray{"whiteboard", 0, "draw",
                                       paintParameters(i, QStringLiteral("paint%1").arg(i))});
        const QString url =
            QStringLiteral("http://%1:%2/pages/p1.png?session={session.key}&token={user.token}")
                .arg(kNginxHost)
                .arg(kNginxPort);
        const QJsonArray documents{
            QJsonObject{{"id", 1},
                        {"key", "slow.pdf"},
                        {"numberOfPages", 1},
                        {"pages", QJsonArray{QJsonObject{{"number", "1"}, {"url", url}}}}}};
        const QJsonArray boards{
            QJsonObject{{"id", One},
                        {"currentDocument", QJsonObject{{"key", "slow.pdf"}, {"page", 1}}},
                        {"commands", commands}}};
        return {{"rooms",
                 QJsonArray{QJsonObject{
                     {"eventKey", "slow-pages"},
                     {"externalSystemKey", "demo"},
                     {"instKey", "vantrelzym"},
                     {"user", QJsonObject{{"student",
                                           QJsonObject{{"isAllowedToWriteInWhiteboard", true}}}}},
                     {"documents", documents},
                     {"whiteboards", boards}}}}};
    }

    PageImageItem *page() const
    {
        return board->findChild<PageImageItem *>(One + QStringLiteral("_image"));
    }
    StrokeLayerItem *layer() const
    {
        return board->findChild<StrokeLayerItem *>(StrokeLayerItem::layerId(One));
    }
    // A short stroke on the editor's canvas; whether its pen-down was taken.
    bool drawOnCanvas() const
    {
        StrokesCanvas *canvas = board->strokesCanvas();
        if (!canvas)
            return false;
        canvas->penPressed(QPointF(40, 40));
        const bool taken = canvas->isPenDown();
        canvas->penMoved(QPointF(80, 60));
        canvas->penMoved(QPointF(120, 90));
        canvas->penReleased(QPointF(120, 90));
        return taken;
    }

    QTemporaryDir pages;
    QTemporaryDir conf;
    PeerProcess nginx;
};

int sentStrokes(const RoomsimFixture &roomsim)
{
    int n = 0;
    for (const QJsonObject &e : roomsim.journal(QStringLiteral("call")))
        n += e.value("method") == "whiteboard.sendVars";
    return n;
}

TEST_F(BoardPagesPeer, WhileThePageLoadsSlowlyStrokesStayHiddenAndPenDownIsIgnored)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.42.21"));
    roomsim.setRooms(slowPageRoom());
    roomsim.setDurationSeconds(60);
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(enter(roomsim.launchLinks().at(0)));
    WhiteboardController *boards = room->whiteboardController();
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return boards->board(One).strokes.size() == 3; }));

    // The page is on its way: the replayed strokes are held back and the pen does nothing.
    ASSERT_TRUE(page());
    ASSERT_EQ(page()->status(), PageImageItem::Loading) << "loaded too fast to see it loading";
    ASSERT_TRUE(layer());
    EXPECT_FALSE(layer()->isVisible());
    EXPECT_TRUE(RoomContext::CurrentWhiteboardLoadingDocument().value(0));
    boards->showStrokesEditor();
    ASSERT_TRUE(board->strokesCanvas());
    EXPECT_FALSE(drawOnCanvas()) << "pen-down while the page loads";
    EXPECT_EQ(boards->board(One).strokes.size(), 3);
    RoomsimFixture::waitFor([] { return false; }, 300);
    EXPECT_EQ(sentStrokes(roomsim), 0);
    EXPECT_EQ(page()->status(), PageImageItem::Loading);

    // Then the page is there, and the strokes with it, fitted to the board's width.
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return page()->status() != PageImageItem::Loading; },
                                        kSlowMs * 4));
    EXPECT_GE(clock.elapsed(), kSlowMs / 2) << "nginx gave the page faster than its rate";
    ASSERT_EQ(page()->status(), PageImageItem::Ready);
    EXPECT_EQ(page()->sourceSize(), QSize(PageService::PAGE_WIDTH, PageService::PAGE_HEIGHT));
    EXPECT_TRUE(layer()->isVisible());
    EXPECT_DOUBLE_EQ(layer()->contentScale(), 400.0 / PageService::PAGE_WIDTH);
    EXPECT_FALSE(RoomContext::CurrentWhiteboardLoadingDocument().value(0));

    // The pen works now: the stroke is drawn here and sent to the room.
    EXPECT_TRUE(drawOnCanvas());
    EXPECT_EQ(boards->board(One).strokes.size(), 4);
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return sentStrokes(roomsim) == 1; }));
}

} // namespace
