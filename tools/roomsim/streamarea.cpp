#include "streamarea.h"

#include "platform/amf/amf0.h"
#include "platform/rtmp/flvtag.h"
#include "roomsim/amfjson.h"
#include "roomsim/journal.h"
#include "roomsim/roomserver.h"
#include "roomsim/simclient.h"
#include "roomsim/simroom.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>

namespace vz {

namespace {
Q_LOGGING_CATEGORY(lcRoomsimStreams, "vz.roomsim.streams")

constexpr quint32 kDataChunkStream = 5;
constexpr quint32 kAudioChunkStream = 6;
constexpr quint32 kVideoChunkStream = 7;

const QString kName = QStringLiteral("name");
const QString kStream = QStringLiteral("stream");
const QString kKind = QStringLiteral("kind");
const QString kPublishedName = QStringLiteral("streamPublishedName");

amf::Value statusInfo(const QString &level, const QString &code, const QString &description)
{
    amf::Value info = amf::Value::object();
    info.set(QStringLiteral("level"), level);
    info.set(QStringLiteral("code"), code);
    info.set(QStringLiteral("description"), description);
    return info;
}

rtmp::RtmpMessage userControl(quint16 event, quint32 streamId)
{
    rtmp::RtmpMessage m;
    m.chunkStreamId = rtmp::chunkstream::Control;
    m.type = rtmp::RtmpMessage::UserControl;
    m.payload.append(char(event >> 8)).append(char(event & 0xFF));
    for (int shift = 24; shift >= 0; shift -= 8)
        m.payload.append(char((streamId >> shift) & 0xFF));
    return m;
}

QString firstText(const RoomArea::Call &call)
{
    return call.args.empty() ? QString() : call.args.front().toString();
}
} // namespace

StreamArea::StreamArea(SimRoom &room) : RoomArea(room)
{
    const struct {
        const char *method;
        const char *callback;
        bool asList;
    } notices[] = {
        {"conference.notifyStreamVideoMuted", "streamVideoMuted", false},
        {"conference.notifyStreamVideoUnmuted", "streamVideoUnmuted", false},
        {"conference.notifyStreamAudioMuted", "streamAudioMuted", true},
        {"conference.notifyStreamAudioUnmuted", "streamAudioUnmuted", true},
    };
    for (const auto &notice : notices) {
        const QString callback = QString::fromLatin1(notice.callback);
        const bool asList = notice.asList;
        addCall(QString::fromLatin1(notice.method), [this, callback, asList](SimClient &c,
                                                                             const Call &call) {
            if (!c.isEntered() || call.args.empty() || !call.args[0].isString())
                return CallAnswer::result();
            const QJsonObject stream{{kPublishedName, call.args[0].toString()}};
            this->room().broadcast(
                callback, {asList ? AmfJson::text(QJsonArray{stream}) : AmfJson::text(stream)}, &c);
            return CallAnswer::result();
        });
    }
    addCall(QStringLiteral("publish"),
            [this](SimClient &c, const Call &call) { return publish(c, call); });
    addCall(QStringLiteral("play"),
            [this](SimClient &c, const Call &call) { return play(c, call); });
    addCall(QStringLiteral("receiveAudio"),
            [this](SimClient &c, const Call &call) { return receive(c, call, false); });
    addCall(QStringLiteral("receiveVideo"),
            [this](SimClient &c, const Call &call) { return receive(c, call, true); });
    addCall(QStringLiteral("closeStream"),
            [this](SimClient &c, const Call &call) { return closeStream(c, call); });

    // Streams pushed in from outside: their StreamInfo as the clients read it.
    const QJsonArray streams = room.definition().raw.value(QStringLiteral("streams")).toArray();
    for (const QJsonValue &entry : streams) {
        QJsonObject info = entry.toObject();
        const QString name = info.value(kPublishedName).toString();
        if (name.isEmpty()) {
            qCWarning(lcRoomsimStreams)
                << "a declared stream without" << kPublishedName << "is left out";
            continue;
        }
        const auto fill = [&info](const QString &key, const QJsonValue &value) {
            if (!info.contains(key))
                info.insert(key, value);
        };
        fill(QStringLiteral("hasVideo"), true);
        fill(QStringLiteral("hasAudio"), true);
        fill(QStringLiteral("hasDesktopSharing"), false);
        fill(QStringLiteral("streamUser"),
             QJsonObject{{QStringLiteral("clientId"), QStringLiteral("0")},
                         {QStringLiteral("completeUserName"), name}});
        m_declared.insert(name, info);
    }
    const QJsonArray denied =
        room.definition().raw.value(QStringLiteral("publishDenied")).toArray();
    for (const QJsonValue &entry : denied) {
        const QJsonObject rule = entry.toObject();
        m_denyRules.append({rule.value(QStringLiteral("displayName")).toString(),
                            rule.value(QStringLiteral("count")).toInt(-1)});
    }
}

bool StreamArea::denies(const SimClient &client)
{
    for (DenyRule &rule : m_denyRules) {
        if (rule.count == 0 ||
            (!rule.displayName.isEmpty() && rule.displayName != client.displayName()))
            continue;
        if (rule.count > 0)
            --rule.count;
        return true;
    }
    return false;
}

// --- the own stream description ---------------------------------------------

void StreamArea::entering(SimClient &client)
{
    QJsonArray list;
    for (const Publish &p : std::as_const(m_publishes)) {
        if (p.announced)
            list.append(p.info);
    }
    client.invoke(QStringLiteral("notifyNewStreamListInRoom"), {AmfJson::text(list)});
}

void StreamArea::entered(SimClient &client)
{
    askStreamInfo(client, false);
}

void StreamArea::askStreamInfo(SimClient &client, bool announceIt)
{
    Journal *journal = room().server().journal();
    const int number = client.number();
    QPointer<SimClient> self(&client);
    client.invokeValues(
        QStringLiteral("getUserStreamInfo"), {amf::Value(true)},
        [this, self, journal, number, announceIt](bool ok, const amf::Value &value) {
            if (ok && journal) {
                QJsonArray keys;
                for (const auto &[key, member] : value.members())
                    keys.append(key);
                journal->write({{kKind, QStringLiteral("streamInfo")},
                                {QStringLiteral("client"), number},
                                {QStringLiteral("keys"), keys},
                                {QStringLiteral("value"), AmfJson::toJson(value)}});
            }
            if (!announceIt || !self)
                return;
            const qsizetype i = findPublish(self->broadcastId());
            if (i < 0 || m_publishes[i].client != self || m_publishes[i].announced)
                return;
            const auto flag = [&](const char *key) {
                const amf::Value v = value.get(QString::fromLatin1(key));
                return !ok || !v.isBool() || v.toBool();
            };
            m_publishes[i].info = QJsonObject{{kPublishedName, m_publishes[i].name},
                                              {QStringLiteral("hasVideo"), flag("hasVideo")},
                                              {QStringLiteral("hasAudio"), flag("hasAudio")},
                                              {QStringLiteral("hasDesktopSharing"), false},
                                              {QStringLiteral("streamUser"), self->participant()}};
            announce(m_publishes[i]);
        });
}

void StreamArea::announce(Publish &publish)
{
    publish.announced = true;
    room().broadcast(QStringLiteral("notifyNewStreamInRoom"),
                     {AmfJson::text(QJsonArray{publish.info})}, publish.client.data());
}

// --- publish -----------------------------------------------------------------

qsizetype StreamArea::findPublish(const SimClient &client, quint32 streamId) const
{
    for (qsizetype i = 0; i < m_publishes.size(); ++i) {
        if (m_publishes[i].client == &client && m_publishes[i].streamId == streamId)
            return i;
    }
    return -1;
}

qsizetype StreamArea::findPublish(const QString &name) const
{
    for (qsizetype i = 0; i < m_publishes.size(); ++i) {
        if (m_publishes[i].name == name)
            return i;
    }
    return -1;
}

CallAnswer StreamArea::publish(SimClient &client, const Call &call)
{
    const QString name = firstText(call);
    if (call.streamId == 0 || name.isEmpty())
        return CallAnswer::none();
    const qsizetype same = findPublish(name);
    if (same >= 0) {
        client.sendStatus(call.streamId,
                          statusInfo(QStringLiteral("error"),
                                     QStringLiteral("NetStream.Publish.BadName"),
                                     QStringLiteral("The name is published already.")));
        return CallAnswer::none();
    }
    // A second publish on the same message stream replaces the first.
    if (const qsizetype old = findPublish(client, call.streamId); old >= 0)
        endPublish(old);
    Publish p;
    p.client = &client;
    p.streamId = call.streamId;
    p.name = name;
    m_publishes.append(p);
    const QString type = call.args.size() > 1 ? call.args[1].toString() : QString();
    client.record({{kKind, QStringLiteral("publish")},
                   {kName, name},
                   {kStream, double(call.streamId)},
                   {QStringLiteral("type"), type}});
    client.sendStatus(call.streamId, statusInfo(QStringLiteral("status"),
                                                QStringLiteral("NetStream.Publish.Start"),
                                                name + QStringLiteral(" is now published.")));
    // Players that wait for a declared name start from the next keyframe.
    for (Play &play : m_plays) {
        if (play.name == name)
            play.awaitKeyFrame = true;
    }
    if (client.isEntered() && denies(client)) {
        // The room refuses the stream: it stays unannounced until the client closes it.
        client.invoke(QStringLiteral("streamPublishDenied"),
                      {AmfJson::text(QJsonObject{{kPublishedName, name}})});
    } else if (client.isEntered() && name == client.broadcastId()) {
        askStreamInfo(client, true);
    } else if (client.isPlayer() && m_declared.contains(name)) {
        m_publishes.last().info = m_declared.value(name);
        announce(m_publishes.last());
    }
    return CallAnswer::none();
}

void StreamArea::endPublish(qsizetype index)
{
    const Publish p = m_publishes.takeAt(index);
    if (p.client) {
        p.client->record({{kKind, QStringLiteral("streamClose")},
                          {kName, p.name},
                          {kStream, double(p.streamId)},
                          {QStringLiteral("mode"), QStringLiteral("publish")}});
    }
    for (Play &play : m_plays) {
        if (play.name != p.name || !play.client)
            continue;
        play.client->sendStatus(play.streamId,
                                statusInfo(QStringLiteral("status"),
                                           QStringLiteral("NetStream.Play.UnpublishNotify"),
                                           p.name + QStringLiteral(" is now unpublished.")));
        play.client->sendMessage(userControl(rtmp::usercontrol::StreamEof, play.streamId));
        play.awaitKeyFrame = true;
    }
    if (p.announced) {
        room().broadcast(QStringLiteral("notifyStreamRemovedFromRoom"),
                         {AmfJson::text(QJsonArray{p.info})}, p.client.data());
    }
}

// --- play ----------------------------------------------------------------------

CallAnswer StreamArea::play(SimClient &client, const Call &call)
{
    const QString name = firstText(call);
    const qsizetype published = findPublish(name);
    if (call.streamId == 0 || name.isEmpty() || (published < 0 && !m_declared.contains(name))) {
        client.sendStatus(call.streamId,
                          statusInfo(QStringLiteral("error"),
                                     QStringLiteral("NetStream.Play.StreamNotFound"),
                                     QStringLiteral("No stream of that name is published in this "
                                                    "room.")));
        return CallAnswer::none();
    }
    endPlays(client, call.streamId);
    Play p;
    p.client = &client;
    p.streamId = call.streamId;
    p.name = name;
    m_plays.append(p);
    journalPlay(p);
    startPlay(m_plays.last(), published >= 0 ? &m_publishes[published] : nullptr);
    return CallAnswer::none();
}

void StreamArea::startPlay(Play &play, const Publish *publish)
{
    SimClient *client = play.client;
    client->sendMessage(userControl(rtmp::usercontrol::StreamBegin, play.streamId));
    client->sendStatus(play.streamId,
                       statusInfo(QStringLiteral("status"), QStringLiteral("NetStream.Play.Start"),
                                  QStringLiteral("Started playing ") + play.name + '.'));
    if (!publish)
        return;
    const auto send = [&](quint8 type, const QByteArray &body) {
        if (body.isEmpty())
            return;
        rtmp::RtmpMessage m;
        m.type = type;
        m.payload = body;
        sendTo(play, m);
    };
    send(rtmp::RtmpMessage::DataAmf0, publish->metaData);
    if (play.video)
        send(rtmp::RtmpMessage::Video, publish->videoHeader);
    if (play.audio)
        send(rtmp::RtmpMessage::Audio, publish->audioHeader);
}

CallAnswer StreamArea::receive(SimClient &client, const Call &call, bool video)
{
    const bool on = !call.args.empty() && call.args.front().toBool();
    for (Play &play : m_plays) {
        if (play.client != &client || play.streamId != call.streamId)
            continue;
        if (video) {
            if (on && !play.video)
                play.awaitKeyFrame = true;
            play.video = on;
        } else {
            play.audio = on;
        }
        journalPlay(play);
    }
    return CallAnswer::none();
}

void StreamArea::journalPlay(const Play &play) const
{
    if (!play.client)
        return;
    play.client->record({{kKind, QStringLiteral("play")},
                         {kName, play.name},
                         {kStream, double(play.streamId)},
                         {QStringLiteral("receiveAudio"), play.audio},
                         {QStringLiteral("receiveVideo"), play.video}});
}

void StreamArea::endPlays(SimClient &client, quint32 streamId)
{
    for (qsizetype i = m_plays.size() - 1; i >= 0; --i) {
        const Play &play = m_plays[i];
        if (play.client != &client || play.streamId != streamId)
            continue;
        client.record({{kKind, QStringLiteral("streamClose")},
                       {kName, play.name},
                       {kStream, double(streamId)},
                       {QStringLiteral("mode"), QStringLiteral("play")}});
        m_plays.removeAt(i);
    }
}

// --- ends ------------------------------------------------------------------------

CallAnswer StreamArea::closeStream(SimClient &client, const Call &call)
{
    streamDeleted(client, call.streamId);
    return CallAnswer::none();
}

void StreamArea::streamDeleted(SimClient &client, quint32 streamId)
{
    if (const qsizetype i = findPublish(client, streamId); i >= 0)
        endPublish(i);
    endPlays(client, streamId);
}

void StreamArea::gone(SimClient &client)
{
    for (qsizetype i = m_publishes.size() - 1; i >= 0; --i) {
        if (m_publishes[i].client == &client || !m_publishes[i].client)
            endPublish(i);
    }
    m_plays.removeIf([&client](const Play &p) { return p.client == &client || !p.client; });
}

// --- the relay -------------------------------------------------------------------

void StreamArea::streamMessage(SimClient &client, const rtmp::RtmpMessage &message)
{
    const qsizetype i = findPublish(client, message.streamId);
    if (i >= 0)
        relay(m_publishes[i], message);
}

void StreamArea::relay(Publish &publish, const rtmp::RtmpMessage &message)
{
    using M = rtmp::RtmpMessage;
    rtmp::RtmpMessage m = message;
    bool key = false;
    bool header = false;
    switch (m.type) {
    case M::Audio: {
        const auto tag = rtmp::flv::readAudioTagHeader(m.payload);
        if (!tag) {
            qCDebug(lcRoomsimStreams) << "bad audio tag of" << publish.name << "dropped";
            return;
        }
        header = tag->soundFormat == rtmp::flv::audio::Aac && tag->aacPacketType == 0;
        if (header)
            publish.audioHeader = m.payload;
        break;
    }
    case M::Video: {
        const auto tag = rtmp::flv::readVideoTagHeader(m.payload);
        if (!tag) {
            qCDebug(lcRoomsimStreams) << "bad video tag of" << publish.name << "dropped";
            return;
        }
        key = tag->isKeyFrame();
        header = tag->codecId == rtmp::flv::video::Avc && tag->avcPacketType == 0;
        if (header)
            publish.videoHeader = m.payload;
        break;
    }
    case M::DataAmf0: {
        // "@setDataFrame" is the publisher's: players get what follows it.
        amf::Amf0Reader reader(m.payload);
        const std::optional<amf::Value> first = reader.read();
        if (!first) {
            qCDebug(lcRoomsimStreams) << "bad data message of" << publish.name << "dropped";
            return;
        }
        if (first->toString() == QLatin1String("@setDataFrame"))
            m.payload = m.payload.mid(reader.position());
        amf::Amf0Reader named(m.payload);
        const std::optional<amf::Value> name = named.read();
        if (name && name->toString() == QLatin1String("onMetaData"))
            publish.metaData = m.payload;
        break;
    }
    default:
        return; // user control and the rest stay between the publisher and us
    }
    for (Play &play : m_plays) {
        if (play.name != publish.name || !play.client)
            continue;
        if (m.type == M::Audio && !play.audio)
            continue;
        if (m.type == M::Video) {
            if (!play.video)
                continue;
            if (!key && !header &&
                (play.awaitKeyFrame || play.client->pendingBytes() > kRelayQueueLimit)) {
                play.awaitKeyFrame = true;
                continue;
            }
            if (key)
                play.awaitKeyFrame = false;
        }
        sendTo(play, m);
    }
}

bool StreamArea::sendTo(Play &play, const rtmp::RtmpMessage &message)
{
    rtmp::RtmpMessage m = message;
    m.streamId = play.streamId;
    m.chunkStreamId = m.type == rtmp::RtmpMessage::Audio   ? kAudioChunkStream
                      : m.type == rtmp::RtmpMessage::Video ? kVideoChunkStream
                                                           : kDataChunkStream;
    return play.client && play.client->sendMessage(m);
}

} // namespace vz
