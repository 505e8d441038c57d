#include "netstream.h"

#include "platform/amf/amf0.h"
#include "platform/rtmp/flvtag.h"
#include "platform/rtmp/netconnection.h"
#include "platform/rtmp/netstatusevent.h"
#include "platform/rtmp/rtmplogging.h"

namespace vz::rtmp {

namespace {
constexpr int kMaxMetaDepth = 8;

amf::Value toAmf(const QVariant &v, int depth)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return amf::Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return amf::Value::number(v.toDouble());
    case QMetaType::QString:
        return amf::Value(v.toString());
    case QMetaType::QVariantMap: {
        if (depth >= kMaxMetaDepth)
            return amf::Value::null();
        amf::Members members;
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            members.emplace_back(it.key(), toAmf(it.value(), depth + 1));
        return amf::Value::ecmaArray(std::move(members));
    }
    default:
        return v.canConvert<QString>() ? amf::Value(v.toString()) : amf::Value::null();
    }
}

QVariant toVariant(const amf::Value &v, int depth)
{
    if (v.isBool())
        return v.toBool();
    if (v.isNumeric())
        return v.toNumber();
    if (v.isString())
        return v.toString();
    if (v.isKeyed() && depth < kMaxMetaDepth) {
        QVariantMap map;
        for (const auto &[key, member] : v.members())
            map.insert(key, toVariant(member, depth + 1));
        return map;
    }
    if (v.isStrictArray() && depth < kMaxMetaDepth) {
        QVariantList list;
        for (const amf::Value &item : v.list())
            list.append(toVariant(item, depth + 1));
        return list;
    }
    return QVariant();
}
} // namespace

NetStream::NetStream(NetConnection *connection, QObject *parent)
    : QObject(parent), m_connection(connection)
{
    if (!connected()) {
        m_state = State::Closed;
        qCDebug(lcRtmp) << "stream made without an open connection";
        return;
    }
    QPointer<NetStream> self(this);
    QPointer<NetConnection> owner(connection);
    connection->createStream([self, owner](quint32 id) {
        if (self) {
            self->onCreated(id);
        } else if (owner && id != 0) {
            owner->deleteStream(id); // made for a stream that is gone already
        }
    });
}

NetStream::~NetStream()
{
    close();
}

bool NetStream::connected() const
{
    return m_connection && m_connection->isConnected();
}

void NetStream::onCreated(quint32 streamId)
{
    if (m_state != State::Creating)
        return;
    if (streamId == 0 || !connected()) {
        qCDebug(lcRtmp) << "createStream gave no usable stream";
        m_state = State::Closed;
        return;
    }
    m_streamId = streamId;
    m_state = State::Ready;
    m_connection->attachStream(streamId, this);
    start();
}

void NetStream::start()
{
    if (m_state != State::Ready)
        return;
    if (m_mode == Mode::Publish) {
        sendCommand(QStringLiteral("publish"), {amf::Value(m_name), amf::Value(m_publishType)});
    } else if (m_mode == Mode::Play) {
        sendCommand(QStringLiteral("play"), {amf::Value(m_name)});
        if (m_receiveAudio)
            receiveAudio(*m_receiveAudio);
        if (m_receiveVideo)
            receiveVideo(*m_receiveVideo);
    }
}

void NetStream::sendCommand(const QString &name, const amf::List &args)
{
    if (m_state != State::Ready || !m_connection)
        return;
    if (!m_connection->sendStreamCommand(m_streamId, name, args))
        qCDebug(lcRtmp) << "stream command" << name << "not sent";
}

void NetStream::publish(const QString &name, const QString &type)
{
    if (m_mode != Mode::None || m_state == State::Closed)
        return;
    m_mode = Mode::Publish;
    m_name = name;
    m_publishType = type;
    start();
}

void NetStream::play(const QString &name)
{
    if (m_mode != Mode::None || m_state == State::Closed)
        return;
    m_mode = Mode::Play;
    m_name = name;
    start();
}

void NetStream::receiveAudio(bool on)
{
    m_receiveAudio = on;
    if (m_mode == Mode::Play)
        sendCommand(QStringLiteral("receiveAudio"), {amf::Value(on)});
}

void NetStream::receiveVideo(bool on)
{
    m_receiveVideo = on;
    if (m_mode == Mode::Play)
        sendCommand(QStringLiteral("receiveVideo"), {amf::Value(on)});
}

void NetStream::close()
{
    if (m_state == State::Closed)
        return;
    const bool ready = m_state == State::Ready;
    if (ready) {
        sendCommand(QStringLiteral("closeStream"), {});
        if (m_connection)
            m_connection->deleteStream(m_streamId);
    }
    m_state = State::Closed;
    Q_EMIT closed();
}

void NetStream::sendAudio(quint32 timestampMs, const QByteArray &body)
{
    if (m_state != State::Ready || m_mode != Mode::Publish || !m_connection || body.isEmpty())
        return;
    RtmpMessage m;
    m.chunkStreamId = kAudioChunkStream;
    m.type = RtmpMessage::Audio;
    m.timestamp = timestampMs;
    m.payload = body;
    m_connection->sendStreamMessage(m_streamId, std::move(m));
}

