#include "rtmpconnection.h"

#include "platform/rtmp/netstatusevent.h"
#include "platform/rtmp/rtmplogging.h"
#include "platform/rtmp/rtmptclienttransport.h"
#include "platform/rtmp/tcptransport.h"
#include "platform/time/timer.h"

#include <cmath>

namespace vz::rtmp {

namespace {
const QString kLevel = QStringLiteral("level");
const QString kCode = QStringLiteral("code");
const QString kDescription = QStringLiteral("description");

amf::Value statusInfo(const QString &level, const QString &code, const QString &description)
{
    amf::Value info = amf::Value::object();
    info.set(kLevel, level);
    info.set(kCode, code);
    info.set(kDescription, description);
    return info;
}

// The server's info object as the status of `code`: its members are kept, the
// code is ours, level and description are filled in when missing.
amf::Value serverStatus(const amf::Value &serverInfo, const QString &code, const QString &level)
{
    amf::Value info =
        serverInfo.isKeyed() ? amf::Value::object(serverInfo.members()) : amf::Value::object();
    if (!serverInfo.isKeyed() && serverInfo.isString())
        info.set(kDescription, serverInfo.toString());
    info.set(kCode, code);
    if (!info.get(kLevel).isString())
        info.set(kLevel, level);
    if (!info.has(kDescription))
        info.set(kDescription, QString());
    return info;
}

bool isOwnCode(const QString &code)
{
    return code == status::ConnectSuccess || code == status::ConnectRejected ||
           code == status::ConnectFailed || code == status::ConnectClosed ||
           code == status::CallFailed;
}

amf::Value firstArg(const CommandMessage &c)
{
    return c.args.empty() ? amf::Value() : c.args.front();
}
} // namespace

RtmpConnection::RtmpConnection(QObject *parent) : NetConnection(parent) {}

RtmpConnection::~RtmpConnection()
{
    release();
}

bool RtmpConnection::amf3Commands() const
{
    return m_encoding == CommandEncoding::Amf3;
}

void RtmpConnection::connectTo(const QString &url, const amf::List &args)
{
    if (m_state != State::Idle) {
        qCWarning(lcRtmp) << "connectTo on a used connection ignored";
        return;
    }
    m_state = State::Connecting;
    m_connectArgs = args;
    QString error;
    m_url = RtmpUrl::parse(url, &error);
    if (!m_url) {
        // Reported from the event loop, like every other failure.
        QPointer<RtmpConnection> self(this);
        Timer::callLater(0, this, [this, error]() {
            if (m_state == State::Connecting)
                fail(QStringLiteral("bad address: ") + error);
        });
        return;
    }
    qCDebug(lcRtmp) << "connecting to" << m_url->host << m_url->port
                    << (m_url->scheme == RtmpUrl::Scheme::Rtmpt ? "rtmpt" : "rtmp");

    ByteTransport *transport = nullptr;
    if (m_url->scheme == RtmpUrl::Scheme::Rtmpt)
        transport = new RtmptClientTransport(m_url->host, m_url->port, this);
    else
        transport = new TcpTransport(m_url->host, m_url->port, this);
    m_transport = transport;
    connect(transport, &ByteTransport::opened, this, &RtmpConnection::onOpened);
    connect(transport, &ByteTransport::received, this, &RtmpConnection::onReceived);
    connect(transport, &ByteTransport::failed, this, &RtmpConnection::fail);

    m_protocol = std::make_unique<RtmpProtocol>(
        RtmpProtocol::Role::Client, m_limits,
        [this](const QByteArray &bytes) {
            if (m_transport)
                m_transport->write(bytes);
        },
        quint32(Timer::now()));
    transport->open();
}

void RtmpConnection::onOpened()
{
    if (m_state != State::Connecting)
        return;
    m_state = State::Handshaking;
    m_protocol->start();
}

void RtmpConnection::onReceived(const QByteArray &bytes)
{
    if (m_state == State::Closed || m_state == State::Idle || !m_protocol)
        return;
    m_protocol->feed(bytes);
    if (m_state == State::Handshaking && m_protocol->isHandshakeDone()) {
        m_state = State::ConnectSent;
        sendConnect();
    }
    processMessages();
}

void RtmpConnection::processMessages()
{
    QPointer<RtmpConnection> self(this);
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

void RtmpConnection::sendConnect()
{
    amf::Value object = amf::Value::object();
    object.set(QStringLiteral("app"), m_url->app);
    object.set(QStringLiteral("flashVer"), m_flashVer);
    object.set(QStringLiteral("tcUrl"), m_url->tcUrl);
    object.set(QStringLiteral("fpad"), false);
    object.set(QStringLiteral("capabilities"), 239.0);
    object.set(QStringLiteral("audioCodecs"), 3575.0);
    object.set(QStringLiteral("videoCodecs"), 252.0);
    object.set(QStringLiteral("videoFunction"), 1.0);
    object.set(QStringLiteral("objectEncoding"), amf3Commands() ? 3.0 : 0.0);
    CommandMessage c;
    c.name = QStringLiteral("connect");
    c.transactionId = 1;
    c.commandObject = object;
    c.args = m_connectArgs;
    sendCommand(c, true);
}

void RtmpConnection::sendCommand(const CommandMessage &command, bool forceAmf0)
{
    if (!m_protocol || m_state == State::Closed)
        return;
    const bool amf3 = !forceAmf0 && amf3Commands();
    if (!m_protocol->send(command.toMessage(amf3)))
        qCWarning(lcRtmp) << "command" << command.name << "too long to send";
}

void RtmpConnection::handleMessage(const RtmpMessage &m)
{
    switch (m.type) {
    case RtmpMessage::CommandAmf0:
    case RtmpMessage::CommandAmf3: {
        QString error;
        std::optional<CommandMessage> c = CommandMessage::decode(m, m_limits.amf, &error);
        if (!c) {
            // One undecodable body (a relayed message, say) does not end the
            // connection; the chunk stream itself is intact.
            qCDebug(lcRtmp) << "malformed command from the server dropped:" << error;
            return;
        }
        if (m.streamId != 0) {
            auto sink = m_streams.find(m.streamId);
            if (sink != m_streams.end())
                sink->second->streamCommand(m.streamId, *c);
            return;
        }
        handleCommand(*c);
        return;
    }
    case RtmpMessage::UserControl: {
        if (m.payload.size() < 6)
            return;
        const auto *p = reinterpret_cast<const uchar *>(m.payload.constData()) + 2;
        const quint32 id =
            (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
        auto sink = m_streams.find(id);
        if (sink != m_streams.end())
            sink->second->streamMessage(id, m);
        return;
    }
    default: {
        auto sink = m_streams.find(m.streamId);
        if (m.streamId != 0 && sink != m_streams.end())
            sink->second->streamMessage(m.streamId, m);
        return;
    }
    }
}

void RtmpConnection::handleCommand(const CommandMessage &c)
{
    const bool isResult = c.name == QLatin1String("_result");
    if (isResult || c.name == QLatin1String("_error")) {
        if (m_state == State::ConnectSent) {
            if (c.transactionId == 1)
                onConnectReply(isResult, c);
            return;
        }
        auto found = m_pending.find(c.transactionId);
        if (found == m_pending.end())
            return;
        ResultHandler handler = std::move(found->second);
        m_pending.erase(found);
        if (isResult) {
            if (handler)
                handler(c.args.empty() ? c.commandObject : c.args.front());
        } else {
            qCDebug(lcRtmp) << "call answered with _error";
            dispatchStatus(serverStatus(firstArg(c), status::CallFailed, QStringLiteral("error")));
        }
        return;
    }
    if (c.name == QLatin1String("onStatus")) {
        const amf::Value info = firstArg(c);
        if (!info.isKeyed())
            return;
        const QString code = info.get(kCode).toString();
        if (isOwnCode(code)) {
            qCDebug(lcRtmp) << "server onStatus with" << code << "ignored";
            return;
        }
        dispatchStatus(amf::Value::object(info.members()));
        return;
    }
    invokeClient(c);
}

void RtmpConnection::invokeClient(const CommandMessage &c)
{
    QPointer<RtmpConnection> self(this);
    std::optional<amf::Value> result;
    if (m_client)
        result = m_client->invokeClientMethod(c.name, c.args);
    if (!self || m_state == State::Closed || c.transactionId == 0)
        return;
    CommandMessage reply;
    reply.transactionId = c.transactionId;
    if (result) {
        reply.name = QStringLiteral("_result");
        reply.args.push_back(*result);
    } else {
        qCDebug(lcRtmp) << "server invoked unknown client method" << c.name;
        reply.name = QStringLiteral("_error");
        reply.args.push_back(statusInfo(QStringLiteral("error"), status::CallFailed,
                                        QStringLiteral("Method not found (%1).").arg(c.name)));
    }
    sendCommand(reply);
}

void RtmpConnection::onConnectReply(bool accepted, const CommandMessage &c)
{
    const amf::Value serverInfo = firstArg(c);
    if (accepted) {
        m_state = State::Connected;
        m_protocol->setOutgoingChunkSize(m_chunkSize);
        qCDebug(lcRtmp) << "connected";
        dispatchStatus(serverStatus(serverInfo, status::ConnectSuccess, QStringLiteral("status")));
        return;
    }
    const QString serverCode = serverInfo.get(kCode).toString();
    const QString code = serverCode == status::ConnectFailed ? serverCode : status::ConnectRejected;
    qCDebug(lcRtmp) << "connect rejected";
    release();
    dispatchStatus(serverStatus(serverInfo, code, QStringLiteral("error")));
}

void RtmpConnection::call(const QString &method, ResultHandler onResult, const amf::List &args)
{
    if (m_state != State::Connected) {
        qCWarning(lcRtmp) << "call" << method << "dropped: not connected";
        return;
    }
    CommandMessage c;
    c.name = method;
    c.transactionId = m_nextTransaction++;
    c.args = args;
    m_pending.emplace(c.transactionId, std::move(onResult));
    sendCommand(c);
}

void RtmpConnection::createStream(StreamCreated onCreated)
{
    call(QStringLiteral("createStream"),
         [onCreated = std::move(onCreated)](const amf::Value &v) {
             const double id = v.toNumber();
             const bool usable =
                 v.isNumeric() && id >= 1 && id <= 0x7FFFFFFF && std::floor(id) == id;
             if (onCreated)
                 onCreated(usable ? quint32(id) : 0);
         },
         {});
}

void RtmpConnection::attachStream(quint32 streamId, StreamSink *sink)
{
    if (streamId == 0 || !sink)
        return;
    m_streams[streamId] = sink;
}

void RtmpConnection::detachStream(quint32 streamId)
{
    m_streams.erase(streamId);
}

void RtmpConnection::deleteStream(quint32 streamId)
{
    detachStream(streamId);
    if (m_state != State::Connected)
        return;
    CommandMessage c;
    c.name = QStringLiteral("deleteStream");
    c.args.push_back(amf::Value::number(streamId));
    sendCommand(c);
}

bool RtmpConnection::sendStreamCommand(quint32 streamId, const QString &name, const amf::List &args)
{
    if (m_state != State::Connected || streamId == 0)
        return false;
    CommandMessage c;
    c.name = name;
    c.args = args;
    return m_protocol->send(c.toMessage(amf3Commands(), streamId));
}

bool RtmpConnection::sendStreamMessage(quint32 streamId, RtmpMessage message)
{
    if (m_state != State::Connected || streamId == 0)
        return false;
    message.streamId = streamId;
    if (message.chunkStreamId < 4)
        message.chunkStreamId = chunkstream::Stream;
    return m_protocol->send(message);
}

qint64 RtmpConnection::pendingBytes() const
{
    return m_transport ? m_transport->pendingBytes() : 0;
}

void RtmpConnection::fail(const QString &reason)
{
    if (m_state == State::Closed || m_state == State::Idle)
        return;
    const bool wasConnected = m_state == State::Connected;
    qCInfo(lcRtmp) << (wasConnected ? "connection ended:" : "connect failed:") << reason;
    release();
    dispatchStatus(wasConnected
                       ? statusInfo(QStringLiteral("status"), status::ConnectClosed, reason)
                       : statusInfo(QStringLiteral("error"), status::ConnectFailed, reason));
}

void RtmpConnection::close()
{
    if (m_state == State::Closed)
        return;
    release();
}

void RtmpConnection::release()
{
    m_state = State::Closed;
    m_pending.clear();
    m_streams.clear();
    if (ByteTransport *transport = m_transport) {
        m_transport = nullptr;
        transport->disconnect(this);
        transport->close();
        transport->setParent(nullptr);
        transport->deleteLater();
    }
}

void RtmpConnection::dispatchStatus(const amf::Value &info)
{
    NetStatusEvent event(info);
    dispatchEvent(event);
}

} // namespace vz::rtmp
