#pragma once

#include "platform/rtmp/clientobject.h"
#include "platform/rtmp/netconnection.h"
#include "platform/rtmp/netstatusevent.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>

#include <functional>
#include <vector>

namespace vz::rtmp::test {

// Runs the event loop until `done` holds or `timeoutMs` of real time passed.
inline bool waitFor(const std::function<bool()> &done, int timeoutMs = 3000)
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

// Runs the event loop for a while (to see that nothing more arrives).
inline void settle(int ms = 150)
{
    waitFor([] { return false; }, ms);
}

// A loopback port nobody listens on (bound, then released).
inline quint16 unusedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

// Every status a connection raised, in order.
struct StatusLog {
    std::vector<amf::Value> infos;

    void attach(NetConnection &c)
    {
        c.on<NetStatusEvent>(NetStatusEvent::EVENT_NETSTATUS,
                             [this](NetStatusEvent &e) { infos.push_back(e.info()); });
    }
    int count() const { return int(infos.size()); }
    QString code(int i = 0) const
    {
        return i < count() ? infos[i].get(QStringLiteral("code")).toString() : QString();
    }
    QString last() const { return infos.empty() ? QString() : code(count() - 1); }
};

// A client object with a fixed table: "echo" returns its first argument,
// "nothing" returns undefined; every other name is unknown.
class TableClient : public ClientObject {
public:
    std::vector<QString> invoked;
    std::optional<amf::Value> invokeClientMethod(const QString &name,
                                                 const amf::List &args) override
    {
        invoked.push_back(name);
        if (name == QLatin1String("echo"))
            return args.empty() ? amf::Value() : args.front();
        if (name == QLatin1String("nothing"))
            return amf::Value();
        return std::nullopt;
    }
};

} // namespace vz::rtmp::test
