// The main gateway on the real RTMP connection against an in-process server on
// a loopback address of its own: real sockets, the real event loop, every wait
// bounded.
#include "gateway/events/gatewayevent.h"
#include "gateway/events/setcurrentparticipantevent.h"
#include "gateway/gateways/zymgateway.h"
#include "platform/rtmp/rtmpserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vz;
using rtmp::RtmpServer;
using rtmp::RtmpServerSession;

namespace {

const QHostAddress kAddress(QStringLiteral("127.0.0.61"));

bool waitFor(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

TEST(ZymGatewayE2E, ConnectsAndEntersTheRoom)
{
    RtmpServer server;
    ASSERT_TRUE(server.listen(kAddress, 0)) << server.errorString().toStdString();

    std::vector<RtmpServerSession::ConnectRequest> requests;
    std::vector<QString> calls;
    std::vector<std::pair<bool, amf::Value>> replies;
    QPointer<RtmpServerSession> session;
    QObject::connect(&server, &RtmpServer::newSession, [&](RtmpServerSession *s) {
        session = s;
        QObject::connect(s, &RtmpServerSession::connectRequested, s, [&, s](const auto &request) {
            requests.push_back(request);
            s->accept();
        });
        QObject::connect(s, &RtmpServerSession::callReceived, s, [&, s](const auto &call) {
            calls.push_back(call.name);
            if (call.name != QLatin1String("enterEventRoom"))
                return;
            // The room arrives as callbacks before the answer, as the service does it.
            s->invoke(QStringLiteral("setCurrentParticipant"),
                      {QStringLiteral(R"({"clientId":"c-17","isTeacher":true})")});
            s->invoke(QStringLiteral("noSuchCallback"), {},
                      [&](bool ok, const amf::Value &v) { replies.emplace_back(ok, v); });
            s->sendResult(call.transactionId, amf::Value::null());
        });
    });

    ZymGateway gateway;
    QStringList events;
    QString currentUser;
    for (const QString &type :
         {GatewayEvent::EVENT_CONNECTIONSUCCESS, GatewayEvent::EVENT_ROOMENTERED,
          GatewayEvent::EVENT_CONNECTIONCLOSED, GatewayEvent::EVENT_CONNECTIONFAILED,
          QStringLiteral("notifyGoingToReconnect"), QStringLiteral("connectionException"),
          QStringLiteral("callFailed")})
        gateway.addEventListener(type, [&](Event &e) { events << e.type(); });
    gateway.addEventListener(GatewayEvent::EVENT_CONNECTIONSUCCESS,
                             [&](Event &) { gateway.enterRoom(); });
    gateway.on<SetCurrentParticipantEvent>(
        SetCurrentParticipantEvent::EVENT_SETCURRENTPARTICIPANT,
        [&](SetCurrentParticipantEvent &e) { currentUser = e.User()->ClientId(); });

    auto params = std::make_shared<ConnectionParameters>(
        kAddress.toString(), QStringLiteral("app"), QStringLiteral("en-US"), QStringLiteral("ext"),
        QStringLiteral("inst"), QStringLiteral("event"), QStringLiteral("Zor%20Deru"),
        QStringLiteral("tok"), QString::number(server.port()));
    gateway.connectToServer(params, 10000, QStringLiteral("test device"), true, true,
                            QStringLiteral("1.0"));

    ASSERT_TRUE(waitFor([&] { return events.contains("roomEntered"); }))
        << events.join(' ').toStdString();
    ASSERT_TRUE(waitFor([&] { return !replies.empty(); }));
    EXPECT_EQ(events.join(' '), "connectionSuccess roomEntered");
    EXPECT_EQ(currentUser, "c-17");
    // A name outside the table is refused with an error.
    EXPECT_FALSE(replies[0].first);

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].app, "app/ext/inst/event");
    ASSERT_EQ(requests[0].args.size(), 1u);
    const amf::Value &map = requests[0].args[0];
    EXPECT_TRUE(map.isEcmaArray() || map.isObject());
    EXPECT_EQ(map.get("userSecurityToken").toString(), "tok");
    EXPECT_EQ(map.get("displayName").toString(), "Zor Deru");
    EXPECT_EQ(map.get("fromPhone").toString(), "true");
    EXPECT_EQ(map.get("fromTablet").toString(), "false");
    EXPECT_EQ(calls, std::vector<QString>{QStringLiteral("enterEventRoom")});

    // Closing from the client side raises nothing.
    gateway.close();
    ASSERT_TRUE(waitFor(
        [&] { return session.isNull() || session->state() == RtmpServerSession::State::Closed; }));
    EXPECT_EQ(events.join(' '), "connectionSuccess roomEntered");
}
