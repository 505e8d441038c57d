// The client against our own server, in one process over 127.0.0.1, for both
// transports: real sockets, the real event loop, every wait bounded.
#include "loopbackhelpers.h"
#include "loopbackserver.h"
#include "platform/rtmp/rtmpconnection.h"
#include "platform/time/timer.h"
#include "rtmptesthelpers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vz;
using namespace vz::rtmp;
using namespace vz::rtmp::test;

namespace {

class Loopback : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override
    {
        log = StatusLog();
        server = std::make_unique<Server>(GetParam());
        client = std::make_unique<RtmpConnection>();
        log.attach(*client);
        client->setClient(&table);
    }
    bool connectAccepted()
    {
        server->onConnect = acceptAll;
        client->connectTo(server->url(), {connectMap()});
        return waitFor([&] { return log.count() > 0; }) && log.code() == status::ConnectSuccess;
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<RtmpConnection> client;
    StatusLog log;
    TableClient table;
};

} // namespace

TEST_P(Loopback, ConnectIsSeenByTheServerAndAccepted)
{
    ASSERT_TRUE(connectAccepted()) << log.last().toStdString();
    EXPECT_TRUE(client->isConnected());
    ASSERT_EQ(server->requests.size(), 1u);
    const auto &req = server->requests[0];
    EXPECT_EQ(req.app, QStringLiteral("app/ext/inst/event"));
    EXPECT_EQ(req.tcUrl, server->url().replace(0, GetParam() == Transport::Rtmp ? 4 : 5,
                                               GetParam() == Transport::Rtmp ? "rtmp" : "rtmpt"));
    EXPECT_EQ(req.objectEncoding, 0);
    EXPECT_TRUE(req.commandObject.get(QStringLiteral("flashVer")).isString());
    ASSERT_EQ(req.args.size(), 1u);
    EXPECT_TRUE(req.args[0].isEcmaArray());
    EXPECT_EQ(req.args[0], connectMap());
    EXPECT_EQ(log.infos[0].get(QStringLiteral("level")).toString(), QStringLiteral("status"));
    settle();
    EXPECT_EQ(log.count(), 1);
}

TEST_P(Loopback, RejectionCarriesTheServersInfoWithAndWithoutApplication)
{
    for (bool withApplication : {true, false}) {
        SCOPED_TRACE(withApplication);
        SetUp();
        server->onConnect = [withApplication](RtmpServerSession *s, const auto &) {
            amf::Value info = amf::Value::object();
            info.set(QStringLiteral("description"), amf::Value("room full"));
            if (withApplication)
                info.set(QStringLiteral("application"),
                         amf::Value::object({{QStringLiteral("reason"), amf::Value("full")}}));
            s->reject(info);
        };
        client->connectTo(server->url(), {connectMap()});
        ASSERT_TRUE(waitFor([&] { return log.count() > 0; }));
        EXPECT_EQ(log.code(), status::ConnectRejected);
        EXPECT_EQ(log.infos[0].get(QStringLiteral("level")).toString(), QStringLiteral("error"));
        EXPECT_EQ(log.infos[0].get(QStringLiteral("description")).toString(),
                  QStringLiteral("room full"));
        EXPECT_EQ(log.infos[0].has(QStringLiteral("application")), withApplication);
        if (withApplication) {
            EXPECT_EQ(log.infos[0].get(QStringLiteral("application")).get(QStringLiteral("reason")),
                      amf::Value("full"));
        }
        EXPECT_FALSE(client->isConnected());
        settle(); // the server's close that follows raises nothing more
        EXPECT_EQ(log.count(), 1);
    }
}

TEST_P(Loopback, LateRejectionStillReachesTheClient)
{
    // The server decides some time after the connect arrived, and lets its
    // session go at once: over RTMPT the answer waits for the client's next poll.
    server->onConnect = [](RtmpServerSession *s, const auto &) {
        QPointer<RtmpServerSession> session(s);
        Timer::callLater(60, nullptr, [session] {
            if (!session)
                return;
            session->reject(amf::Value::object(
                {{QStringLiteral("application"), amf::Value("message.error.full")}}));
            session->deleteLater();
        });
    };
    client->connectTo(server->url(), {connectMap()});
    ASSERT_TRUE(waitFor([&] { return log.count() > 0; }));
    EXPECT_EQ(log.code(), status::ConnectRejected);
    EXPECT_EQ(log.infos[0].get(QStringLiteral("application")), amf::Value("message.error.full"));
}

