#pragma once

#include "platform/rtmp/netconnection.h"
#include "platform/rtmp/streamsink.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace vz::test {

// What a test wants to know about one connection, kept after the gateway has
// dropped (and deleted) the connection itself.
struct FakeConnectionRecord {
    struct Call {
        QString method;
        rtmp::NetConnection::ResultHandler onResult;
        amf::List args;
    };
    QString url;
    amf::List connectArgs;
    bool connectCalled = false;
    int closeCount = 0;
    rtmp::ClientObject *client = nullptr;
    std::vector<Call> calls;
    // Stream operations, in order.
    struct StreamCommand {
        quint32 streamId;
        QString name;
        amf::List args;
    };
    std::vector<rtmp::NetConnection::StreamCreated> createStreams; // unanswered
    std::vector<StreamCommand> streamCommands;
    std::vector<rtmp::RtmpMessage> streamMessages;
    std::vector<quint32> deletedStreams;
    qint64 pendingBytes = 0;
};

// A connection that does nothing by itself: the test makes it report a status
// and answer calls.
class FakeNetConnection final : public rtmp::NetConnection {
public:
    explicit FakeNetConnection(std::shared_ptr<FakeConnectionRecord> record);

    void connectTo(const QString &url, const amf::List &args) override;
    void call(const QString &method, ResultHandler onResult, const amf::List &args) override;
    void close() override;
    bool isConnected() const override { return m_connected; }
    void setClient(rtmp::ClientObject *client) override { m_record->client = client; }

    void createStream(StreamCreated onCreated) override;
    void attachStream(quint32 streamId, rtmp::StreamSink *sink) override;
    void detachStream(quint32 streamId) override { m_sinks.erase(streamId); }
    void deleteStream(quint32 streamId) override;
    bool sendStreamCommand(quint32 streamId, const QString &name, const amf::List &args) override;
    bool sendStreamMessage(quint32 streamId, rtmp::RtmpMessage message) override;
    qint64 pendingBytes() const override { return m_record->pendingBytes; }

    // Answers the oldest unanswered createStream with `streamId`.
    void answerCreateStream(quint32 streamId);
    // As the server would: to the sink attached for the stream, if any.
    void deliverStreamCommand(quint32 streamId, const rtmp::CommandMessage &command);
    void deliverStreamMessage(quint32 streamId, const rtmp::RtmpMessage &message);

    // Reports a status with the given code and level; `extra` members follow.
    void report(const QString &code, const QString &level, amf::Members extra = {});
    void accept(); // Connect.Success; the connection is open from then on
    void failPlain();
    void rejectWithReason(const QString &application, const QString &description);
    void reportClosed();
    void reportCallFailed(amf::Members extra);

    FakeConnectionRecord &record() { return *m_record; }

private:
    void end();

    std::shared_ptr<FakeConnectionRecord> m_record;
    bool m_connected = false;
    std::map<quint32, rtmp::StreamSink *> m_sinks;
};

// Makes fake connections and remembers every one, in order.
class FakeConnectionFactory {
public:
    rtmp::NetConnectionFactory factory();

    int count() const { return int(m_records.size()); }
    // The i-th connection made (null once the gateway deleted it).
    FakeNetConnection *connection(int i) const { return m_connections.at(i); }
    FakeNetConnection *last() const
    {
        return m_connections.empty() ? nullptr : m_connections.back();
    }
    FakeConnectionRecord &record(int i) const { return *m_records.at(i); }
    FakeConnectionRecord &lastRecord() const { return *m_records.back(); }
    QStringList urls() const;

private:
    std::vector<std::shared_ptr<FakeConnectionRecord>> m_records;
    std::vector<QPointer<FakeNetConnection>> m_connections;
};

} // namespace vz::test
