#include "simclient.h"

#include "platform/time/timer.h"
#include "roomsim/amfjson.h"
#include "roomsim/journal.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QRandomGenerator>

namespace vz {

Q_LOGGING_CATEGORY(lcRoomsimClient, "vz.roomsim.client")

namespace {

QString randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), bytes / 4);
    return QString::fromLatin1(raw.toHex());
}

QJsonArray jsonArgs(const amf::List &args)
{
    QJsonArray out;
    for (const amf::Value &a : args)
        out.append(AmfJson::toJson(a));
    return out;
}

// The keys of a roster entry, taken from the user record.
const char *const kParticipantKeys[] = {
    "identityKey",
    "clientId",
    "firstName",
    "lastName",
    "completeUserName",
    "currentStatus",
    "isAllowedToBroadcastAudioAndVideo",
    "isAllowedToBroadcastAudio",
    "isAllowedToWriteInWhiteboard",
    "isAllowedToPublicChat",
    "isStreamingAudio",
    "isStreamingAudioAndVideo",
    "isRaisingHand",
    "isTeacher",
    "isStudent",
    "isAdmin",
    "isConnectedFromPhone",
    "isConnectedFromTablet",
    "bandwidthInfo",
    "pictureURL",
    "hasLowBandwidth",
    "canUseBreakoutRooms",
    "roomId",
    "canUsePolls",
};

} // namespace

SimClient::SimClient(int number, rtmp::RtmpServerSession *session, const QString &transport,
                     Journal *journal, QObject *parent)
    : QObject(parent), m_number(number), m_session(session), m_transport(transport),
      m_journal(journal)
{
    session->setParent(this);
    m_clientId = QString::number(100 + number);
    m_broadcastId = QStringLiteral("stream-%1-%2").arg(m_clientId, randomHex(4));
    m_securityToken = randomHex(16);
    m_sessionKey = randomHex(16);
    m_loginDate = Timer::epochMs();

    using S = rtmp::RtmpServerSession;
    connect(session, &S::connectRequested, this, &SimClient::onConnectRequested);
    connect(session, &S::callReceived, this, &SimClient::onCall);
    connect(session, &S::streamCreated, this, [this](quint32 id) {
        record({{QStringLiteral("kind"), QStringLiteral("createStream")},
                {QStringLiteral("stream"), double(id)}});
    });
    connect(session, &S::streamDeleted, this, [this](quint32 id) {
        record({{QStringLiteral("kind"), QStringLiteral("deleteStream")},
                {QStringLiteral("stream"), double(id)}});
        Q_EMIT streamDeleted(this, id);
    });
    connect(session, &S::messageReceived, this,
            [this](const rtmp::RtmpMessage &m) { Q_EMIT messageReceived(this, m); });
    connect(session, &S::closed, this,
            [this](const QString &reason) { end(QStringLiteral("peer"), reason); });
}

SimClient::~SimClient() = default;

bool SimClient::isOpen() const
{
    return !m_ended && m_session && m_session->state() == rtmp::RtmpServerSession::State::Accepted;
}

const rtmp::RtmpServerSession::ConnectRequest &SimClient::request() const
{
    static const rtmp::RtmpServerSession::ConnectRequest none;
    return m_session ? m_session->connectRequest() : none;
}

amf::Value SimClient::parameterMap() const
{
    const auto &args = request().args;
    return args.empty() ? amf::Value() : args.front();
}

QString SimClient::parameter(const QString &key) const
{
    return parameterMap().get(key).toString();
}

void SimClient::onConnectRequested(const rtmp::RtmpServerSession::ConnectRequest &request)
{
    const amf::Value map = request.args.empty() ? amf::Value() : request.args.front();
    record({{QStringLiteral("kind"), QStringLiteral("connect")},
            {QStringLiteral("transport"), m_transport},
            {QStringLiteral("app"), request.app},
            {QStringLiteral("tcUrl"), request.tcUrl},
            {QStringLiteral("params"), AmfJson::toJson(map)},
            {QStringLiteral("clientId"), m_clientId}});
    Q_EMIT connectRequested(this);
}

void SimClient::accept(const QString &room)
{
    if (!m_session || m_ended)
        return;
    record({{QStringLiteral("kind"), QStringLiteral("accept")}, {QStringLiteral("room"), room}});
    m_session->accept();
}

