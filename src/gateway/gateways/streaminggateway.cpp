#include "streaminggateway.h"

#include "gatewaylog.h"
#include "zymgateway.h"

#include "gateway/entities/jsonrules.h"
#include "gateway/entities/streaminfo.h"
#include "gateway/events/gatewayevent.h"
#include "gateway/events/newbroadcaststartedevent.h"
#include "gateway/events/notifyclosedesktopsharingevent.h"
#include "gateway/events/notifyflashpermissionschangedevent.h"
#include "gateway/events/notifynewstreaminroom.h"
#include "gateway/events/notifynewstreamlistinroom.h"
#include "gateway/events/notifypreparedesktopsharing.h"
#include "gateway/events/notifystopdesktopsharingevent.h"
#include "gateway/events/notifystreamlistremovedfromroom.h"
#include "gateway/events/notifystreampublishdeniedevent.h"
#include "gateway/events/notifystreamremovedfromroom.h"
#include "gateway/events/stopstreamevent.h"

#include <QJsonObject>

namespace vz {

namespace {

const QString kCorruptedStream = QStringLiteral("notifyCorruptedStream");

amf::Value textOrNull(const QString &text)
{
    return text.isNull() ? amf::Value::null() : amf::Value(text);
}

bool isStream(const QJsonValue &stream, const char *callback)
{
    if (stream.isObject())
        return true;
    qCDebug(lcGateway) << callback << "ignored: not a stream object";
    return false;
}

bool isStreamList(const QJsonValue &streams, const char *callback)
{
    if (streams.isArray())
        return true;
    qCDebug(lcGateway) << callback << "ignored: not a list";
    return false;
}

QString publishedName(const QJsonValue &stream)
{
    return JsonRules::strictText(stream.toObject().value(QLatin1StringView("streamPublishedName")));
}

} // namespace

StreamingGateway &StreamingGateway::Instance()
{
    static StreamingGateway *instance = new StreamingGateway(ZymGateway::Instance());
    return *instance;
}

StreamingGateway::StreamingGateway(ZymGateway &gateway) : m_gateway(gateway)
{
    m_gateway.setStreamingCallbacks(this);
}

StreamingGateway::~StreamingGateway()
{
    if (m_gateway.streamingCallbacks() == this)
        m_gateway.setStreamingCallbacks(nullptr);
}

// --- the own stream description -----------------------------------------------

void StreamingGateway::setCameraFlashPermissionGiven(bool given)
{
    m_cameraFlashPermissionGiven = given;
    dispatchEvent(NotifyFlashPermissionsChangedEvent(given));
}

void StreamingGateway::setMicrophoneFlashPermissionGiven(bool given)
{
    m_microphoneFlashPermissionGiven = given;
    dispatchEvent(NotifyFlashPermissionsChangedEvent(given));
}

void StreamingGateway::resetBroadcast()
{
    m_streamName = QString();
    m_hasVideo = false;
    m_hasAudio = false;
    m_startTime = QString();
    m_isAudioMutted = false;
    m_isVideoMutted = false;
}

amf::Value StreamingGateway::ownStreamDescription() const
{
    return amf::Value::object({
        {QStringLiteral("streamId"), textOrNull(m_streamName)},
        {QStringLiteral("hasVideo"), m_hasVideo},
        {QStringLiteral("hasAudio"), m_hasAudio},
        {QStringLiteral("videoMuted"), m_isVideoMutted},
        {QStringLiteral("audioMuted"), m_isAudioMutted},
        {QStringLiteral("startTime"), textOrNull(m_startTime)},
        {QStringLiteral("cameraBandwidthKbps"), amf::Value::number(m_cameraBandwidthKbps)},
        {QStringLiteral("micBandwidthKbps"), amf::Value::number(m_micBandwidthKbps)},
        {QStringLiteral("muted"), !hasMicOrCamFlashPermissions()},
    });
}

// --- remote calls -------------------------------------------------------------

void StreamingGateway::callWithStreamName(const QString &method)
{
    m_gateway.call(method, {}, {textOrNull(m_streamName)});
}

void StreamingGateway::notifyStreamVideoMuted()
{
    callWithStreamName(QStringLiteral("conference.notifyStreamVideoMuted"));
}

void StreamingGateway::notifyStreamVideoUnmuted()
{
    callWithStreamName(QStringLiteral("conference.notifyStreamVideoUnmuted"));
}

void StreamingGateway::notifyStreamAudioMuted()
{
    callWithStreamName(QStringLiteral("conference.notifyStreamAudioMuted"));
}

void StreamingGateway::notifyStreamAudioUnmuted()
{
    callWithStreamName(QStringLiteral("conference.notifyStreamAudioUnmuted"));
}

void StreamingGateway::notifyRaiseHand(const QString &clientId, bool raised)
{
    m_gateway.call(QStringLiteral("conference.raiseHand"), {}, {clientId, raised});
}

void StreamingGateway::notifyLowerUserHand(const QString &participantClientId,
                                           const QString &ownClientId, bool flag)
{
    m_gateway.call(QStringLiteral("conference.lowerUserHand"), {},
                   {participantClientId, ownClientId, flag});
}

void StreamingGateway::notifyPrepareDesktopSharing()
{
    m_gateway.call(QStringLiteral("conference.notifyPrepareDesktopSharing"));
}

void StreamingGateway::notifyFlashPermissionGiven(double value)
{
    m_gateway.call(QStringLiteral("conference.notifyVideoFlashPermissionGiven"), {},
                   {value, textOrNull(m_streamName)});
}

// --- callbacks ------------------------------------------------------------------

void StreamingGateway::notifyStreamPublishDenied(const QJsonValue &stream)
{
    dispatchEvent(NotifyStreamPublishDeniedEvent(
        StreamInfo(stream.isObject() ? stream : QJsonValue(QJsonValue::Undefined))));
}

void StreamingGateway::notifyNewStreamInRoom(const QJsonValue &stream)
{
    if (isStream(stream, "notifyNewStreamInRoom"))
        dispatchEvent(NotifyNewStreamInRoom(StreamInfo(stream)));
}

void StreamingGateway::notifyStreamRemovedFromRoom(const QJsonValue &stream)
{
    if (isStream(stream, "notifyStreamRemovedFromRoom"))
        dispatchEvent(NotifyStreamRemovedFromRoom(StreamInfo(stream)));
}

void StreamingGateway::notifyNewStreamListInRoom(const QJsonValue &streams)
{
    if (isStreamList(streams, "notifyNewStreamListInRoom"))
        dispatchEvent(NotifyNewStreamListInRoom(streams));
}

void StreamingGateway::notifyStreamListRemovedFromRoom(const QJsonValue &streams)
{
    if (isStreamList(streams, "notifyStreamListRemovedFromRoom"))
        dispatchEvent(NotifyStreamListRemovedFromRoom(streams));
}

void StreamingGateway::raiseStopVideo(const QJsonValue &stream, bool stopped, const char *callback)
{
    if (isStream(stream, callback))
        dispatchEvent(
            StopStreamEvent(StopStreamEvent::EVENT_STOPVIDEO, publishedName(stream), stopped));
}

void StreamingGateway::raiseStopAudio(const QJsonValue &stream, bool stopped, const char *callback)
{
    if (!isStream(stream, callback))
        return;
    StopStreamEvent event(StopStreamEvent::EVENT_STOPAUDIO, publishedName(stream), stopped);
    event.setStream(StreamInfo(stream));
    dispatchEvent(event);
}

void StreamingGateway::streamVideoMuted(const QJsonValue &stream)
{
    raiseStopVideo(stream, true, "streamVideoMuted");
}

void StreamingGateway::streamVideoUnmuted(const QJsonValue &stream)
{
    raiseStopVideo(stream, false, "streamVideoUnmuted");
}

void StreamingGateway::streamAudioMuted(const QJsonValue &stream)
{
    raiseStopAudio(stream, true, "streamAudioMuted");
}

void StreamingGateway::streamAudioUnmuted(const QJsonValue &stream)
{
    raiseStopAudio(stream, false, "streamAudioUnmuted");
}

void StreamingGateway::stopDesktopSharing(const QJsonValue &)
{
    dispatchEvent(NotifyStopDesktopSharingEvent());
}

void StreamingGateway::closeDesktopSharing(const QJsonValue &)
{
    dispatchEvent(NotifyCloseDesktopSharingEvent());
}

void StreamingGateway::prepareDesktopSharing(const amf::Value &)
{
    dispatchEvent(NotifyPrepareDesktopSharing());
}

void StreamingGateway::notifyCorruptedStream()
{
    dispatchEvent(GatewayEvent(kCorruptedStream));
}

amf::Value StreamingGateway::getUserStreamInfo(const amf::Value &)
{
    amf::Value description = ownStreamDescription();
    dispatchEvent(NewBroadcastStartedEvent());
    return description;
}

} // namespace vz
