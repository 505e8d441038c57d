// Hostile input from a scripted server, before and after the connect
// succeeded, never a crash: chunk-level rows end the client's connection with
// a status; a complete message whose body does not decode is dropped and the
// next command still arrives. And the long message an entered connection must
// take.
#include "loopbackhelpers.h"
#include "platform/rtmp/commandmessage.h"
#include "platform/rtmp/rtmpconnection.h"
#include "platform/rtmp/rtmpprotocol.h"
#include "rtmptesthelpers.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vz;
using namespace vz::rtmp;
using namespace vz::rtmp::test;

namespace {

// What the script sends: raw bytes, or a message chunked by the server's encoder.
struct Hostile {
    const char *name;
    QByteArray raw;
    std::optional<RtmpMessage> message;
    bool dropped = false; // body-level: the connection stays
    // Raw bytes too many to build for every row's name: made when sent.
    std::function<QByteArray()> makeRaw = {};
};

const QString kNextCode = QStringLiteral("Test.Next");

// An onStatus on the connection with a code of no meaning to the client: it is
// passed on as a status, which shows the connection still reads commands.
RtmpMessage nextStatus()
{
    CommandMessage c;
    c.name = QStringLiteral("onStatus");
    amf::Value info = amf::Value::object();
    info.set(QStringLiteral("level"), QStringLiteral("status"));
    info.set(QStringLiteral("code"), kNextCode);
    c.args.push_back(info);
    return c.toMessage(false);
}

// Accepts one client, does the server handshake and, on the client's connect,
// optionally answers it and then sends the hostile input.
class ScriptedServer : public QObject {
public:
    ScriptedServer(Hostile hostile, bool acceptFirst)
        : m_hostile(std::move(hostile)), m_acceptFirst(acceptFirst)
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            m_socket = m_server.nextPendingConnection();
            m_protocol =
                std::make_unique<RtmpProtocol>(RtmpProtocol::Role::Server, RtmpLimits(),
                                               [this](const QByteArray &b) { m_socket->write(b); });
            connect(m_socket, &QTcpSocket::readyRead, this, &ScriptedServer::onRead);
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    void onRead()
    {
        m_protocol->feed(m_socket->readAll());
        while (std::optional<RtmpMessage> m = m_protocol->next()) {
            std::optional<CommandMessage> c = CommandMessage::decode(*m);
            if (!c || c->name != QLatin1String("connect"))
                continue;
            if (m_acceptFirst)
                sendConnectResult();
            if (m_hostile.message)
                m_protocol->send(*m_hostile.message);
            else
                m_socket->write(m_hostile.makeRaw ? m_hostile.makeRaw() : m_hostile.raw);
            // The next command: a status after the connect, else the late answer.
            if (m_acceptFirst)
                m_protocol->send(nextStatus());
            else
                sendConnectResult();
        }
    }
    void sendConnectResult()
    {
        CommandMessage reply;
        reply.name = QStringLiteral("_result");
        reply.transactionId = 1;
        amf::Value info = amf::Value::object();
        info.set(QStringLiteral("code"), status::ConnectSuccess);
        reply.args.push_back(info);
        m_protocol->send(reply.toMessage(false));
    }

    Hostile m_hostile;
    bool m_acceptFirst;
    QTcpServer m_server;
    QTcpSocket *m_socket = nullptr;
    std::unique_ptr<RtmpProtocol> m_protocol;
};

RtmpMessage command(quint8 type, const QByteArray &payload)
{
    return message(10, type, 0, 0, payload);
}

QByteArray nested(int depth)
{
    QByteArray b = hex("02 0008 6f6e537461747573 00 0000000000000000 05"); // "onStatus", 0, null
    for (int i = 0; i < depth; ++i)
        b += hex("0a 00000001");
    return b + hex("05");
}

// Chunk streams that each announce the longest message and leave it unfinished: before the
// connect is answered the first length is over its cap; after it the unfinished bytes pass
// the cap over all streams (64 MiB).
QByteArray unfinishedLongMessages()
{
    const quint32 chunk = 8u << 20;
    QByteArray b = type0(2, 0, 4, 1, 0) + be32(chunk);
    const QByteArray body = pattern(int(chunk));
    for (int csid = 3; csid < 12; ++csid)
        b += type0(csid, 0, 0xFFFFFF, 20, 0) + body;
    return b;
}

std::vector<Hostile> rows()
{
    return {
        {"unfinishedLongMessages", {}, std::nullopt, false, unfinishedLongMessages},
        {"chunkSize2p31m1", type0(2, 0, 4, 1, 0) + be32(0x7FFFFFFF) + pattern(64), std::nullopt},
        {"nesting10000", {}, command(20, nested(10000)), true},
        {"amf3ReferencePastTable",
         {},
         command(17, hex("00 02 0001 78 00 0000000000000000 05 11 0a 02")),
         true},
        {"amf0LongString4GiB",
         {},
         command(20, hex("02 0001 78 00 0000000000000000 05 0c ffffffff") + pattern(100)),
         true},
        {"continuationWithoutHeader", hex("ff") + pattern(32), std::nullopt},
    };
}

class HostileRows : public ::testing::TestWithParam<std::tuple<int, bool>> {};

} // namespace

