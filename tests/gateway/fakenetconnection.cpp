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
    end();
}

void FakeNetConnection::end()
{
    // As a real connection: once ended, nothing of its streams is delivered.
    m_connected = false;
    m_sinks.clear();
    m_record->createStreams.clear();
}

void FakeNetConnection::createStream(StreamCreated onCreated)
{
    if (m_connected)
        m_record->createStreams.push_back(std::move(onCreated));
}

void FakeNetConnection::attachStream(quint32 streamId, rtmp::StreamSink *sink)
{
    if (streamId != 0 && sink)
        m_sinks[streamId] = sink;
}

void FakeNetConnection::deleteStream(quint32 streamId)
{
    m_sinks.erase(streamId);
    if (m_connected)
        m_record->deletedStreams.push_back(streamId);
}

bool FakeNetConnection::sendStreamCommand(quint32 streamId, const QString &name,
                                          const amf::List &args)
{
    if (!m_connected || streamId == 0)
        return false;
    m_record->streamCommands.push_back({streamId, name, args});
    return true;
}

bool FakeNetConnection::sendStreamMessage(quint32 streamId, rtmp::RtmpMessage message)
{
    if (!m_connected || streamId == 0)
        return false;
    message.streamId = streamId;
    m_record->streamMessages.push_back(std::move(message));
    return true;
}

void FakeNetConnection::answerCreateStream(quint32 streamId)
{
    if (m_record->createStreams.empty())
        return;
    StreamCreated onCreated = std::move(m_record->createStreams.front());
    m_record->createStreams.erase(m_record->createStreams.begin());
    if (onCreated)
        onCreated(streamId);
}

void FakeNetConnection::deliverStreamCommand(quint32 streamId, const rtmp::CommandMessage &command)
{
    auto sink = m_sinks.find(streamId);
    if (sink != m_sinks.end())
        sink->second->streamCommand(streamId, command);
}

void FakeNetConnection::deliverStreamMessage(quint32 streamId, const rtmp::RtmpMessage &message)
{
    auto sink = m_sinks.find(streamId);
    if (sink != m_sinks.end())
        sink->second->streamMessage(streamId, message);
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
    end();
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
