#include "rtmpserversession.h"

#include "platform/rtmp/netstatusevent.h"
#include "platform/rtmp/rtmplogging.h"
#include "platform/time/timer.h"

namespace vz::rtmp {

namespace {
const QString kLevel = QStringLiteral("level");
const QString kCode = QStringLiteral("code");
const QString kDescription = QStringLiteral("description");
constexpr quint32 kWindow = 2500000;

// `info` with level, code and description filled in where the owner left them out.
amf::Value completeInfo(const amf::Value &info, const QString &level, const QString &code,
                        const QString &description)
{
    amf::Value out = info.isKeyed() ? amf::Value::object(info.members()) : amf::Value::object();
    if (!out.has(kLevel))
        out.set(kLevel, level);
    if (!out.has(kCode))
        out.set(kCode, code);
    if (!out.has(kDescription))
        out.set(kDescription, description);
    return out;
}
} // namespace

RtmpServerSession::RtmpServerSession(ByteTransport *transport, const RtmpLimits &limits,
                                     QObject *parent)
    : QObject(parent), m_transport(transport), m_limits(limits)
{
    transport->setParent(this);
    m_peer = transport->peerName();
    m_protocol = std::make_unique<RtmpProtocol>(
        RtmpProtocol::Role::Server, limits,
        [this](const QByteArray &bytes) {
            if (m_transport)
                m_transport->write(bytes);
        },
        quint32(Timer::now()));
    connect(transport, &ByteTransport::received, this, &RtmpServerSession::onReceived);
    connect(transport, &ByteTransport::failed, this, &RtmpServerSession::fail);
}

RtmpServerSession::~RtmpServerSession()
{
    release();
}

void RtmpServerSession::onReceived(const QByteArray &bytes)
{
    if (m_state == State::Closed)
        return;
    QPointer<RtmpServerSession> self(this);
    m_protocol->feed(bytes);
    if (m_state == State::Handshaking && m_protocol->isHandshakeDone())
        m_state = State::AwaitingConnect;
    while (m_state != State::Closed) {
        std::optional<RtmpMessage> m = m_protocol->next();
        if (!m)
            break;
        handleMessage(*m);
        if (!self)
            return;
    }
    if (m_state != State::Closed && m_protocol->hasError())
        fail(m_protocol->errorText());
}

void RtmpServerSession::handleMessage(const RtmpMessage &m)
{
    if (m.type != RtmpMessage::CommandAmf0 && m.type != RtmpMessage::CommandAmf3) {
        if (m_state == State::Accepted)
            Q_EMIT messageReceived(m);
        return;
    }
    QString error;
    std::optional<CommandMessage> c = CommandMessage::decode(m, m_limits.amf, &error);
    if (!c) {
        // Before the connect nothing of the client is trusted; after it one
        // undecodable body is dropped and the session goes on.
        if (m_state != State::Accepted) {
            fail(QStringLiteral("malformed command: ") + error);
            return;
        }
        qCDebug(lcRtmp) << "session" << m_peer << "malformed command dropped:" << error;
        return;
    }
    if (m_state == State::AwaitingConnect) {
        if (c->name != QLatin1String("connect")) {
            fail(QStringLiteral("first command is not connect"));
            return;
        }
        m_amf3 = m.type == RtmpMessage::CommandAmf3;
        const amf::Value &object = c->commandObject;
        m_request.app = object.get(QStringLiteral("app")).toString();
        m_request.tcUrl = object.get(QStringLiteral("tcUrl")).toString();
        m_request.objectEncoding = object.get(QStringLiteral("objectEncoding")).toNumber();
        m_request.commandObject = object;
        m_request.args = c->args;
        m_state = State::ConnectPending;
        Q_EMIT connectRequested(m_request);
        return;
    }
    if (m_state != State::Accepted)
        return; // nothing else is answered before the owner decided
    handleCommand(*c, m.streamId);
}

void RtmpServerSession::handleCommand(const CommandMessage &c, quint32 streamId)
{
    const bool isResult = c.name == QLatin1String("_result");
    if (isResult || c.name == QLatin1String("_error")) {
        auto found = m_pending.find(c.transactionId);
        if (found == m_pending.end())
            return;
        InvokeCallback callback = std::move(found->second);
        m_pending.erase(found);
        if (callback)
            callback(isResult, c.args.empty() ? c.commandObject : c.args.front());
        return;
    }
    if (m_answerCreateStream && streamId == 0) {
        if (c.name == QLatin1String("createStream")) {
            const quint32 id = m_nextStreamId++;
            sendResult(c.transactionId, amf::Value::number(id));
            Q_EMIT streamCreated(id);
            return;
        }
        if (c.name == QLatin1String("deleteStream")) {
            const double id = c.args.empty() ? 0 : c.args.front().toNumber();
            if (id >= 1 && id < m_nextStreamId && id == double(quint32(id)))
                Q_EMIT streamDeleted(quint32(id));
            return;
        }
        if (c.name == QLatin1String("closeStream"))
            return;
    }
    IncomingCall call;
    call.name = c.name;
    call.transactionId = c.transactionId;
    call.streamId = streamId;
    call.commandObject = c.commandObject;
    call.args = c.args;
    Q_EMIT callReceived(call);
}

void RtmpServerSession::send(const CommandMessage &command, quint32 streamId)
{
    if (m_state == State::Closed || !m_protocol)
        return;
    if (!m_protocol->send(command.toMessage(m_amf3, streamId)))
        qCWarning(lcRtmp) << "server command" << command.name << "too long to send";
}

void RtmpServerSession::accept(const amf::Value &info)
{
    if (m_state != State::ConnectPending)
        return;
    m_state = State::Accepted;
    m_protocol->sendWindowAckSize(kWindow);
    m_protocol->sendPeerBandwidth(kWindow, 2);
    m_protocol->setOutgoingChunkSize(m_chunkSize);
    m_protocol->sendUserControl(usercontrol::StreamBegin, 0);

    amf::Value properties = amf::Value::object();
    properties.set(QStringLiteral("fmsVer"), QStringLiteral("FMS/3,5,7,7009"));
    properties.set(QStringLiteral("capabilities"), 31.0);
    properties.set(QStringLiteral("mode"), 1.0);
    amf::Value out = completeInfo(info, QStringLiteral("status"), status::ConnectSuccess,
                                  QStringLiteral("Connection succeeded."));
    if (!out.has(QStringLiteral("objectEncoding")))
        out.set(QStringLiteral("objectEncoding"), m_request.objectEncoding);
    CommandMessage c;
    c.name = QStringLiteral("_result");
    c.transactionId = 1;
    c.commandObject = properties;
    c.args.push_back(out);
    send(c);
}

void RtmpServerSession::reject(const amf::Value &info)
{
    if (m_state != State::ConnectPending)
        return;
    CommandMessage c;
    c.name = QStringLiteral("_error");
    c.transactionId = 1;
    c.args.push_back(completeInfo(info, QStringLiteral("error"), status::ConnectRejected,
                                  QStringLiteral("Connection rejected.")));
    send(c);
    release();
}

void RtmpServerSession::sendResult(double transactionId, const amf::Value &result)
{
    if (m_state != State::Accepted || transactionId == 0)
        return;
    CommandMessage c;
    c.name = QStringLiteral("_result");
    c.transactionId = transactionId;
    c.args.push_back(result);
    send(c);
}

void RtmpServerSession::sendError(double transactionId, const amf::Value &info)
{
    if (m_state != State::Accepted || transactionId == 0)
        return;
    CommandMessage c;
    c.name = QStringLiteral("_error");
    c.transactionId = transactionId;
    c.args.push_back(completeInfo(info, QStringLiteral("error"), status::CallFailed,
                                  QStringLiteral("Call failed.")));
    send(c);
}

void RtmpServerSession::invoke(const QString &method, const amf::List &args, InvokeCallback onReply)
{
    if (m_state != State::Accepted)
        return;
    CommandMessage c;
    c.name = method;
    c.args = args;
    if (onReply) {
        c.transactionId = m_nextTransaction++;
        m_pending.emplace(c.transactionId, std::move(onReply));
    }
    send(c);
}

void RtmpServerSession::sendStatus(quint32 streamId, const amf::Value &info)
{
    if (m_state != State::Accepted)
        return;
    CommandMessage c;
    c.name = QStringLiteral("onStatus");
    c.args.push_back(info);
    send(c, streamId);
}

bool RtmpServerSession::sendMessage(const RtmpMessage &message)
{
    if (m_state != State::Accepted)
        return false;
    return m_protocol->send(message);
}

void RtmpServerSession::ping(quint32 timestamp)
{
    if (m_state == State::Accepted)
        m_protocol->sendUserControl(usercontrol::PingRequest, timestamp);
}

void RtmpServerSession::fail(const QString &reason)
{
    if (m_state == State::Closed)
        return;
    qCDebug(lcRtmp) << "session" << m_peer << "ended:" << reason;
    release();
    Q_EMIT closed(reason);
}

void RtmpServerSession::close()
{
    release();
}

void RtmpServerSession::release()
{
    m_state = State::Closed;
    m_pending.clear();
    if (ByteTransport *transport = m_transport) {
        m_transport = nullptr;
        transport->disconnect(this);
        transport->close();
        transport->setParent(nullptr);
        transport->dispose();
    }
}

} // namespace vz::rtmp
