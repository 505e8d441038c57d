#include "zymgateway.h"

#include "chatgateway.h"
#include "documentsgateway.h"
#include "gateway/entities/bandwidthinfo.h"
#include "gateway/events/callfailedevent.h"
#include "gateway/events/connectionexceptionevent.h"
#include "gateway/events/gatewayevent.h"
#include "gateway/events/notifygoingtoreconnect.h"
#include "gateway/events/servererrordto.h"
#include "gatewaylog.h"
#include "streaminggateway.h"
#include "whiteboardgateway.h"
#include "zymcallbacks.h"

#include "gateway/entities/jsonrules.h"
#include "gateway/entities/jsontext.h"

#include "platform/rtmp/netstatusevent.h"
#include "platform/rtmp/rtmpconnection.h"

#include <cmath>
#include <limits>

namespace vz {

namespace {

QString flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

ZymGateway &ZymGateway::Instance()
{
    static ZymGateway *instance = [] {
        auto *gateway = new ZymGateway();
        gateway->m_processWide = true;
        return gateway;
    }();
    return *instance;
}

StreamingCallbacks *ZymGateway::streamingReceiver()
{
    if (!m_streaming && m_processWide)
        StreamingGateway::Instance();
    return m_streaming;
}

WhiteboardCallbacks *ZymGateway::whiteboardReceiver()
{
    if (!m_whiteboard && m_processWide)
        WhiteboardGateway::Instance();
    return m_whiteboard;
}

DocumentsCallbacks *ZymGateway::documentsReceiver()
{
    if (!m_documents && m_processWide)
        DocumentsGateway::Instance();
    return m_documents;
}

ChatCallbacks *ZymGateway::chatReceiver()
{
    if (!m_chat && m_processWide)
        ChatGateway::Instance();
    return m_chat;
}

rtmp::NetConnectionFactory ZymGateway::defaultConnectionFactory()
{
    return []() -> std::unique_ptr<rtmp::NetConnection> {
        return std::make_unique<rtmp::RtmpConnection>();
    };
}

ZymGateway::ZymGateway(rtmp::NetConnectionFactory factory, QObject *parent)
    : QObject(parent), m_factory(std::move(factory))
{
    m_connectionTimer.setRepeating(false);
    QObject::connect(&m_connectionTimer, &Timer::timeout, this, [this] { onConnectionTimeout(); });
}

ZymGateway::~ZymGateway()
{
    cancelDelayedAttempt();
    if (m_connection) {
        if (m_listening)
            m_connection->removeEventListener(m_statusListener);
        m_connection->setClient(nullptr);
        m_connection->close();
    }
}

void ZymGateway::setConnectionFactory(rtmp::NetConnectionFactory factory)
{
    m_factory = std::move(factory);
}

// --- connection -------------------------------------------------------------

void ZymGateway::connectToServer(std::shared_ptr<ConnectionParameters> params,
                                 double connectionTimeoutMs, const QString &browserInfo,
                                 bool isMobile, bool isPhone, const QString &mobileVersionNumber)
{
    if (!params) {
        qCWarning(lcGateway) << "connect without parameters ignored";
        return;
    }
    // Whatever the previous attempt was doing ends here.
    cancelDelayedAttempt();
    stopConnectionTimer();
    retireConnection();

    std::unique_ptr<rtmp::NetConnection> connection = m_factory ? m_factory() : nullptr;
    if (!connection) {
        qCWarning(lcGateway) << "no connection could be made";
        return;
    }
    m_connection = std::move(connection);
    ++m_generation;

    m_connectionParams = std::move(params);
    m_connectionTimeout = connectionTimeoutMs;
    m_browserInfo = browserInfo;
    m_isMobile = isMobile;
    m_isPhone = isPhone;
    m_mobileVersionNumber = mobileVersionNumber;

    m_connection->setClient(this);
    const amf::Value connectMap = buildConnectParameters();

    const quint64 generation = m_generation;
    m_statusListener = m_connection->addEventListener(
        rtmp::NetStatusEvent::EVENT_NETSTATUS, [this, generation](Event &event) {
            auto *status = dynamic_cast<rtmp::NetStatusEvent *>(&event);
            if (!status || generation != m_generation || !m_listening)
                return;
            onNetStatus(*status);
        });
    m_listening = true;

    startConnectionTimer();
    qCDebug(lcGateway) << "connecting over" << m_connectionParams->Protocol() << "to port"
                       << m_connectionParams->Port();
    m_connection->connectTo(buildConnectURL(), {connectMap});
}

QString ZymGateway::buildConnectURL() const
{
    if (!m_connectionParams)
        return QString();
    const ConnectionParameters &p = *m_connectionParams;
    const QString protocol = p.Protocol();
    QString url = protocol + QStringLiteral("://");
    if (!m_isMobile)
        url += protocol.toLower() + QLatin1Char('.');
    url += p.Host() + QLatin1Char(':') + p.Port() + QLatin1Char('/') + p.AppName() +
           QLatin1Char('/') + p.ExternalSystem() + QLatin1Char('/') + p.Institution() +
           QLatin1Char('/') + p.Event();
    return url;
}

amf::Value ZymGateway::buildConnectParameters() const
{
    amf::Value map = amf::Value::ecmaArray();
    if (!m_connectionParams)
        return map;
    const ConnectionParameters &p = *m_connectionParams;
    map.set(QStringLiteral("userSecurityToken"), p.Token());
    map.set(QStringLiteral("externalSystemKey"), p.ExternalSystem());
    map.set(QStringLiteral("institutionKey"), p.Institution());
    map.set(QStringLiteral("eventRoomKey"), p.Event());
    map.set(QStringLiteral("displayName"), p.DisplayName());
    map.set(QStringLiteral("browserInfo"), m_browserInfo);
    map.set(QStringLiteral("userIdentityKey"), p.UserIdentityKey());
    map.set(QStringLiteral("externalUserId"), p.ExternalUserId());
    if (m_isMobile) {
        map.set(QStringLiteral("fromTablet"), flagText(!m_isPhone));
        map.set(QStringLiteral("fromPhone"), flagText(m_isPhone));
        map.set(QStringLiteral("mobileVersionNumber"), m_mobileVersionNumber);
    }
    map.set(QStringLiteral("isDesktopSharingSubscriber"), p.IsDesktopSharingSubscriber());
    map.set(QStringLiteral("desktopSharingUserClientId"), p.DesktopSharingUserClientId());
    return map;
}

void ZymGateway::startConnectionTimer()
{
    m_connectionTimer.stop();
    const double ms = m_connectionTimeout;
    const qint64 interval = std::isfinite(ms) && ms > 0
                                ? qint64(std::min(ms, double(std::numeric_limits<int>::max())))
                                : 0;
    m_connectionTimer.start(interval);
}

void ZymGateway::stopConnectionTimer()
{
    m_connectionTimer.stop();
}

void ZymGateway::onConnectionTimeout()
{
    qCDebug(lcGateway) << "connect timed out";
    dispatchEvent(NotifyGoingToReconnect());
}

void ZymGateway::onNetStatus(const rtmp::NetStatusEvent &event)
{
    stopConnectionTimer();
    const QString code = event.code();
    qCDebug(lcGateway).noquote() << QStringLiteral("Net Status: ") + code;

    if (code == rtmp::status::ConnectSuccess) {
        handleConnectionSuccess();
        dispatchEvent(GatewayEvent(GatewayEvent::EVENT_CONNECTIONSUCCESS));
    } else if (code == rtmp::status::ConnectRejected || code == rtmp::status::ConnectFailed) {
        const amf::Value &info = event.info();
        if (info.has(QStringLiteral("application")) && event.level() == QStringLiteral("error")) {
            const QString reason = ServerErrorDTO::amfText(info.get(QStringLiteral("application")));
            const QString description = event.description();
            thenCloseUnlessReplaced(
                [&] { dispatchEvent(ConnectionExceptionEvent(reason, description)); });
        } else {
            dispatchEvent(NotifyGoingToReconnect());
        }
    } else if (code == rtmp::status::ConnectClosed) {
        thenCloseUnlessReplaced(
            [&] { dispatchEvent(GatewayEvent(GatewayEvent::EVENT_CONNECTIONCLOSED)); });
    } else if (code == rtmp::status::CallFailed) {
        ServerErrorDTO error(event.info());
        thenCloseUnlessReplaced([&] { dispatchEvent(CallFailedEvent(error)); });
    }
}

void ZymGateway::handleConnectionSuccess()
{
    m_canReconnect = true;
    const double now = double(Timer::now());
    if (now - m_lastConnectionSuccessTime < MILLISECONDS_BETWEEN_CONNECTIONS)
        ++m_reconnectionSuccessCounter;
    else
        m_reconnectionSuccessCounter = 1;
    m_lastConnectionSuccessTime = now;
    m_connectionErrors = 0;
}

void ZymGateway::readyToReconnect()
{
    tryToReconnect();
}

void ZymGateway::tryToReconnect()
{
    close();
    ++m_connectionErrors;

    if (m_reconnectionSuccessCounter > MAX_AMOUNT_OF_RECONNECTIONS) {
        m_connectionErrors = 0;
        m_reconnectionSuccessCounter = 0;
        qCDebug(lcGateway) << "too many reconnections in a row";
        dispatchEvent(GatewayEvent(GatewayEvent::EVENT_RECONNECTIONLOOP));
        return;
    }
    if (!m_canReconnect)
        return;

    if (m_connectionErrors >= 4) {
        if (m_connectionParams)
            m_connectionParams->setProtocol(QStringLiteral(""));
        thenCloseUnlessReplaced(
            [&] { dispatchEvent(GatewayEvent(GatewayEvent::EVENT_CONNECTIONFAILED)); });
        return;
    }
    if (!m_connectionParams)
        return;

    m_connectionParams->setProtocol(m_connectionErrors == 3 ? ConnectionParameters::PROTOCOL_RTMPT
                                                            : ConnectionParameters::PROTOCOL_RTMP);
    // The attempt uses what is stored now, even if the fields change meanwhile.
    m_delayedAttempt = Timer::callLater(
        MILLISECONDS_BEFORE_RETRY, this,
        [this, params = m_connectionParams, timeout = m_connectionTimeout,
         browserInfo = m_browserInfo, isMobile = m_isMobile, isPhone = m_isPhone,
         version = m_mobileVersionNumber] {
            m_delayedAttempt = 0;
            connectToServer(params, timeout, browserInfo, isMobile, isPhone, version);
        });
}

void ZymGateway::cancelDelayedAttempt()
{
    if (m_delayedAttempt != 0) {
        Timer::cancel(m_delayedAttempt);
        m_delayedAttempt = 0;
    }
}

void ZymGateway::stopTryingToReconnect(bool closeNow)
{
    m_canReconnect = false;
    if (closeNow)
        close();
}

void ZymGateway::close()
{
    cancelDelayedAttempt();
    stopConnectionTimer();
    if (!m_connection)
        return;
    if (m_listening) {
        m_connection->removeEventListener(m_statusListener);
        m_listening = false;
    }
    m_connection->close();
}

void ZymGateway::retireConnection()
{
    if (!m_connection)
        return;
    if (m_listening) {
        m_connection->removeEventListener(m_statusListener);
        m_listening = false;
    }
    m_connection->setClient(nullptr);
    m_connection->close();
    // It may be the sender of the status being handled right now.
    m_connection.release()->deleteLater();
}

void ZymGateway::call(const QString &method, rtmp::NetConnection::ResultHandler onResult,
                      const amf::List &args)
{
    if (!m_connection || !m_connection->isConnected()) {
        qCDebug(lcGateway) << "call dropped, no open connection:" << method;
        return;
    }
    rtmp::NetConnection::ResultHandler guarded;
    if (onResult) {
        guarded = [this, generation = m_generation,
                   onResult = std::move(onResult)](const amf::Value &result) {
            if (generation == m_generation)
                onResult(result);
        };
    }
    m_connection->call(method, std::move(guarded), args);
}

void ZymGateway::setUserIdentityKey(const QString &key)
{
    if (m_connectionParams)
        m_connectionParams->setUserIdentityKey(key);
}

void ZymGateway::setMaxAmountOfReconnection(double value)
{
    // A whole number as the platform's int() gives it: truncated, wrapped to
    // 32 bits, NaN and infinities 0.
    if (!std::isfinite(value)) {
        MAX_AMOUNT_OF_RECONNECTIONS = 0;
        return;
    }
    const double truncated = std::trunc(value);
    const double wrapped = std::fmod(truncated, 4294967296.0);
    const auto bits =
        static_cast<quint32>(static_cast<qint64>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped));
    MAX_AMOUNT_OF_RECONNECTIONS = static_cast<qint32>(bits);
}

// --- remote calls -----------------------------------------------------------

void ZymGateway::enterRoom()
{
    call(QStringLiteral("enterEventRoom"), [this](const amf::Value &) {
        dispatchEvent(GatewayEvent(GatewayEvent::EVENT_ROOMENTERED));
    });
}

void ZymGateway::closeRoom()
{
    call(QStringLiteral("closeEventRoom"), [this](const amf::Value &) {
        dispatchEvent(GatewayEvent(GatewayEvent::EVENT_ROOMCLOSED));
    });
}

void ZymGateway::sendBandwidthInfo(const BandwidthInfo &info, bool hasLowBandwidth)
{
    call(QStringLiteral("bandwidth.refreshBandwidthInfo"), {},
         {info.Download, info.Upload, info.Roundtrip, hasLowBandwidth});
}

void ZymGateway::giveFloor(const QString &clientId, bool allowAudioAndVideo, bool allowAudio,
                           bool allowWhiteboard, bool allowPublicChat)
{
    call(QStringLiteral("conference.giveFloor"), {},
         {clientId, allowAudioAndVideo, allowAudio, allowWhiteboard, allowPublicChat});
}

void ZymGateway::startRecording()
{
    call(QStringLiteral("recording.startRecording"));
}

void ZymGateway::stopRecording()
{
    call(QStringLiteral("recording.stopRecording"));
}

void ZymGateway::createDummies()
{
    call(QStringLiteral("createDummies"));
}

void ZymGateway::getPrerequisitesContext()
{
    call(QStringLiteral("getPrerequisitesContext"));
}

void ZymGateway::recData(const QString &data)
{
    call(QStringLiteral("bandwidth.recData"), {}, {data});
}

void ZymGateway::echoData()
{
    call(QStringLiteral("bandwidth.echoData"));
}

void ZymGateway::latencyLoopback()
{
    call(QStringLiteral("bandwidth.latencyLoopback"),
         [this](const amf::Value &result) {
             invokeClientMethod(QStringLiteral("onLatencyLoopback"), {result});
         },
         {amf::Value::number(0)});
}

// --- polls and breakout rooms ----------------------------------------------------

void ZymGateway::newPollVote(double pollIndex, double optionIndex)
{
    call(QStringLiteral("polls.newPollVote"), {}, {pollIndex, optionIndex});
}

void ZymGateway::sendPoll(const QString &question, const amf::List &options, bool hasDuration,
                          double duration, bool allowDownload, const QString &startDate)
{
    call(QStringLiteral("polls.createPoll"), {},
         {question, amf::Value::strictArray(options), hasDuration, duration, allowDownload,
          startDate});
}

void ZymGateway::finishPoll(double pollIndex)
{
    call(QStringLiteral("polls.requestFinishPoll"), {}, {pollIndex});
}

void ZymGateway::generatePollResultsDocument(double pollIndex)
{
    call(QStringLiteral("polls.requestGeneratePollResultsDocument"), {}, {pollIndex});
}

void ZymGateway::requestBreakoutRoomsAutomaticDistribution()
{
    call(QStringLiteral("breakoutRooms.requestBreakoutRoomsAutomaticDistribution"));
}

void ZymGateway::updateBreakoutRoomsDistribution(const amf::List &mainRoom, const amf::List &rooms,
                                                 bool replicateWhiteboards,
                                                 bool replicateCurrentWhiteboardOnly)
{
    call(QStringLiteral("breakoutRooms.updateBreakoutRoomsDistribution"), {},
         {amf::Value::strictArray(mainRoom), amf::Value::strictArray(rooms), replicateWhiteboards,
          replicateCurrentWhiteboardOnly});
}

void ZymGateway::startBreakoutRoomsSession(const amf::List &distribution, bool replicateWhiteboards,
                                           bool replicateCurrentWhiteboardOnly)
{
    call(QStringLiteral("breakoutRooms.startBreakoutRoomsSession"), {},
         {amf::Value::strictArray(distribution), replicateWhiteboards,
          replicateCurrentWhiteboardOnly});
}

void ZymGateway::stopBreakoutRoomsSession()
{
    call(QStringLiteral("breakoutRooms.stopBreakoutRoomsSession"));
}

void ZymGateway::goToRoom(double roomId)
{
    call(QStringLiteral("breakoutRooms.goToRoom"), {}, {roomId});
}

void ZymGateway::moveParticipantToRoom(const QString &clientId, double roomId)
{
    call(QStringLiteral("breakoutRooms.moveParticipantToRoom"), {}, {clientId, roomId});
}

void ZymGateway::sendMessageToBreakoutRooms(const QString &message, double messageIndex)
{
    call(QStringLiteral("breakoutRooms.sendMessageToBreakoutRooms"), {}, {message, messageIndex});
}

std::optional<QJsonArray> ZymGateway::convertClientDistribution(const QString &jsonText)
{
    return convertClientDistribution(
        JsonText::parse(jsonText).value_or(QJsonValue(QJsonValue::Undefined)));
}

std::optional<QJsonArray> ZymGateway::convertClientDistribution(const QJsonValue &parsed)
{
    if (!parsed.isArray())
        return std::nullopt;
    QJsonArray distribution = parsed.toArray();
    while (distribution.size() < 2)
        distribution.append(QJsonValue());
    distribution[1] = JsonRules::indexedList(distribution.at(1));
    return distribution;
}

// --- server-invoked callbacks -------------------------------------------------

std::optional<amf::Value> ZymGateway::invokeClientMethod(const QString &name, const amf::List &args)
{
    return ZymCallbacks::invoke(*this, name, args);
}

} // namespace vz
