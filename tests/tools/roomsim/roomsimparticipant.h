#pragma once

// A participant of a roomsim room on a plain connection, for the end-to-end tests of streams.
#include "platform/rtmp/clientobject.h"
#include "platform/rtmp/netstatusevent.h"
#include "platform/rtmp/rtmpconnection.h"
#include "support/roomsimfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace vz::test {

// A participant on a plain connection: enters the room, answers the stream
// description and keeps the callbacks it got.
class Participant : public rtmp::ClientObject {
public:
    Participant(const RoomsimFixture &roomsim, bool rtmpt, const QString &name)
    {
        connection.setClient(this);
        connection.on<rtmp::NetStatusEvent>(
            rtmp::NetStatusEvent::EVENT_NETSTATUS, [this](rtmp::NetStatusEvent &e) {
                codes << e.code();
                if (e.code() == rtmp::status::ConnectSuccess)
                    connection.call(QStringLiteral("enterEventRoom"), {}, {});
            });
        const QMap<QString, QString> v = roomsim.launchValues();
        const QString url = QStringLiteral("%1://%2:%3/%4")
                                .arg(rtmpt ? "rtmpt" : "rtmp", roomsim.host())
                                .arg(rtmpt ? roomsim.rtmptPort() : roomsim.rtmpPort())
                                .arg(roomsim.roomPath());
        const amf::Value map = amf::Value::ecmaArray(
            {{QStringLiteral("userSecurityToken"), amf::Value(v.value(QStringLiteral("token")))},
             {QStringLiteral("displayName"), amf::Value(name)}});
        connection.connectTo(url, {map});
    }
    ~Participant() override { connection.setClient(nullptr); }

    std::optional<amf::Value> invokeClientMethod(const QString &method,
                                                 const amf::List &args) override
    {
        const QJsonValue arg =
            args.empty() || !args[0].isString()
                ? QJsonValue()
                : QJsonDocument::fromJson("[" + args[0].toString().toUtf8() + "]").array().at(0);
        callbacks.emplace_back(method, arg);
        if (method == QLatin1String("setCurrentParticipant"))
            broadcastId = arg.toObject().value(QStringLiteral("broadcastId")).toString();
        if (method == QLatin1String("getUserStreamInfo")) {
            amf::Value info = amf::Value::object();
            info.set(QStringLiteral("streamId"), broadcastId);
            info.set(QStringLiteral("hasVideo"), true);
            info.set(QStringLiteral("hasAudio"), false);
            return info;
        }
        return amf::Value();
    }
    std::vector<QJsonValue> callbacksNamed(const QString &method) const
    {
        std::vector<QJsonValue> out;
        for (const auto &[name, arg] : callbacks)
            if (name == method)
                out.push_back(arg);
        return out;
    }
    bool entered() const { return !callbacksNamed(QStringLiteral("getUserStreamInfo")).empty(); }

    rtmp::RtmpConnection connection;
    QStringList codes;
    QString broadcastId;
    std::vector<std::pair<QString, QJsonValue>> callbacks;
};

} // namespace vz::test
