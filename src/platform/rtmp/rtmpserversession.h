#pragma once

#include "platform/rtmp/bytetransport.h"
#include "platform/rtmp/commandmessage.h"
#include "platform/rtmp/rtmplimits.h"
#include "platform/rtmp/rtmpprotocol.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

namespace vz::rtmp {

// The server end of one client connection, over TCP (RtmpServer) or an RTMPT
// tunnel (RtmptServer). Made by the server, which emits it; the owner connects
// to its signals and decides.
//
// 1. After the handshake the client's "connect" arrives as connectRequested().
//    The owner calls accept(info) or reject(info) (now or later), or neither
//    (the client then waits until someone gives up). accept() sends Window
//    Acknowledgement Size, Set Peer Bandwidth, Set Chunk Size, StreamBegin 0
//    and the "_result" with the info object (level "status", code
//    "NetConnection.Connect.Success" unless the owner's info says otherwise).
//    reject() sends the "_error" with the info object (level "error", code
//    "NetConnection.Connect.Rejected"; an "application" entry is passed as
//    given) and closes the session once it is flushed.
// 2. Every other command of the client arrives as callReceived(); when its
//    transaction id is not 0 the owner answers with sendResult() or
//    sendError(). "createStream" is answered here with a new stream id
//    (unless setAnswerCreateStream(false)), "deleteStream" and "closeStream"
//    are consumed here too; streamCreated() and streamDeleted() tell the owner.
// 3. invoke() calls a method of the client's object; the callback gets the
//    "_result" (ok true) or "_error" (ok false) value.
// 4. closed() is emitted once when the session ends by itself (client gone,
//    protocol error, hostile input); close() ends it without the signal.
//
// Responses use AMF 0 commands unless the client's connect came as AMF 3
// (type 17). Delete a session with deleteLater(), also from inside its signals.
class RtmpServerSession : public QObject {
    Q_OBJECT
public:
    enum class State { Handshaking, AwaitingConnect, ConnectPending, Accepted, Closed };

    struct ConnectRequest {
        QString app;
        QString tcUrl;
        double objectEncoding = 0;
        amf::Value commandObject; // the whole command object
        amf::List args;           // the extra arguments after it
    };
    struct IncomingCall {
        QString name;
        double transactionId = 0; // 0: no answer expected
        quint32 streamId = 0;     // message stream the command came on
        amf::Value commandObject;
        amf::List args;
    };
    using InvokeCallback = std::function<void(bool ok, const amf::Value &value)>;

    // Takes ownership of the transport.
    RtmpServerSession(ByteTransport *transport, const RtmpLimits &limits = {},
                      QObject *parent = nullptr);
    ~RtmpServerSession() override;

    State state() const { return m_state; }
    QString peerName() const { return m_peer; }
    const ConnectRequest &connectRequest() const { return m_request; }

    void accept(const amf::Value &info = amf::Value::object());
    void reject(const amf::Value &info = amf::Value::object());
    void sendResult(double transactionId, const amf::Value &result);
    void sendError(double transactionId, const amf::Value &info);
    // With a callback a transaction id is allocated and the answer awaited;
    // without one the client is told no answer is expected (id 0).
    void invoke(const QString &method, const amf::List &args, InvokeCallback onReply = {});
    // onStatus on a message stream (0 for the connection).
    void sendStatus(quint32 streamId, const amf::Value &info);
    // A raw message (media, data, user control).
    bool sendMessage(const RtmpMessage &message);
    // Bytes written to the transport and not yet on the network.
    qint64 pendingBytes() const { return m_transport ? m_transport->pendingBytes() : 0; }
    void close();

    void setChunkSize(quint32 size) { m_chunkSize = size; }
    void setAnswerCreateStream(bool on) { m_answerCreateStream = on; }
    // Sends a ping request; the client's answer is consumed by the protocol.
    void ping(quint32 timestamp);

Q_SIGNALS:
    void connectRequested(const vz::rtmp::RtmpServerSession::ConnectRequest &request);
    void callReceived(const vz::rtmp::RtmpServerSession::IncomingCall &call);
    void streamCreated(quint32 streamId);
    void streamDeleted(quint32 streamId);
    // Non-command messages of the client (media, data, user control).
    void messageReceived(const vz::rtmp::RtmpMessage &message);
    void closed(const QString &reason);

private:
    void onReceived(const QByteArray &bytes);
    void handleMessage(const RtmpMessage &message);
    void handleCommand(const CommandMessage &command, quint32 streamId);
    void send(const CommandMessage &command, quint32 streamId = 0);
    void fail(const QString &reason);
    void release();

    QPointer<ByteTransport> m_transport;
    std::unique_ptr<RtmpProtocol> m_protocol;
    RtmpLimits m_limits;
    State m_state = State::Handshaking;
    QString m_peer;
    ConnectRequest m_request;
    bool m_amf3 = false;
    quint32 m_chunkSize = 4096;
    bool m_answerCreateStream = true;
    quint32 m_nextStreamId = 1;
    double m_nextTransaction = 1;
    std::map<double, InvokeCallback> m_pending;
};

} // namespace vz::rtmp
