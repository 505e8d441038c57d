// Connect latency against nginx with its RTMP module on 127.0.0.1: our client
// against ffprobe's connect to the same server.
//
// Both clients connect through a small forwarding proxy that times each TCP
// connection from its accept to the moment nginx's connect answer
// ("NetConnection.Connect.Success") passes through. That span holds the
// handshake, the connect command and the answer, and leaves out what differs
// for reasons other than the protocol (ffprobe's process start, our object
// set-up). Our client is also timed in-process, connectTo() to the
// Connect.Success event. The ratio printed at the end is ffprobe's median
// over ours (above 1: ours is faster); then each figure in loopback round trips.
// The proxy acknowledges nginx at once, as our transport does: nginx's RTMP
// module writes its small messages without TCP_NODELAY, so a delayed
// acknowledgement held each next one back by 40 ms.
#include "../tests/platform/rtmp/peer/peerprocess.h"
#include "platform/rtmp/netstatusevent.h"
#include "platform/rtmp/rtmpconnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace vz;
using namespace vz::rtmp;
using namespace vz::rtmp::test;

namespace {

bool spin(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Sends a delayed acknowledgement now (Linux), as our transport does after each read: the
// proxy must not hold nginx's next small message back for 40 ms on its own account.
void acknowledgeAtOnce(QTcpSocket *socket)
{
#ifdef Q_OS_LINUX
    const int one = 1;
    if (socket->socketDescriptor() >= 0)
        ::setsockopt(int(socket->socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
#else
    Q_UNUSED(socket);
#endif
}

// Forwards 127.0.0.1:port() to the target and times each connection.
class TimingProxy : public QObject {
public:
    explicit TimingProxy(quint16 target) : m_target(target)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &TimingProxy::onConnection);
    }
    quint16 port() const { return m_server.serverPort(); }
    // Seconds from accept to the connect answer, one per finished connect.
    std::vector<double> spans;

private:
    void onConnection()
    {
        while (QTcpSocket *client = m_server.nextPendingConnection()) {
            auto clock = std::make_shared<QElapsedTimer>();
            clock->start();
            auto *upstream = new QTcpSocket(client);
            auto seen = std::make_shared<QByteArray>();
            auto done = std::make_shared<bool>(false);
            client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            auto pendingUp = std::make_shared<QByteArray>();
            connect(upstream, &QTcpSocket::connected, upstream, [upstream, pendingUp]() {
                upstream->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                upstream->write(*pendingUp);
                pendingUp->clear();
            });
            connect(client, &QTcpSocket::readyRead, client, [client, upstream, pendingUp]() {
                const QByteArray b = client->readAll();
                if (upstream->state() == QAbstractSocket::ConnectedState)
                    upstream->write(b);
                else
                    pendingUp->append(b);
            });
            connect(upstream, &QTcpSocket::readyRead, upstream,
                    [this, client, upstream, seen, done, clock]() {
                        const QByteArray b = upstream->readAll();
                        acknowledgeAtOnce(upstream);
                        client->write(b);
                        if (*done)
                            return;
                        seen->append(b);
                        if (seen->contains("NetConnection.Connect.Success")) {
                            *done = true;
                            client->flush();
                            spans.push_back(double(clock->nsecsElapsed()) / 1e9);
                        }
                    });
            auto finish = [client]() { client->deleteLater(); };
            connect(client, &QTcpSocket::disconnected, client, finish);
            connect(upstream, &QTcpSocket::disconnected, client, finish);
            upstream->connectToHost(QStringLiteral("127.0.0.1"), m_target);
        }
    }

    QTcpServer m_server;
    quint16 m_target;
};

struct Setup {
    NginxRtmp nginx;
    std::unique_ptr<TimingProxy> proxy;
    QString ffprobe;
    std::vector<double> ourInProcess;
    std::vector<double> ourWire;
    std::vector<double> ffprobeWire;
};
Setup *g = nullptr;

// range(0): 1 through the proxy, 0 straight to nginx.
void BM_OurClientConnect(benchmark::State &state)
{
    const bool viaProxy = state.range(0) == 1;
    const quint16 port = viaProxy ? g->proxy->port() : g->nginx.port();
    for (auto _ : state) {
        const size_t before = g->proxy->spans.size();
        RtmpConnection c;
        bool ok = false, ended = false;
        c.on<NetStatusEvent>(NetStatusEvent::EVENT_NETSTATUS, [&](NetStatusEvent &e) {
            ok = e.code() == status::ConnectSuccess;
            ended = true;
        });
        QElapsedTimer t;
        t.start();
        c.connectTo(QStringLiteral("rtmp://127.0.0.1:%1/live").arg(port), {});
        if (!spin([&] { return ended; }, 5000) || !ok) {
            state.SkipWithError("connect failed");
            return;
        }
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        if (viaProxy) {
            spin([&] { return g->proxy->spans.size() > before; }, 2000);
            if (g->proxy->spans.size() > before)
                g->ourWire.push_back(g->proxy->spans.back());
        } else {
            g->ourInProcess.push_back(seconds);
        }
        c.close();
    }
}

void BM_FfprobeConnect(benchmark::State &state)
{
    for (auto _ : state) {
        const size_t before = g->proxy->spans.size();
        PeerProcess p;
        if (!p.start(g->ffprobe,
                     {QStringLiteral("-v"), QStringLiteral("quiet"), QStringLiteral("-rw_timeout"),
                      QStringLiteral("5000000"),
                      QStringLiteral("rtmp://127.0.0.1:%1/live/bench").arg(g->proxy->port())})) {
            state.SkipWithError("ffprobe did not start");
            return;
        }
        if (!spin([&] { return g->proxy->spans.size() > before; }, 10000)) {
            state.SkipWithError("ffprobe did not connect");
            return;
        }
        const double seconds = g->proxy->spans.back();
        state.SetIterationTime(seconds);
        g->ffprobeWire.push_back(seconds);
        p.stop();
    }
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

BENCHMARK(BM_OurClientConnect)
    ->ArgName("viaProxy")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100);
BENCHMARK(BM_FfprobeConnect)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

// The loopback round trip in this process: one byte to an echoing socket and back, both
// without Nagle, through the same event loop our client runs on; the median of 200.
double loopbackRoundTrip()
{
    QTcpServer echo;
    echo.listen(QHostAddress::LocalHost, 0);
    QTcpSocket client;
    QTcpSocket *server = nullptr;
    client.connectToHost(QStringLiteral("127.0.0.1"), echo.serverPort());
    if (!spin(
            [&] {
                return (server = echo.nextPendingConnection()) != nullptr ||
                       echo.hasPendingConnections();
            },
            5000) ||
        !spin([&] { return client.state() == QAbstractSocket::ConnectedState; }, 5000))
        return 0;
    if (!server)
        server = echo.nextPendingConnection();
    client.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    server->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QObject::connect(server, &QTcpSocket::readyRead, server,
                     [server] { server->write(server->readAll()); });
    std::vector<double> trips;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer clock;
        clock.start();
        client.write("p", 1);
        if (!spin([&] { return client.bytesAvailable() > 0; }, 1000))
            break;
        client.readAll();
        trips.push_back(double(clock.nsecsElapsed()) / 1e9);
    }
    return median(trips);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Setup setup;
    g = &setup;
    setup.ffprobe = PeerProcess::find(QStringLiteral("ffprobe"));
    if (setup.ffprobe.isEmpty()) {
        std::fprintf(stderr, "ffprobe not installed\n");
        return 1;
    }
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    const QString why = setup.nginx.start(port);
    if (!why.isEmpty()) {
        std::fprintf(stderr, "nginx: %s\n", qPrintable(why));
        return 1;
    }
    setup.proxy = std::make_unique<TimingProxy>(port);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double ours = median(setup.ourWire);
    const double theirs = median(setup.ffprobeWire);
    std::printf(
        "\nconnect latency, accept to connect answer (median): ours %.0f us, ffprobe %.0f us\n",
        ours * 1e6, theirs * 1e6);
    std::printf("our client straight to nginx, connectTo() to Connect.Success (median): %.0f us\n",
                median(setup.ourInProcess) * 1e6);
    if (ours > 0)
        std::printf("ratio ffprobe / ours: %.2f (goal: >= 1)\n", theirs / ours);
    const double rtt = loopbackRoundTrip();
    if (rtt > 0) {
        std::printf("loopback round trip (median): %.0f us; in round trips: ours straight %.1f, "
                    "ours through the proxy %.1f, ffprobe through the proxy %.1f\n",
                    rtt * 1e6, median(setup.ourInProcess) / rtt, ours / rtt, theirs / rtt);
    }
    setup.proxy.reset();
    setup.nginx.stop();
    return 0;
}
