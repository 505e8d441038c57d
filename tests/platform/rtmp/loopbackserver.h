#pragma once

// Our own server side, RTMP or RTMPT, in the test's process on 127.0.0.1.
#include "platform/rtmp/rtmpserver.h"
#include "platform/rtmp/rtmptserver.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace vz::rtmp::test {

enum class Transport { Rtmp, Rtmpt };

// One server of either kind, keeping every session it made.
class Server : public QObject {
public:
    explicit Server(Transport t) : transport(t)
    {
        if (t == Transport::Rtmp) {
            rtmp = std::make_unique<RtmpServer>();
            EXPECT_TRUE(rtmp->listen(QHostAddress::LocalHost, 0));
            connect(rtmp.get(), &RtmpServer::newSession, this, &Server::adopt);
        } else {
            rtmpt = std::make_unique<RtmptServer>();
            EXPECT_TRUE(rtmpt->listen(QHostAddress::LocalHost, 0));
            connect(rtmpt.get(), &RtmptServer::newSession, this, &Server::adopt);
        }
    }
    quint16 port() const { return rtmp ? rtmp->port() : rtmpt->port(); }
    QString url(const QString &app = QStringLiteral("app/ext/inst/event")) const
    {
        return QStringLiteral("%1://127.0.0.1:%2/%3")
            .arg(transport == Transport::Rtmp ? "RTMP" : "RTMPT")
            .arg(port())
            .arg(app);
    }
    RtmpServerSession *session() const
    {
        return sessions.empty() ? nullptr : sessions.back().data();
    }

    std::function<void(RtmpServerSession *, const RtmpServerSession::ConnectRequest &)> onConnect;
    std::function<void(RtmpServerSession *, const RtmpServerSession::IncomingCall &)> onCall;
    std::vector<RtmpServerSession::ConnectRequest> requests;
    std::vector<RtmpServerSession::IncomingCall> calls;
    std::vector<QString> closedReasons;
    std::vector<QPointer<RtmpServerSession>> sessions;
    std::vector<RtmpMessage> messages; // media, data and user control of the clients

private:
    void adopt(RtmpServerSession *s)
    {
        sessions.emplace_back(s);
        connect(s, &RtmpServerSession::connectRequested, this, [this, s](const auto &req) {
            requests.push_back(req);
            if (onConnect)
                onConnect(s, req);
        });
        connect(s, &RtmpServerSession::callReceived, this, [this, s](const auto &call) {
            calls.push_back(call);
            if (onCall)
                onCall(s, call);
        });
        connect(s, &RtmpServerSession::messageReceived, this,
                [this](const RtmpMessage &m) { messages.push_back(m); });
        connect(s, &RtmpServerSession::closed, this,
                [this](const QString &why) { closedReasons.push_back(why); });
    }

    Transport transport;
    std::unique_ptr<RtmpServer> rtmp;
    std::unique_ptr<RtmptServer> rtmpt;
};

inline amf::Value connectMap()
{
    return amf::Value::ecmaArray({{QStringLiteral("userSecurityToken"), amf::Value("t0k")},
                                  {QStringLiteral("displayName"), amf::Value("Ana")},
                                  {QStringLiteral("fromPhone"), amf::Value("true")}});
}

inline void acceptAll(RtmpServerSession *s, const RtmpServerSession::ConnectRequest &)
{
    s->accept();
}

} // namespace vz::rtmp::test