void NetStream::sendVideo(quint32 timestampMs, const QByteArray &body)
{
    if (m_state != State::Ready || m_mode != Mode::Publish || !m_connection || body.isEmpty())
        return;
    const bool key = (quint8(body.at(0)) >> 4) == flv::video::KeyFrame;
    const qint64 pending = m_connection->pendingBytes();
    const bool drop =
        key ? pending > kSendQueueHardLimit : m_awaitKeyFrame || pending > kSendQueueLimit;
    if (drop) {
        // Inter frames depend on what came before: after one is lost, nothing
        // until the next keyframe can be shown.
        m_awaitKeyFrame = true;
        ++m_droppedVideo;
        return;
    }
    m_awaitKeyFrame = false;
    RtmpMessage m;
    m.chunkStreamId = kVideoChunkStream;
    m.type = RtmpMessage::Video;
    m.timestamp = timestampMs;
    m.payload = body;
    m_connection->sendStreamMessage(m_streamId, std::move(m));
}

void NetStream::sendMetaData(const QVariantMap &meta)
{
    if (m_state != State::Ready || m_mode != Mode::Publish || !m_connection)
        return;
    amf::Amf0Writer writer;
    writer.write(amf::Value(QStringLiteral("@setDataFrame")));
    writer.write(amf::Value(QStringLiteral("onMetaData")));
    writer.write(toAmf(QVariant(meta), 0));
    RtmpMessage m;
    m.chunkStreamId = chunkstream::Stream;
    m.type = RtmpMessage::DataAmf0;
    m.payload = writer.take();
    m_connection->sendStreamMessage(m_streamId, std::move(m));
}

void NetStream::setOutputSound(bool on)
{
    if (m_outputSound == on)
        return;
    m_outputSound = on;
    Q_EMIT outputSoundChanged();
}

void NetStream::setOutputPicture(bool on)
{
    if (m_outputPicture == on)
        return;
    m_outputPicture = on;
    Q_EMIT outputPictureChanged();
}

void NetStream::streamCommand(quint32 streamId, const CommandMessage &command)
{
    if (m_state != State::Ready || streamId != m_streamId)
        return;
    if (command.name != QLatin1String("onStatus")) {
        qCDebug(lcRtmp) << "stream" << streamId << "command" << command.name << "ignored";
        return;
    }
    const amf::Value info = command.args.empty() ? amf::Value() : command.args.front();
    if (!info.isKeyed()) {
        qCDebug(lcRtmp) << "stream" << streamId << "onStatus without an info object dropped";
        return;
    }
    const amf::Value copy = amf::Value::object(info.members());
    QPointer<NetStream> self(this);
    NetStatusEvent event(copy);
    dispatchEvent(event);
    if (self)
        Q_EMIT status(copy);
}

void NetStream::streamMessage(quint32 streamId, const RtmpMessage &m)
{
    if (m_state != State::Ready || streamId != m_streamId)
        return;
    switch (m.type) {
    case RtmpMessage::Audio:
        if (!flv::readAudioTagHeader(m.payload)) {
            qCDebug(lcRtmp) << "stream" << streamId << "bad audio tag dropped," << m.payload.size()
                            << "bytes";
            return;
        }
        Q_EMIT audioReceived(m.timestamp, m.payload);
        return;
    case RtmpMessage::Video:
        if (!flv::readVideoTagHeader(m.payload)) {
            qCDebug(lcRtmp) << "stream" << streamId << "bad video tag dropped," << m.payload.size()
                            << "bytes";
            return;
        }
        Q_EMIT videoReceived(m.timestamp, m.payload);
        return;
    case RtmpMessage::DataAmf0:
    case RtmpMessage::DataAmf3:
        dataMessage(m);
        return;
    case RtmpMessage::UserControl: {
        if (m.payload.size() < 2)
            return;
        const quint16 event = (quint16(quint8(m.payload[0])) << 8) | quint8(m.payload[1]);
        if (event == usercontrol::StreamBegin)
            Q_EMIT streamBegin();
        else if (event == usercontrol::StreamEof)
            Q_EMIT streamEof();
        return;
    }
    default:
        return;
    }
}

void NetStream::dataMessage(const RtmpMessage &m)
{
    QByteArrayView body(m.payload);
    if (m.type == RtmpMessage::DataAmf3 && !body.isEmpty() && body[0] == '\0')
        body = body.sliced(1);
    amf::Limits limits;
    amf::Amf0Reader reader(body, limits);
    std::optional<amf::Value> name = reader.read();
    if (name && name->toString() == QLatin1String("@setDataFrame"))
        name = reader.read();
    if (!name || !name->isString()) {
        qCDebug(lcRtmp) << "stream" << m_streamId << "bad data message dropped";
        return;
    }
    if (name->toString() != QLatin1String("onMetaData"))
        return;
    std::optional<amf::Value> meta = reader.read();
    if (!meta || !meta->isKeyed()) {
        qCDebug(lcRtmp) << "stream" << m_streamId << "bad onMetaData dropped";
        return;
    }
    Q_EMIT metaDataReceived(toVariant(*meta, 0).toMap());
}

} // namespace vz::rtmp
