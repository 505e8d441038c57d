#pragma once

#include "platform/rtmp/bytetransport.h"
#include "platform/rtmp/commandmessage.h"
#include "platform/rtmp/netconnection.h"
#include "platform/rtmp/rtmplimits.h"
#include "platform/rtmp/rtmpprotocol.h"
#include "platform/rtmp/rtmpurl.h"
#include "platform/rtmp/streamsink.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vz::rtmp {

// The client connection to a media server: RTMP over TCP, or RTMPT (HTTP
// tunnel) when the address's scheme says so. Runs on the thread that made it,
// driven by the event loop; nothing blocks.
//
// Life of one object: connectTo() -> (transport, handshake, "connect") ->
// NetConnection.Connect.Success, or .Rejected (the server's _error; its info
// object, "application" included, is passed on) or .Failed (bad address,
// refused, reset, handshake, HTTP or protocol failure before success). After
// success: calls, server invocations of the client object, and finally
// .Closed when the connection ends by itself (peer closed, reset, a protocol
// violation or hostile input). close() ends it quietly. Every status is
// dispatched synchronously as a NetStatusEvent; listeners may destroy the
// connection from inside the dispatch.
//
// Calls made before success or after the end are dropped (logged): the
// server could not answer them.
class RtmpConnection final : public NetConnection {
    Q_OBJECT
public:
    enum class State { Idle, Connecting, Handshaking, ConnectSent, Connected, Closed };
    enum class CommandEncoding { Amf0, Amf3 };

    static constexpr quint32 kDefaultChunkSize = 4096;

    explicit RtmpConnection(QObject *parent = nullptr);
    ~RtmpConnection() override;

    void connectTo(const QString &url, const amf::List &args) override;
    void call(const QString &method, ResultHandler onResult, const amf::List &args) override;
    void close() override;
    bool isConnected() const override { return m_state == State::Connected; }
    void setClient(ClientObject *client) override { m_client = client; }

    // Settings, read at connectTo().
    // Amf3: objectEncoding 3 in the connect command and type 17 commands after it.
    void setCommandEncoding(CommandEncoding encoding) { m_encoding = encoding; }
    void setLimits(const RtmpLimits &limits) { m_limits = limits; }
    // The chunk size announced to the server once connected.
    void setChunkSize(quint32 size) { m_chunkSize = size; }
    void setFlashVersion(const QString &flashVer) { m_flashVer = flashVer; }

    State state() const { return m_state; }
    const std::optional<RtmpUrl> &url() const { return m_url; }

    void createStream(StreamCreated onCreated) override;
    void attachStream(quint32 streamId, StreamSink *sink) override;
    void detachStream(quint32 streamId) override;
    void deleteStream(quint32 streamId) override;
    bool sendStreamCommand(quint32 streamId, const QString &name, const amf::List &args) override;
    bool sendStreamMessage(quint32 streamId, RtmpMessage message) override;
    qint64 pendingBytes() const override;

private:
    void onOpened();
    void onReceived(const QByteArray &bytes);
    void processMessages();
    void handleMessage(const RtmpMessage &message);
    void handleCommand(const CommandMessage &command);
    void onConnectReply(bool accepted, const CommandMessage &command);
    void invokeClient(const CommandMessage &command);
    void sendConnect();
    void sendCommand(const CommandMessage &command, bool forceAmf0 = false);
    void fail(const QString &reason);
    void release();
    void dispatchStatus(const amf::Value &info);
    bool amf3Commands() const;

    State m_state = State::Idle;
    CommandEncoding m_encoding = CommandEncoding::Amf0;
    RtmpLimits m_limits;
    quint32 m_chunkSize = kDefaultChunkSize;
    QString m_flashVer = QStringLiteral("LNX 11,2,202,0");
    std::optional<RtmpUrl> m_url;
    amf::List m_connectArgs;
    ClientObject *m_client = nullptr;
    QPointer<ByteTransport> m_transport;
    std::unique_ptr<RtmpProtocol> m_protocol;
    double m_nextTransaction = 2; // 1 is the connect
    std::map<double, ResultHandler> m_pending;
    std::map<quint32, StreamSink *> m_streams;
};

} // namespace vz::rtmp