TEST_P(Loopback, CallResultAndCallError)
{
    ASSERT_TRUE(connectAccepted());
    server->onCall = [](RtmpServerSession *s, const RtmpServerSession::IncomingCall &c) {
        if (c.name == QLatin1String("add")) {
            s->sendResult(c.transactionId, c.args.at(0).toNumber() + c.args.at(1).toNumber());
        } else {
            amf::Value info = amf::Value::object();
            info.set(QStringLiteral("application"), amf::Value("NoSuchRoom"));
            info.set(QStringLiteral("parameters"), amf::Value("p"));
            s->sendError(c.transactionId, info);
        }
    };
    std::vector<amf::Value> results;
    client->call(QStringLiteral("add"), [&](const amf::Value &v) { results.push_back(v); },
                 {amf::Value(2.0), amf::Value(3.0)});
    client->call(QStringLiteral("enterRoom"), [&](const amf::Value &v) { results.push_back(v); },
                 {amf::Value::strictArray({amf::Value(1.0)})});
    ASSERT_TRUE(waitFor([&] { return log.count() >= 2; }));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].toNumber(), 5.0);
    EXPECT_EQ(log.code(1), status::CallFailed);
    EXPECT_EQ(log.infos[1].get(QStringLiteral("application")).toString(),
              QStringLiteral("NoSuchRoom"));
    EXPECT_EQ(log.infos[1].get(QStringLiteral("parameters")).toString(), QStringLiteral("p"));
    ASSERT_EQ(server->calls.size(), 2u);
    EXPECT_TRUE(server->calls[1].args.at(0).isStrictArray()); // an array stays one argument
    EXPECT_NE(server->calls[0].transactionId, server->calls[1].transactionId);
}

TEST_P(Loopback, ServerInvokesClientMethods)
{
    ASSERT_TRUE(connectAccepted());
    std::vector<std::pair<bool, amf::Value>> replies;
    auto record = [&](bool ok, const amf::Value &v) { replies.emplace_back(ok, v); };
    RtmpServerSession *s = server->session();
    s->invoke(QStringLiteral("echo"), {amf::Value("{\"a\":1}")}, record);
    s->invoke(QStringLiteral("nothing"), {}, record);
    s->invoke(QStringLiteral("unknownMethod"), {}, record);
    s->invoke(QStringLiteral("unknownNoAnswer"), {}); // transaction 0: nothing comes back
    ASSERT_TRUE(waitFor([&] { return replies.size() >= 3 && table.invoked.size() >= 4; }));
    settle();
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_TRUE(replies[0].first);
    EXPECT_EQ(replies[0].second.toString(), QStringLiteral("{\"a\":1}"));
    EXPECT_TRUE(replies[1].first);
    EXPECT_TRUE(replies[1].second.isUndefined());
    EXPECT_FALSE(replies[2].first);
    EXPECT_EQ(replies[2].second.get(QStringLiteral("code")).toString(), status::CallFailed);
    EXPECT_EQ(log.count(), 1); // only the connect success
}

TEST_P(Loopback, CloseRaisesNothingAndTheServerSeesTheEnd)
{
    ASSERT_TRUE(connectAccepted());
    client->close();
    EXPECT_FALSE(client->isConnected());
    ASSERT_TRUE(waitFor([&] { return !server->closedReasons.empty(); }));
    settle();
    EXPECT_EQ(log.count(), 1);
    client->call(QStringLiteral("late"), {}, {}); // dropped
    settle();
    EXPECT_EQ(server->calls.size(), 0u);
}

TEST_P(Loopback, ServerDropAfterSuccessIsClosed)
{
    ASSERT_TRUE(connectAccepted());
    server->session()->close();
    ASSERT_TRUE(waitFor([&] { return log.count() >= 2; }, 5000));
    EXPECT_EQ(log.code(1), status::ConnectClosed);
    EXPECT_FALSE(client->isConnected());
    settle();
    EXPECT_EQ(log.count(), 2);
}

TEST_P(Loopback, ServerDropBeforeTheAnswerIsFailed)
{
    server->onConnect = [](RtmpServerSession *s, const auto &) { s->close(); };
    client->connectTo(server->url(), {connectMap()});
    ASSERT_TRUE(waitFor([&] { return log.count() > 0; }, 5000));
    EXPECT_EQ(log.code(), status::ConnectFailed);
    EXPECT_FALSE(log.infos[0].has(QStringLiteral("application")));
    settle();
    EXPECT_EQ(log.count(), 1);
}

