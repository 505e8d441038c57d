#include "fakenetconnection.h"

#include "platform/rtmp/netstatusevent.h"

#include <QStringList>

namespace vz::test {

FakeNetConnection::FakeNetConnection(std::shared_ptr<FakeConnectionRecord> record)
    : m_record(std::move(record))
{}

void FakeNetConnection::connectTo(const QString &url, const amf::List &args)
{
    m_record->connectCalled = true;
    m_record->url = url;
    m_record->connectArgs = args;
}

void FakeNetConnection::call(const QString &method, ResultHandler onResult, const amf::List &args)
{
    m_record->calls.push_back({method, std::move(onResult), args});
}

void FakeNetConnection::close()
{
    ++m_record->closeCount;
    m_connected = false;
}

void FakeNetConnection::report(const QString &code, const QString &level, amf::Members extra)
{
    amf::Members info{{QStringLiteral("level"), level},
                      {QStringLiteral("code"), code},
                      {QStringLiteral("description"), QStringLiteral("test: ") + code}};
    for (auto &member : extra)
        info.push_back(std::move(member));
    dispatchEvent(rtmp::NetStatusEvent(amf::Value::object(std::move(info))));
}

void FakeNetConnection::accept()
{
    m_connected = true;
    report(rtmp::status::ConnectSuccess, QStringLiteral("status"));
}

void FakeNetConnection::failPlain()
{
    report(rtmp::status::ConnectFailed, QStringLiteral("error"));
}

void FakeNetConnection::rejectWithReason(const QString &application, const QString &description)
{
    amf::Members info{{QStringLiteral("level"), QStringLiteral("error")},
                      {QStringLiteral("code"), rtmp::status::ConnectRejected},
                      {QStringLiteral("description"), description},
                      {QStringLiteral("application"), application}};
    dispatchEvent(rtmp::NetStatusEvent(amf::Value::object(std::move(info))));
}

void FakeNetConnection::reportClosed()
{
    m_connected = false;
    report(rtmp::status::ConnectClosed, QStringLiteral("status"));
}

void FakeNetConnection::reportCallFailed(amf::Members extra)
{
    report(rtmp::status::CallFailed, QStringLiteral("error"), std::move(extra));
}

rtmp::NetConnectionFactory FakeConnectionFactory::factory()
{
    return [this] {
        auto record = std::make_shared<FakeConnectionRecord>();
        auto connection = std::make_unique<FakeNetConnection>(record);
        m_records.push_back(record);
        m_connections.emplace_back(connection.get());
        return connection;
    };
}

QStringList FakeConnectionFactory::urls() const
{
    QStringList out;
    for (const auto &record : m_records)
        out << record->url;
    return out;
}

} // namespace vz::test