void SimClient::reject(const amf::Value &info)
{
    if (!m_session || m_ended)
        return;
    record({{QStringLiteral("kind"), QStringLiteral("reject")},
            {QStringLiteral("info"), AmfJson::toJson(info)}});
    m_session->reject(info);
    end(QStringLiteral("server"), QStringLiteral("connect rejected"));
}

void SimClient::drop(const QString &reason)
{
    if (m_ended)
        return;
    if (m_session)
        m_session->close();
    end(QStringLiteral("server"), reason);
}

void SimClient::end(const QString &by, const QString &reason)
{
    if (m_ended)
        return;
    m_ended = true;
    record({{QStringLiteral("kind"), QStringLiteral("close")},
            {QStringLiteral("by"), by},
            {QStringLiteral("reason"), reason}});
    Q_EMIT gone(this);
    deleteLater();
}

QJsonObject SimClient::participant() const
{
    QJsonObject out;
    for (const char *key : kParticipantKeys) {
        const QString k = QLatin1String(key);
        const auto found = m_user.constFind(k);
        if (found != m_user.constEnd())
            out.insert(k, *found);
    }
    return out;
}

void SimClient::invoke(const QString &method, const QStringList &texts, ReplyHandler onReply)
{
    amf::List args;
    for (const QString &t : texts)
        args.emplace_back(t);
    invokeValues(method, args, std::move(onReply));
}

void SimClient::invokeValues(const QString &method, const amf::List &args, ReplyHandler onReply)
{
    if (!isOpen())
        return;
    record({{QStringLiteral("kind"), QStringLiteral("invoke")},
            {QStringLiteral("method"), method},
            {QStringLiteral("args"), jsonArgs(args)}});
    // Every callback expects an answer, so the journal shows whether the
    // client knows the name (a result) or not (an error).
    QPointer<SimClient> self(this);
    m_session->invoke(
        method, args,
        [self, method, onReply = std::move(onReply)](bool ok, const amf::Value &value) {
            if (!self)
                return;
            self->record({{QStringLiteral("kind"), QStringLiteral("result")},
                          {QStringLiteral("method"), method},
                          {QStringLiteral("ok"), ok},
                          {QStringLiteral("value"), AmfJson::toJson(value)}});
            if (onReply)
                onReply(ok, value);
        });
}

void SimClient::answer(const Call &call, const CallAnswer &answer)
{
    if (isOpen() && call.transactionId != 0 && answer.kind() != CallAnswer::Kind::None) {
        const bool ok = answer.kind() == CallAnswer::Kind::Result;
        record({{QStringLiteral("kind"), QStringLiteral("reply")},
                {QStringLiteral("method"), call.name},
                {QStringLiteral("ok"), ok},
                {QStringLiteral("value"), AmfJson::toJson(answer.value())}});
        if (ok)
            m_session->sendResult(call.transactionId, answer.value());
        else
            m_session->sendError(call.transactionId, answer.value());
    }
    if (answer.after())
        answer.after()();
}

void SimClient::sendStatus(quint32 streamId, const amf::Value &info)
{
    if (!isOpen())
        return;
    record({{QStringLiteral("kind"), QStringLiteral("status")},
            {QStringLiteral("stream"), double(streamId)},
            {QStringLiteral("info"), AmfJson::toJson(info)}});
    m_session->sendStatus(streamId, info);
}

bool SimClient::sendMessage(const rtmp::RtmpMessage &message)
{
    return isOpen() && m_session->sendMessage(message);
}

void SimClient::onCall(const Call &call)
{
    QJsonObject entry{{QStringLiteral("kind"), QStringLiteral("call")},
                      {QStringLiteral("method"), call.name},
                      {QStringLiteral("args"), jsonArgs(call.args)}};
    if (call.streamId != 0)
        entry.insert(QStringLiteral("stream"), double(call.streamId));
    record(entry);
    Q_EMIT called(this, call);
}

void SimClient::record(QJsonObject entry) const
{
    if (!m_journal)
        return;
    entry.insert(QStringLiteral("client"), m_number);
    m_journal->write(entry);
}

} // namespace vz