TEST_P(Loopback, RefusedPortIsFailed)
{
    const QString scheme = GetParam() == Transport::Rtmp ? "rtmp" : "rtmpt";
    client->connectTo(QStringLiteral("%1://127.0.0.1:%2/app").arg(scheme).arg(unusedPort()), {});
    ASSERT_TRUE(waitFor([&] { return log.count() > 0; }));
    EXPECT_EQ(log.code(), status::ConnectFailed);
    EXPECT_EQ(log.infos[0].get(QStringLiteral("level")).toString(), QStringLiteral("error"));
}

TEST_P(Loopback, CreateStreamReturnsTheServersId)
{
    ASSERT_TRUE(connectAccepted());
    std::vector<quint32> ids;
    client->createStream([&](quint32 id) { ids.push_back(id); });
    client->createStream([&](quint32 id) { ids.push_back(id); });
    ASSERT_TRUE(waitFor([&] { return ids.size() == 2; }));
    EXPECT_EQ(ids, (std::vector<quint32>{1, 2}));
}

TEST_P(Loopback, Amf3CommandsRoundTrip)
{
    client->setCommandEncoding(RtmpConnection::CommandEncoding::Amf3);
    ASSERT_TRUE(connectAccepted());
    EXPECT_EQ(server->requests[0].objectEncoding, 3);
    server->onCall = [](RtmpServerSession *s, const RtmpServerSession::IncomingCall &c) {
        s->sendResult(c.transactionId, c.args.at(0));
    };
    std::vector<amf::Value> results;
    const amf::Value arg = amf::Value::object({{QStringLiteral("k"), amf::Value(7)}});
    client->call(QStringLiteral("echo"), [&](const amf::Value &v) { results.push_back(v); }, {arg});
    ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
    EXPECT_EQ(results[0].get(QStringLiteral("k")).toNumber(), 7);
}

TEST_P(Loopback, NothingOfAReplacedConnectionIsDelivered)
{
    // The server answers only when told; the first connection is replaced first.
    std::vector<RtmpServerSession *> pending;
    server->onConnect = [&](RtmpServerSession *s, const auto &) { pending.push_back(s); };
    auto first = std::make_unique<RtmpConnection>();
    StatusLog firstLog;
    firstLog.attach(*first);
    first->connectTo(server->url(), {});
    ASSERT_TRUE(waitFor([&] { return pending.size() == 1; }));
    first->close();
    client->connectTo(server->url(), {});
    ASSERT_TRUE(waitFor([&] { return pending.size() == 2; }));
    for (RtmpServerSession *s : pending)
        s->accept();
    ASSERT_TRUE(waitFor([&] { return log.count() > 0; }));
    settle();
    EXPECT_EQ(firstLog.count(), 0);
    EXPECT_EQ(log.code(), status::ConnectSuccess);
    first.reset();
    settle();
}

TEST_P(Loopback, ConnectionDestroyedInsideItsOwnStatusListener)
{
    server->onConnect = acceptAll;
    auto *c = new RtmpConnection();
    int seen = 0;
    c->on<NetStatusEvent>(NetStatusEvent::EVENT_NETSTATUS, [&](NetStatusEvent &) {
        ++seen;
        delete c;
    });
    c->connectTo(server->url(), {});
    ASSERT_TRUE(waitFor([&] { return seen > 0; }));
    settle();
    EXPECT_EQ(seen, 1);
}

INSTANTIATE_TEST_SUITE_P(Both, Loopback, ::testing::Values(Transport::Rtmp, Transport::Rtmpt),
                         [](const auto &info) {
                             return info.param == Transport::Rtmp ? "Rtmp" : "Rtmpt";
                         });

TEST(LoopbackAddress, BadAddressIsFailedFromTheEventLoop)
{
    RtmpConnection c;
    StatusLog log;
    log.attach(c);
    c.connectTo(QStringLiteral("http://127.0.0.1/app"), {});
    EXPECT_EQ(log.count(), 0);
    ASSERT_TRUE(waitFor([&] { return log.count() > 0; }));
    EXPECT_EQ(log.code(), status::ConnectFailed);
}
