#pragma once

#include "fakenetconnection.h"

#include "gateway/gateways/chatgateway.h"
#include "gateway/gateways/connectionparameters.h"
#include "gateway/gateways/documentsgateway.h"
#include "gateway/gateways/streaminggateway.h"
#include "gateway/gateways/whiteboardgateway.h"
#include "gateway/gateways/zymgateway.h"
#include "platform/time/virtualtime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <optional>

namespace vz::test {

// A main gateway on an open fake connection with the four feature gateways
// made for it, and a log that tests fill with what the events carried.
struct FeatureHarness {
    VirtualTime time;
    FakeConnectionFactory connections;
    ZymGateway zym{connections.factory()};
    StreamingGateway streaming{zym};
    WhiteboardGateway whiteboard{zym};
    DocumentsGateway documents{zym};
    ChatGateway chat{zym};
    QStringList log;

    FeatureHarness()
    {
        zym.connectToServer(
            std::make_shared<ConnectionParameters>(QStringLiteral("h"), QStringLiteral("a")), 10000,
            QString(), true);
        connections.last()->accept();
    }

    // A server invocation whose arguments are the given JSON texts.
    std::optional<amf::Value> invoke(const char *name, std::initializer_list<const char *> texts)
    {
        amf::List args;
        for (const char *t : texts)
            args.emplace_back(QString::fromUtf8(t));
        return zym.invokeClientMethod(QString::fromLatin1(name), args);
    }

    std::vector<FakeConnectionRecord::Call> &calls() { return connections.lastRecord().calls; }

    // Every remote call so far as "method(arg, arg)".
    QStringList callTexts()
    {
        QStringList out;
        for (const auto &call : calls()) {
            QStringList args;
            for (const amf::Value &arg : call.args)
                args << arg.debugString(8);
            out << call.method + QLatin1Char('(') + args.join(QStringLiteral(", ")) +
                       QLatin1Char(')');
        }
        return out;
    }
};

// A compact JSON text of a value; "-" for none.
inline QString json(const QJsonValue &v)
{
    if (v.isUndefined())
        return QStringLiteral("-");
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

inline QString text(const QString &s)
{
    return s.isNull() ? QStringLiteral("-") : s;
}

inline QString flag(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace vz::test