TEST_P(HostileRows, EndTheConnectionOrAreDropped)
{
    const auto [row, acceptFirst] = GetParam();
    const Hostile hostile = rows().at(row);
    SCOPED_TRACE(hostile.name);
    ScriptedServer server(hostile, acceptFirst);
    RtmpConnection client;
    StatusLog log;
    log.attach(client);
    client.connectTo(QStringLiteral("rtmp://127.0.0.1:%1/app").arg(server.port()), {});
    if (hostile.dropped) {
        const int expected = acceptFirst ? 2 : 1;
        ASSERT_TRUE(waitFor([&] { return log.count() >= expected; }, 5000)) << log.count();
        EXPECT_EQ(log.code(0), status::ConnectSuccess);
        if (acceptFirst) {
            EXPECT_EQ(log.code(1), kNextCode);
        }
        EXPECT_TRUE(client.isConnected());
        settle();
        EXPECT_EQ(log.count(), expected);
        return;
    }
    const int expected = acceptFirst ? 2 : 1;
    ASSERT_TRUE(waitFor([&] { return log.count() >= expected; }, 5000)) << log.count();
    if (acceptFirst) {
        EXPECT_EQ(log.code(0), status::ConnectSuccess);
        EXPECT_EQ(log.code(1), status::ConnectClosed);
    } else {
        EXPECT_EQ(log.code(0), status::ConnectFailed);
    }
    EXPECT_FALSE(log.infos.back().get(QStringLiteral("description")).toString().isEmpty());
    EXPECT_FALSE(client.isConnected());
    settle();
    EXPECT_EQ(log.count(), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileRows,
                         ::testing::Combine(::testing::Range(0, 6), ::testing::Bool()),
                         [](const auto &info) {
                             return std::string(rows().at(std::get<0>(info.param)).name) +
                                    (std::get<1>(info.param) ? "_afterSuccess" : "_beforeSuccess");
                         });

namespace {

class RecordingClient final : public ClientObject {
public:
    std::optional<amf::Value> invokeClientMethod(const QString &name,
                                                 const amf::List &args) override
    {
        names << name;
        if (!args.empty())
            lastText = args.back().toString();
        return amf::Value::null();
    }
    QStringList names;
    QString lastText;
};

} // namespace

// Once the connect is answered a message longer than the connect's cap (a long lesson's board
// status: 12 MiB here, in 128-byte chunks) reaches the client whole; the connection stays.
TEST(LongMessages, AnEnteredConnectionTakesAMessageOverTheConnectsCap)
{
    const RtmpLimits limits;
    const qsizetype length = 12 << 20;
    ASSERT_GT(length, qsizetype(limits.maxMessageLength));
    CommandMessage board;
    board.name = QStringLiteral("receiveStatus");
    board.args.push_back(amf::Value(QString(length, QLatin1Char('s'))));
    ScriptedServer server({"longStatus", {}, board.toMessage(false)}, true);
    RtmpConnection client;
    RecordingClient methods;
    client.setClient(&methods);
    StatusLog log;
    log.attach(client);
    client.connectTo(QStringLiteral("rtmp://127.0.0.1:%1/app").arg(server.port()), {});
    // The scripted server follows the message with a status of no meaning ("Test.Next"), which
    // a slow build may read in the same go; any other status would be the connection's end.
    const auto ended = [&] {
        for (int i = 1; i < log.count(); ++i)
            if (log.code(i) != kNextCode)
                return true;
        return false;
    };
    ASSERT_TRUE(waitFor([&] { return !methods.names.isEmpty() || ended(); }, 20000));
    ASSERT_GE(log.count(), 1);
    EXPECT_FALSE(ended());
    EXPECT_EQ(log.code(0), status::ConnectSuccess);
    EXPECT_EQ(methods.names, QStringList{QStringLiteral("receiveStatus")});
    EXPECT_EQ(methods.lastText.size(), length);
    EXPECT_TRUE(client.isConnected());
}
