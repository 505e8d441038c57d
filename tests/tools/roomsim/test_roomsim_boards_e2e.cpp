// roomsim's boards over the real connection: the pages it serves only to a client in a room,
// the scripted participants' board actions, and who hears of each board call.
#include "gateway/gateways/documentsgateway.h"
#include "gateway/gateways/whiteboardgateway.h"
#include "tools/roomsim/roomsimclient.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;
using namespace vz::test;

namespace {

int statusOf(QNetworkAccessManager &net, const QString &url, QByteArray *body = nullptr)
{
    std::unique_ptr<QNetworkReply> reply(net.get(QNetworkRequest{QUrl(url)}));
    RoomsimFixture::waitFor([&] { return reply->isFinished(); }, 10000);
    if (body)
        *body = reply->readAll();
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QJsonValue argument(const QJsonObject &invoke, int index = 0)
{
    const QString text = invoke.value("args").toArray().at(index).toString();
    return QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + "]").array().at(0);
}

// The callbacks `client` was sent, in order, among `methods`.
QList<QJsonObject> invokes(const RoomsimFixture &roomsim, int client, const QStringList &methods)
{
    QList<QJsonObject> out;
    for (const QJsonObject &e : roomsim.journal(QStringLiteral("invoke"), client))
        if (methods.contains(e.value("method").toString()))
            out << e;
    return out;
}

QJsonObject boardOf(const QJsonObject &status, const QString &id)
{
    for (const QJsonValue &b : status.value("whiteboardsContent").toArray())
        if (b.toObject().value("id").toString() == id)
            return b.toObject();
    return {};
}

// The boards' status the `client`-th connection got on entry.
QJsonObject statusFor(const RoomsimFixture &roomsim, int client)
{
    const auto sent = invokes(roomsim, client, {QStringLiteral("notifyWhiteboardsStatus")});
    return sent.isEmpty() ? QJsonObject() : argument(sent.first()).toObject();
}

QJsonArray pages(int count)
{
    QJsonArray out;
    for (int p = 1; p <= count; ++p)
        out.append(QJsonObject{
            {"number", QString::number(p)},
            {"url",
             QStringLiteral("{roomsim.http}/pages/%1.png?session={session.key}&token={user.token}")
                 .arg(p)}});
    return out;
}

QJsonObject roomWith(const QJsonObject &more)
{
    QJsonObject room{
        {"eventKey", "boards"},
        {"roles", QJsonObject{{"Ana Teacher", "teacher"}}},
        {"documents", QJsonArray{QJsonObject{{"id", 1},
                                             {"key", "lesson.pdf"},
                                             {"numberOfPages", 3},
                                             {"pages", pages(3)}},
                                 QJsonObject{{"id", 2},
                                             {"key", "clip.flv"},
                                             {"documentType", "video"},
                                             {"url", "{roomsim.http}/media/clip.flv"}}}}};
    for (auto it = more.begin(); it != more.end(); ++it)
        room.insert(it.key(), it.value());
    return {{"rooms", QJsonArray{room}}};
}

TEST(RoomsimBoardsE2E, PagesAreServedOnlyForThePairOfAClientInTheRoom)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.42.1"));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    RoomsimClient first;
    first.connect(roomsim);
    ASSERT_TRUE(first.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << first.trace();
    RoomsimClient second;
    second.connect(roomsim, 0, QStringLiteral("Sam Second"));
    ASSERT_TRUE(second.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << second.trace();
    ASSERT_TRUE(first.user && second.user);

    // The demo library names roomsim's own pages, the placeholders left for the client.
    const auto lists = invokes(roomsim, 1, {QStringLiteral("notifyDocumentsList")});
    ASSERT_FALSE(lists.isEmpty());
    const QJsonObject welcome = argument(lists.first()).toArray().at(0).toObject();
    const QString address =
        welcome.value("pages").toArray().at(1).toObject().value("url").toString();
    EXPECT_EQ(address,
              "http://127.0.42.1:8080/pages/2.png?session={session.key}&token={user.token}");

    const auto page = [&](const QString &session, const QString &token, int n = 2) {
        return QStringLiteral("http://127.0.42.1:8080/pages/%1.png?session=%2&token=%3")
            .arg(n)
            .arg(session, token);
    };
    const QString key = first.user->SessionKey();
    const QString token = first.user->SecurityToken();
    QNetworkAccessManager net;
    QByteArray body;
    EXPECT_EQ(statusOf(net, page(key, token), &body), 200);
    const QImage image = QImage::fromData(body, "PNG");
    EXPECT_EQ(image.size(), QSize(960, 720));

    const struct {
        QString url;
        int status;
    } cases[] = {
        {page(second.user->SessionKey(), second.user->SecurityToken(), 12), 200},
        {page(key, token, 13), 404},
        {page(key, "wrong"), 403},
        {page("wrong", token), 403},
        {page(key, second.user->SecurityToken()), 403}, // two clients' halves
        {page(key, ""), 403},
        {"http://127.0.42.1:8080/pages/2.png", 403},
    };
    for (const auto &c : cases)
        EXPECT_EQ(statusOf(net, c.url), c.status) << c.url.toStdString();

    // A client that went has no pages any more.
    second.gateway.close();
    ASSERT_TRUE(roomsim.waitForJournal([](const RoomsimFixture::Entries &j) {
        for (const QJsonObject &e : j)
            if (e.value("kind") == "close" && e.value("client").toInt() == 2)
                return true;
        return false;
    }));
    EXPECT_EQ(statusOf(net, page(second.user->SessionKey(), second.user->SecurityToken())), 403);

    int refused = 0;
    for (const QJsonObject &e : roomsim.journal(QStringLiteral("http")))
        refused +=
            e.value("status").toInt() == 403 && e.value("target").toString().startsWith("/pages/");
    EXPECT_EQ(refused, 6);
}

TEST(RoomsimBoardsE2E, AScriptedPresenterLoadsDrawsAndTurnsPagesForEveryone)
{
    const QJsonArray earlier{
        QJsonArray{"whiteboard", 0, "draw",
                   QJsonArray{"paint", QJsonArray{QJsonArray{"point", 1, 1, 2, 2}}, 0, 2, 0, 4, 1,
                              1, 1, 1, "paint4"}}};
    const auto at = [](int ms, QJsonObject action) {
        action.insert("atMs", ms);
        return action;
    };
    const QJsonArray actions{
        at(200, {{"do", "load"}, {"key", "lesson.pdf"}}),
        at(400, {{"do", "draw"}, {"points", QJsonArray{QJsonArray{10, 10}, QJsonArray{50, 30}}}}),
        at(600, {{"do", "page"}, {"page", 2}}),
        at(800, {{"do", "draw"},
                 {"points", QJsonArray{QJsonArray{5, 5}, QJsonArray{6, 9}}},
                 {"color", 255},
                 {"weight", 3}}),
        at(900, {{"do", "load"}, {"key", "not-in-the-library"}}),
    };
    RoomsimFixture roomsim(QStringLiteral("127.0.42.2"));
    roomsim.setRooms(roomWith(
        {{"whiteboards", QJsonArray{QJsonObject{{"id", "_whiteboard_two"}, {"commands", earlier}}}},
         {"participants", QJsonArray{QJsonObject{{"name", "Pia Presenter"},
                                                 {"role", "teacher"},
                                                 {"afterEntries", 1},
                                                 {"actions", actions}}}}}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    RoomsimClient client;
    client.connect(roomsim);
    ASSERT_TRUE(client.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << client.trace();

    const QStringList board{"notifyNewDocumentInWhiteboard", "sendVarsToWhiteboard",
                            "notifyDocumentPageChanged"};
    ASSERT_TRUE(
        RoomsimFixture::waitFor([&] { return invokes(roomsim, 1, board).size() >= 4; }, 5000));
    RoomsimFixture::waitFor([] { return false; }, 400);
    const auto got = invokes(roomsim, 1, board);
    ASSERT_EQ(got.size(), 4) << "the unknown key is not announced";
    EXPECT_EQ(got[0].value("method"), "notifyNewDocumentInWhiteboard");
    EXPECT_EQ(argument(got[0], 0), "lesson.pdf");
    EXPECT_EQ(argument(got[0], 1), "_whiteboard");
    EXPECT_EQ(got[1].value("method"), "sendVarsToWhiteboard");
    const QJsonArray first = argument(got[1]).toArray();
    EXPECT_EQ(first.at(0), "whiteboard");
    EXPECT_EQ(first.at(2), "draw");
    const QJsonObject stroke = first.at(3).toObject();
    EXPECT_EQ(stroke.value("0"), "paint");
    EXPECT_EQ(stroke.value("10"), "paint5") << "the counter follows the room's strokes";
    EXPECT_EQ(stroke.value("4").toInt(), 0xff0000) << "red by default";
    EXPECT_EQ(got[2].value("method"), "notifyDocumentPageChanged");
    EXPECT_EQ(argument(got[2]).toInt(), 2);
    EXPECT_EQ(argument(got[3]).toArray().at(3).toObject().value("10"), "paint6");

    // A late joiner: page 2 with only the stroke drawn since the turn.
    RoomsimClient late;
    late.connect(roomsim, 0, QStringLiteral("Late Comer"));
    ASSERT_TRUE(late.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << late.trace();
    const QJsonObject one = boardOf(statusFor(roomsim, 2), "_whiteboard");
    EXPECT_EQ(one.value("currentDocument").toObject(),
              (QJsonObject{{"key", "lesson.pdf"}, {"page", 2}}));
    ASSERT_EQ(one.value("commands").toArray().size(), 1);
    EXPECT_EQ(one.value("commands").toArray().at(0).toArray().at(3).toObject().value("10"),
              "paint6");
}

TEST(RoomsimBoardsE2E, BoardCallsReachTheOthersAndTheStatusKeepsWhatEachBoardShows)
{
    RoomsimFixture roomsim(QStringLiteral("127.0.42.3"));
    roomsim.setRooms(roomWith({}));
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    RoomsimClient a;
    a.connect(roomsim, 0, QStringLiteral("Ana Teacher"));
    ASSERT_TRUE(a.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << a.trace();
    RoomsimClient b;
    b.connect(roomsim, 0, QStringLiteral("Bea Student"));
    ASSERT_TRUE(b.waitFor(GatewayEvent::EVENT_ROOMENTERED)) << b.trace();
    WhiteboardGateway boards(a.gateway);
    DocumentsGateway documents(a.gateway);
    const amf::Value stroke = amf::Value::strictArray(
        {"paint", amf::Value::strictArray({amf::Value::strictArray({"point", 1, 1, 9, 9})}), 0, 2,
         0.0, 3, 1, 1, 8, 8, "paint3"});

    documents.loadDocumentToWhiteboard(QStringLiteral("lesson.pdf"));
    boards.sendCommandToWhiteboard(QStringLiteral("draw"), stroke);
    documents.changeDocumentPage(3);
    boards.sendCommandToWhiteboard(QStringLiteral("draw"), stroke);
    const QStringList relayed{"notifyNewDocumentInWhiteboard", "sendVarsToWhiteboard",
                              "notifyDocumentPageChanged"};
    ASSERT_TRUE(
        RoomsimFixture::waitFor([&] { return invokes(roomsim, 2, relayed).size() == 4; }, 5000));
    RoomsimFixture::waitFor([] { return false; }, 300);
    // The loader hears of its document (it shows it then); its strokes and pages are its own.
    const auto toA = invokes(roomsim, 1, relayed);
    ASSERT_EQ(toA.size(), 1);
    EXPECT_EQ(toA[0].value("method"), "notifyNewDocumentInWhiteboard");
    QStringList toB;
    for (const QJsonObject &e : invokes(roomsim, 2, relayed))
        toB << e.value("method").toString();
    EXPECT_EQ(toB, relayed + QStringList{"sendVarsToWhiteboard"});

    const auto late = [&](const QString &name, int number) {
        auto c = std::make_unique<RoomsimClient>();
        c->connect(roomsim, 0, name);
        EXPECT_TRUE(c->waitFor(GatewayEvent::EVENT_ROOMENTERED)) << c->trace();
        return boardOf(statusFor(roomsim, number), "_whiteboard");
    };
    QJsonObject one = late("Cy Late", 3);
    EXPECT_EQ(one.value("currentDocument").toObject().value("page").toInt(), 3);
    EXPECT_EQ(one.value("commands").toArray().size(), 1);

    // A video in the document's place: the strokes go, and the status names the video alone.
    boards.loadVideo(QStringLiteral("clip.flv"), 0);
    ASSERT_TRUE(RoomsimFixture::waitFor(
        [&] { return !invokes(roomsim, 2, {QStringLiteral("notifyVideoLoaded")}).isEmpty(); }));
    one = late("Di Late", 4);
    EXPECT_FALSE(one.contains("currentDocument"));
    EXPECT_EQ(one.value("currentVideo").toObject().value("url"),
              "http://127.0.42.3:8080/media/clip.flv");
    EXPECT_TRUE(one.value("commands").toArray().isEmpty());

    // A stroke on the video, then the document again: the stroke goes with the video.
    boards.sendCommandToWhiteboard(QStringLiteral("draw"), stroke);
    documents.loadDocumentToWhiteboard(QStringLiteral("lesson.pdf"));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return invokes(roomsim, 1, relayed).size() == 2; }));
    one = late("Ed Late", 5);
    EXPECT_EQ(one.value("currentDocument").toObject().value("page").toInt(), 1);
    EXPECT_FALSE(one.contains("currentVideo"));
    EXPECT_TRUE(one.value("commands").toArray().isEmpty());

    // A "clear" empties the board, its content too.
    boards.sendCommandToWhiteboard(QStringLiteral("draw"), stroke);
    boards.sendCommandToWhiteboard(QStringLiteral("clear"));
    ASSERT_TRUE(RoomsimFixture::waitFor([&] { return invokes(roomsim, 2, relayed).size() == 8; }));
    one = late("Flo Late", 6);
    EXPECT_FALSE(one.contains("currentDocument"));
    EXPECT_FALSE(one.contains("currentVideo"));
    EXPECT_TRUE(one.value("commands").toArray().isEmpty());
}

} // namespace
