// The RTMPT client's HTTP behaviour against a scripted front: one request in
// flight, the poll interval byte honoured, HTTP failures end the connection.
#include "loopbackhelpers.h"
#include "platform/rtmp/httprequestparser.h"
#include "platform/rtmp/rtmpconnection.h"
#include "platform/time/timer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::rtmp;
using namespace vz::rtmp::test;

namespace {

class ScriptedFront : public QObject {
public:
    struct Seen {
        QByteArray target;
        qint64 at;
    };
    int openStatus = 200;
    QByteArray openBody = "s1\n";
    QByteArray dataBody = QByteArray(1, '\x21'); // poll byte, no data
    int dataStatus = 200;
    int holdMs = 40;

    std::vector<Seen> seen;
    std::vector<qint64> answeredAt;
    int inFlight = 0;
    int maxInFlight = 0;

    ScriptedFront()
    {
        m_clock.start();
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                auto parser = std::make_shared<HttpRequestParser>();
                connect(s, &QTcpSocket::readyRead, this, [this, s, parser]() {
                    parser->append(s->readAll());
                    while (auto r = parser->next())
                        onRequest(s, *r);
                });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    int count(const char *command) const
    {
        int n = 0;
        for (const Seen &s : seen)
            n += s.target.startsWith(command);
        return n;
    }

private:
    void reply(QTcpSocket *s, int status, const QByteArray &body)
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n";
        out += "Content-Type: application/x-fcs\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
        s->write(out);
        --inFlight;
        answeredAt.push_back(m_clock.elapsed());
    }
    void onRequest(QTcpSocket *s, const HttpRequestParser::Request &r)
    {
        seen.push_back({r.target, m_clock.elapsed()});
        maxInFlight = std::max(maxInFlight, ++inFlight);
        if (r.target == "/open/1") {
            reply(s, openStatus, openBody);
            return;
        }
        QPointer<QTcpSocket> guard(s);
        Timer::callLater(holdMs, this, [this, guard]() {
            if (guard)
                reply(guard, dataStatus, dataBody);
        });
    }

    QTcpServer m_server;
    QElapsedTimer m_clock;
};

QString urlFor(const ScriptedFront &f)
{
    return QStringLiteral("rtmpt://127.0.0.1:%1/app").arg(f.port());
}

} // namespace

TEST(RtmptClient, OneRequestInFlightAndTheLongPollIntervalHonoured)
{
    ScriptedFront front; // answers every poll with 0x21 and no data
    RtmpConnection c;
    c.connectTo(urlFor(front), {});
    waitFor([] { return false; }, 1500);
    EXPECT_EQ(front.maxInFlight, 1);
    ASSERT_GE(front.seen.size(), 3u);
    EXPECT_EQ(front.seen[0].target, "/open/1");
    EXPECT_TRUE(front.seen[1].target.startsWith("/send/s1/")); // C0+C1
    EXPECT_TRUE(front.seen[2].target.startsWith("/idle/s1/"));
    // 0x21 asks for about half a second between an empty reply and the next poll.
    for (size_t i = 2; i < front.seen.size(); ++i)
        EXPECT_GE(front.seen[i].at - front.answeredAt[i - 1], 400) << i;
    EXPECT_LE(front.count("/idle/"), 3);
    c.close();
}

TEST(RtmptClient, AShortPollIntervalPollsOften)
{
    ScriptedFront front;
    front.dataBody = QByteArray(1, '\x01');
    front.holdMs = 5;
    RtmpConnection c;
    c.connectTo(urlFor(front), {});
    waitFor([] { return false; }, 600);
    EXPECT_EQ(front.maxInFlight, 1);
    EXPECT_GE(front.count("/idle/"), 8);
    // Sequence numbers increase by one per request.
    for (size_t i = 2; i < front.seen.size(); ++i) {
        const qsizetype a = front.seen[i - 1].target.lastIndexOf('/');
        const qsizetype b = front.seen[i].target.lastIndexOf('/');
        EXPECT_EQ(front.seen[i].target.mid(b + 1).toInt(),
                  front.seen[i - 1].target.mid(a + 1).toInt() + 1);
    }
    c.close();
}

struct FrontFailure {
    const char *name;
    int openStatus;
    QByteArray openBody;
    int dataStatus;
    QByteArray dataBody;
};

class RtmptClientFailure : public ::testing::TestWithParam<FrontFailure> {};

TEST_P(RtmptClientFailure, EndsTheConnectWithFailed)
{
    ScriptedFront front;
    front.openStatus = GetParam().openStatus;
    front.openBody = GetParam().openBody;
    front.dataStatus = GetParam().dataStatus;
    front.dataBody = GetParam().dataBody;
    RtmpConnection c;
    StatusLog log;
    log.attach(c);
    c.connectTo(urlFor(front), {});
    ASSERT_TRUE(waitFor([&] { return log.count() > 0; }));
    EXPECT_EQ(log.code(), status::ConnectFailed);
    settle();
    EXPECT_EQ(log.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RtmptClientFailure,
    ::testing::Values(FrontFailure{"openStatus500", 500, "s1\n", 200, QByteArray(1, '\1')},
                      FrontFailure{"openIdWithSlash", 200, "../x\n", 200, QByteArray(1, '\1')},
                      FrontFailure{"openEmpty", 200, "", 200, QByteArray(1, '\1')},
                      FrontFailure{"sendStatus404", 200, "s1\n", 404, QByteArray(1, '\1')},
                      FrontFailure{"sendEmptyBody", 200, "s1\n", 200, QByteArray()},
                      FrontFailure{"sendRedirect", 200, "s1\n", 302, QByteArray(1, '\1')}),
    [](const auto &info) { return std::string(info.param.name); });
