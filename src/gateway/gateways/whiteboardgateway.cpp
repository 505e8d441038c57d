#include "whiteboardgateway.h"

#include "gatewaylog.h"
#include "zymgateway.h"

#include "gateway/entities/jsonrules.h"
#include "gateway/entities/whiteboardcommand.h"
#include "gateway/entities/whiteboardstatusdto.h"
#include "gateway/events/notifydocumentpagechangedevent.h"
#include "gateway/events/notifynewdocumentinwhiteboardevent.h"
#include "gateway/events/notifynewwhiteboardselectedevent.h"
#include "gateway/events/notifyvideoloadedevent.h"
#include "gateway/events/notifyvideomutedevent.h"
#include "gateway/events/notifyvideopausedevent.h"
#include "gateway/events/notifyvideoplayedevent.h"
#include "gateway/events/notifyvideotrackedevent.h"
#include "gateway/events/notifyvideounloadedevent.h"
#include "gateway/events/notifywhiteboardstatusevent.h"
#include "gateway/events/sendvarstowhiteboardevent.h"
#include "platform/time/timer.h"

#include <QJsonObject>

namespace vz {

WhiteboardGateway &WhiteboardGateway::Instance()
{
    static WhiteboardGateway *instance = new WhiteboardGateway(ZymGateway::Instance());
    return *instance;
}

WhiteboardGateway::WhiteboardGateway(ZymGateway &gateway) : m_gateway(gateway)
{
    m_gateway.setWhiteboardCallbacks(this);
}

WhiteboardGateway::~WhiteboardGateway()
{
    if (m_gateway.whiteboardCallbacks() == this)
        m_gateway.setWhiteboardCallbacks(nullptr);
}

// --- remote calls -------------------------------------------------------------

void WhiteboardGateway::loadVideo(const QString &key, double startPosition)
{
    m_gateway.call(QStringLiteral("whiteboard.loadVideo"), {}, {key, startPosition});
}

void WhiteboardGateway::playVideo(double time, const QString &whiteboardId)
{
    m_gateway.call(QStringLiteral("whiteboard.playVideo"), {}, {time, whiteboardId});
}

void WhiteboardGateway::pauseVideo(double time, const QString &whiteboardId)
{
    m_gateway.call(QStringLiteral("whiteboard.pauseVideo"), {}, {time, whiteboardId});
}

void WhiteboardGateway::trackVideo(double time, const QString &whiteboardId)
{
    m_gateway.call(QStringLiteral("whiteboard.trackVideo"), {}, {time, whiteboardId});
}

void WhiteboardGateway::muteVideo(bool muted, const QString &whiteboardId)
{
    m_gateway.call(QStringLiteral("whiteboard.muteVideo"), {}, {muted, whiteboardId});
}

void WhiteboardGateway::updateVideoTime(double time, const QString &whiteboardId)
{
    m_gateway.call(QStringLiteral("whiteboard.updateCurrentVideoTime"), {}, {time, whiteboardId});
}

void WhiteboardGateway::changeWhiteboard(const QString &whiteboardId)
{
    m_gateway.call(QStringLiteral("whiteboard.changeCurrentWhiteboard"), {}, {whiteboardId});
}

void WhiteboardGateway::sendCommandToWhiteboard(const QString &action, const amf::Value &parameters)
{
    m_gateway.call(QStringLiteral("whiteboard.sendVars"), {},
                   {commandEnvelope(action, parameters, double(Timer::epochMs()))});
}

amf::Value WhiteboardGateway::commandEnvelope(const QString &action, const amf::Value &parameters,
                                              double epochMs)
{
    return amf::Value::strictArray({COMMAND_TAG, amf::Value::date(epochMs), action, parameters});
}

QJsonArray &WhiteboardGateway::convertWhiteboardCommandReceived(QJsonArray &envelope)
{
    WhiteboardCommand::normalizeEnvelope(envelope);
    return envelope;
}

// --- callbacks ------------------------------------------------------------------

void WhiteboardGateway::notifyWhiteboardsStatus(const QJsonValue &status)
{
    if (!status.isObject()) {
        if (!status.isNull() && !status.isUndefined())
            qCDebug(lcGateway) << "notifyWhiteboardsStatus ignored: not an object";
        return;
    }
    const QJsonObject object = status.toObject();
    QList<WhiteboardStatusDTO> boards;
    const QJsonValue content = object.value(QLatin1StringView("whiteboardsContent"));
    if (content.isArray()) {
        const QJsonArray array = content.toArray();
        boards.reserve(array.size());
        for (const QJsonValue &board : array)
            boards.append(WhiteboardStatusDTO(board));
    }
    dispatchEvent(NotifyWhiteboardStatusEvent(
        JsonRules::strictText(object.value(QLatin1StringView("currentWhiteboardId"))),
        std::move(boards)));
}

void WhiteboardGateway::notifyNewWhiteboardSelected(const QJsonValue &whiteboardId)
{
    dispatchEvent(NotifyNewWhiteboardSelectedEvent(JsonRules::strictText(whiteboardId)));
}

void WhiteboardGateway::notifyNewDocumentInWhiteboard(const QJsonValue &documentKey,
                                                      const QJsonValue &whiteboardId)
{
    dispatchEvent(NotifyNewDocumentInWhiteboardEvent(JsonRules::strictText(documentKey),
                                                     JsonRules::strictText(whiteboardId)));
}

void WhiteboardGateway::notifyDocumentPageChanged(const QJsonValue &page)
{
    dispatchEvent(NotifyDocumentPageChangedEvent(JsonRules::strictInt(page)));
}

void WhiteboardGateway::sendVarsToWhiteboard(const QJsonValue &command)
{
    QJsonArray envelope = command.toArray();
    if (!command.isArray() || envelope.size() < 3 || !envelope.at(2).isString()) {
        qCDebug(lcGateway) << "sendVarsToWhiteboard ignored: not a command envelope";
        return;
    }
    convertWhiteboardCommandReceived(envelope);
    dispatchEvent(SendVarsToWhiteboardEvent(WhiteboardCommand(envelope)));
}

void WhiteboardGateway::notifyVideoLoaded(const QJsonValue &video)
{
    const QJsonArray list = video.toArray();
    if (!video.isArray() || list.size() < 3) {
        qCDebug(lcGateway) << "notifyVideoLoaded ignored: not a list of url, position and key";
        return;
    }
    QJsonObject variables;
    variables.insert(QStringLiteral("url"), list.at(0));
    variables.insert(QStringLiteral("currentTime"), list.at(1));
    variables.insert(QStringLiteral("key"), list.at(2));
    variables.insert(QStringLiteral("playing"), false);
    variables.insert(QStringLiteral("mutted"), false);
    dispatchEvent(NotifyVideoLoadedEvent(std::move(variables)));
}

void WhiteboardGateway::notifyVideoUnloaded(const QJsonValue &value)
{
    dispatchEvent(NotifyVideoUnloadedEvent(value));
}

void WhiteboardGateway::notifyVideoPlayed(const QJsonValue &time, const QJsonValue &whiteboardId)
{
    dispatchEvent(
        NotifyVideoPlayedEvent(JsonRules::strictNumber(time), JsonRules::strictText(whiteboardId)));
}

void WhiteboardGateway::notifyVideoPaused(const QJsonValue &time, const QJsonValue &whiteboardId)
{
    dispatchEvent(
        NotifyVideoPausedEvent(JsonRules::strictNumber(time), JsonRules::strictText(whiteboardId)));
}

void WhiteboardGateway::notifyVideoTracked(const QJsonValue &time, const QJsonValue &whiteboardId)
{
    dispatchEvent(NotifyVideoTrackedEvent(JsonRules::strictNumber(time),
                                          JsonRules::strictText(whiteboardId)));
}

void WhiteboardGateway::notifyVideoMuted(const QJsonValue &muted, const QJsonValue &whiteboardId)
{
    dispatchEvent(NotifyVideoMutedEvent(JsonRules::strictBoolean(muted),
                                        JsonRules::strictText(whiteboardId)));
}

} // namespace vz
