#include "zymcallbacks.h"

#include "callbackarguments.h"
#include "chatcallbacks.h"
#include "documentscallbacks.h"
#include "gatewaylog.h"
#include "streamingcallbacks.h"
#include "whiteboardcallbacks.h"
#include "zymgateway.h"

#include "gateway/entities/guidata.h"
#include "gateway/entities/jsonrules.h"
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/permissionsdto.h"
#include "gateway/entities/polldto.h"
#include "gateway/entities/pollupdatedto.h"
#include "gateway/entities/prerequisitescontext.h"
#include "gateway/entities/userdto.h"
#include "gateway/events/ackuploadevent.h"
#include "gateway/events/echodownloadevent.h"
#include "gateway/events/floorgivenevent.h"
#include "gateway/events/gatewayevent.h"
#include "gateway/events/givefloordeniedevent.h"
#include "gateway/events/guidataevent.h"
#include "gateway/events/latencyloopbackevent.h"
#include "gateway/events/notifybreakoutroomchangedevent.h"
#include "gateway/events/notifybreakoutroomsautomaticdistributionevent.h"
#include "gateway/events/notifybreakoutroomssessionstartdeniedevent.h"
#include "gateway/events/notifybreakoutroomssessionstartedevent.h"
#include "gateway/events/notifybreakoutroomssessionstoppedevent.h"
#include "gateway/events/notifycurrentparticipantsevent.h"
#include "gateway/events/notifymessageinbreakoutroomssentevent.h"
#include "gateway/events/notifynewmessageinbreakoutroomsevent.h"
#include "gateway/events/notifynewparticipantevent.h"
#include "gateway/events/notifynewpollevent.h"
#include "gateway/events/notifyparticipanthandloweredevent.h"
#include "gateway/events/notifyparticipantstatuschangedevent.h"
#include "gateway/events/notifypolldocumentcreationfailedevent.h"
#include "gateway/events/notifypollfinishedevent.h"
#include "gateway/events/notifypollnewvoteerrorevent.h"
#include "gateway/events/notifypollnewvoteevent.h"
#include "gateway/events/notifypollslistevent.h"
#include "gateway/events/notifypolltimesupevent.h"
#include "gateway/events/notifypollvoteprocessedevent.h"
#include "gateway/events/notifyrecordingstartedevent.h"
#include "gateway/events/notifyrecordingstartfailedevent.h"
#include "gateway/events/notifyrecordingstopedevent.h"
#include "gateway/events/notifyrecordingstopfailedevent.h"
#include "gateway/events/notifyupdateinparticipantlistevent.h"
#include "gateway/events/notifyuserleaveevent.h"
#include "gateway/events/notifyusermovedtobreakoutroomevent.h"
#include "gateway/events/servererrordto.h"
#include "gateway/events/servererrorevent.h"
#include "gateway/events/setcurrentparticipantevent.h"
#include "gateway/events/setprerequisitescontextevent.h"

#include <QHash>
#include <QJsonArray>
#include <QLatin1StringView>

#include <memory>
#include <vector>

namespace vz {

namespace {

using Args = CallbackArguments;
const amf::Value kNoResult;

// A record argument that is not a JSON object is dropped with the callback:
// a record of nothing would replace good data with empty fields.
bool isObject(const QJsonValue &value, const char *callback)
{
    if (value.isObject())
        return true;
    qCWarning(lcGateway) << callback << "ignored: its argument is not a JSON object";
    return false;
}

// The participant objects of a JSON array, in order; elements that are not
// objects are left out. No value when the argument is not an array.
std::optional<std::vector<std::shared_ptr<ParticipantUserDTO>>>
participants(const QJsonValue &value, const char *callback)
{
    if (!value.isArray()) {
        qCWarning(lcGateway) << callback << "ignored: its argument is not a JSON array";
        return std::nullopt;
    }
    std::vector<std::shared_ptr<ParticipantUserDTO>> users;
    for (const QJsonValue &element : value.toArray()) {
        if (element.isObject())
            users.push_back(std::make_shared<ParticipantUserDTO>(element));
        else
            qCWarning(lcGateway) << callback << "skipped an element that is not an object";
    }
    return users;
}

// --- room and diagnostics ------------------------------------------------------

amf::Value setCurrentGUIData(ZymGateway &gw, const Args &args)
{
    const QJsonValue data = args.json(0);
    if (isObject(data, "SetCurrentGUIData"))
        gw.dispatchEvent(GUIDataEvent(GUIData(data)));
    return kNoResult;
}

amf::Value setPrerequisitesContextCommand(ZymGateway &gw, const Args &args)
{
    const QJsonValue data = args.json(0);
    if (isObject(data, "SetPrerequisitesContextCommand"))
        gw.dispatchEvent(SetPrerequisitesContextEvent(PrerequisitesContext(data)));
    return kNoResult;
}

amf::Value notifyServerException(ZymGateway &gw, const Args &args)
{
    // The notice counts whatever its payload; the connection stays open.
    gw.stopTryingToReconnect(false);
    gw.dispatchEvent(ServerErrorEvent(ServerErrorDTO(args.json(0))));
    return kNoResult;
}

amf::Value roomClosed(ZymGateway &gw, const Args &)
{
    gw.stopTryingToReconnect(false);
    gw.dispatchEvent(GatewayEvent(GatewayEvent::EVENT_ROOMCLOSED));
    return kNoResult;
}

amf::Value disconnectUserFromRoom(ZymGateway &gw, const Args &)
{
    gw.thenCloseUnlessReplaced(
        [&] { gw.dispatchEvent(GatewayEvent(GatewayEvent::EVENT_CONNECTIONFAILED)); });
    return kNoResult;
}

amf::Value enterEventRoom(ZymGateway &, const Args &)
{
    qCDebug(lcGateway) << "enterEventRoom: Not implemented!";
    return kNoResult;
}

amf::Value ack(ZymGateway &gw, const Args &args)
{
    gw.dispatchEvent(AckUploadEvent(args.plain(0)));
    return kNoResult;
}

amf::Value onEcho(ZymGateway &gw, const Args &args)
{
    gw.dispatchEvent(EchoDownloadEvent(args.plain(0)));
    return kNoResult;
}

amf::Value onLatencyLoopback(ZymGateway &gw, const Args &)
{
    gw.dispatchEvent(LatencyLoopbackEvent());
    return kNoResult;
}

// --- participants and floor ------------------------------------------------------

amf::Value setCurrentParticipant(ZymGateway &gw, const Args &args)
{
    const QJsonValue user = args.json(0);
    if (isObject(user, "setCurrentParticipant"))
        gw.dispatchEvent(SetCurrentParticipantEvent(std::make_shared<UserDTO>(user)));
    return kNoResult;
}

amf::Value floorGiven(ZymGateway &gw, const Args &args)
{
    const QJsonValue user = args.json(0);
    if (isObject(user, "floorGiven"))
        gw.dispatchEvent(FloorGivenEvent(std::make_shared<UserDTO>(user)));
    return kNoResult;
}

amf::Value giveFloorDenied(ZymGateway &gw, const Args &args)
{
    if (auto users = participants(args.json(0), "giveFloorDenied")) {
        for (auto &user : *users)
            gw.dispatchEvent(GiveFloorDeniedEvent(user));
    }
    return kNoResult;
}

amf::Value notifyCurrentParticipants(ZymGateway &gw, const Args &args)
{
    if (auto users = participants(args.json(0), "notifyCurrentParticipants"))
        gw.dispatchEvent(NotifyCurrentParticipantsEvent(std::move(*users)));
    return kNoResult;
}

amf::Value notifyNewParticipant(ZymGateway &gw, const Args &args)
{
    if (auto users = participants(args.json(0), "notifyNewParticipant")) {
        for (auto &user : *users)
            gw.dispatchEvent(NotifyNewParticipantEvent(user));
    }
    return kNoResult;
}

amf::Value notifyUpdateInParticipantList(ZymGateway &gw, const Args &args)
{
    if (auto users = participants(args.json(0), "notifyUpdateInParticipantList"))
        gw.dispatchEvent(NotifyUpdateInParticipantListEvent(std::move(*users)));
    return kNoResult;
}

amf::Value notifyUserLeave(ZymGateway &gw, const Args &args)
{
    gw.dispatchEvent(NotifyUserLeaveEvent(JsonRules::strictText(args.json(0))));
    return kNoResult;
}

amf::Value notifyParticipantStatusChanged(ZymGateway &gw, const Args &args)
{
    if (auto users = participants(args.json(0), "notifyParticipantStatusChanged")) {
        for (auto &user : *users)
            gw.dispatchEvent(NotifyParticipantStatusChangedEvent(user));
    }
    return kNoResult;
}

amf::Value notifyParticipantHandLowered(ZymGateway &gw, const Args &args)
{
    const QJsonValue user = args.element(0, 0);
    const QJsonValue teacher = args.element(0, 1);
    if (!user.isObject() || !teacher.isObject()) {
        qCWarning(lcGateway) << "notifyParticipantHandLowered ignored: not a pair of objects";
        return kNoResult;
    }
    gw.dispatchEvent(NotifyParticipantHandLoweredEvent(
        std::make_shared<ParticipantUserDTO>(user), std::make_shared<ParticipantUserDTO>(teacher)));
    return kNoResult;
}

// --- recording ---------------------------------------------------------------------

template <class E> amf::Value raise(ZymGateway &gw, const Args &)
{
    gw.dispatchEvent(E());
    return kNoResult;
}

// --- feature gateways ----------------------------------------------------------------

// Runs `fn` on the feature's receiver, or logs that the callback was dropped.
template <class R, class F> amf::Value handOn(R *receiver, const char *callback, F &&fn)
{
    if (!receiver) {
        qCDebug(lcGateway) << callback << "dropped: no receiver";
        return kNoResult;
    }
    fn(*receiver);
    return kNoResult;
}

#define VZ_STREAMING(name, expr)                                                                   \
    [](ZymGateway &gw, [[maybe_unused]] const Args &args) -> amf::Value {                          \
        return handOn(gw.streamingReceiver(), name, [&](StreamingCallbacks &r) { expr; });         \
    }
#define VZ_WHITEBOARD(name, expr)                                                                  \
    [](ZymGateway &gw, [[maybe_unused]] const Args &args) -> amf::Value {                          \
        return handOn(gw.whiteboardReceiver(), name, [&](WhiteboardCallbacks &r) { expr; });       \
    }
#define VZ_DOCUMENTS(name, expr)                                                                   \
    [](ZymGateway &gw, [[maybe_unused]] const Args &args) -> amf::Value {                          \
        return handOn(gw.documentsReceiver(), name, [&](DocumentsCallbacks &r) { expr; });         \
    }
#define VZ_CHAT(name, expr)                                                                        \
    [](ZymGateway &gw, [[maybe_unused]] const Args &args) -> amf::Value {                          \
        return handOn(gw.chatReceiver(), name, [&](ChatCallbacks &r) { expr; });                   \
    }

amf::Value getUserStreamInfo(ZymGateway &gw, const Args &args)
{
    StreamingCallbacks *receiver = gw.streamingReceiver();
    if (!receiver) {
        qCDebug(lcGateway) << "getUserStreamInfo answered with null: no receiver";
        return amf::Value::null();
    }
    return receiver->getUserStreamInfo(args.plain(0));
}

QJsonValue arrayOrNone(const QJsonValue &value)
{
    return value.isArray() ? value : QJsonValue(QJsonValue::Undefined);
}

QJsonValue optionalArgument(const Args &args, qsizetype i)
{
    return args.has(i) ? args.json(i) : QJsonValue(QJsonValue::Undefined);
}

amf::Value notImplemented(const char *name)
{
    qCDebug(lcGateway).noquote() << QLatin1StringView(name) + QStringLiteral(": Not implemented!");
    return kNoResult;
}

// --- polls and breakout rooms ------------------------------------------------------
//
// Arguments are positional JSON texts; a default stands in only for an
// argument the server did not send. A notice without one of its required
// arguments, or whose distribution, permissions, poll or update has the wrong
// shape, raises nothing.

bool required(const Args &args, std::initializer_list<qsizetype> positions, const char *callback)
{
    for (qsizetype i : positions) {
        if (!args.has(i)) {
            qCDebug(lcGateway) << callback << "ignored: argument" << i << "missing";
            return false;
        }
    }
    return true;
}

std::optional<QJsonArray> distribution(const QJsonValue &value, const char *callback)
{
    auto list = ZymGateway::convertClientDistribution(value);
    if (!list)
        qCDebug(lcGateway) << callback << "ignored: the distribution is not a list";
    return list;
}

std::optional<PermissionsDTO> permissions(const QJsonValue &value, const char *callback)
{
    if (value.isObject())
        return PermissionsDTO(value);
    qCDebug(lcGateway) << callback << "ignored: the permissions are not an object";
    return std::nullopt;
}

double number(const Args &args, qsizetype i, QStringView defaultText = u"null")
{
    return JsonRules::strictNumber(args.json(i, defaultText));
}

template <class E> amf::Value pollIndexNotice(ZymGateway &gw, const Args &args, const char *name)
{
    if (required(args, {0}, name))
        gw.dispatchEvent(E(number(args, 0)));
    return kNoResult;
}

amf::Value notifyNewPoll(ZymGateway &gw, const Args &args)
{
    const QJsonValue poll = args.json(0);
    if (isObject(poll, "notifyNewPoll"))
        gw.dispatchEvent(NotifyNewPollEvent(PollDTO(poll)));
    return kNoResult;
}

amf::Value notifyPollsList(ZymGateway &gw, const Args &args)
{
    if (!required(args, {0}, "notifyPollsList"))
        return kNoResult;
    QList<PollDTO> polls;
    for (const QJsonValue &poll : args.json(0).toArray()) {
        if (poll.isObject() || poll.isNull())
            polls.append(PollDTO(poll));
        else
            qCDebug(lcGateway) << "notifyPollsList skipped an element that is not an object";
    }
    gw.dispatchEvent(NotifyPollsListEvent(std::move(polls)));
    return kNoResult;
}

amf::Value notifyPollNewVote(ZymGateway &gw, const Args &args)
{
    const QJsonValue update = args.json(0);
    if (isObject(update, "notifyPollNewVote"))
        gw.dispatchEvent(NotifyPollNewVoteEvent(PollUpdateDTO(update)));
    return kNoResult;
}

amf::Value notifyBreakoutRoomsSessionStarted(ZymGateway &gw, const Args &args)
{
    const char *name = "notifyBreakoutRoomsSessionStarted";
    if (!required(args, {0, 6}, name))
        return kNoResult;
    auto clients = distribution(args.json(0), name);
    auto rights = permissions(args.json(6), name);
    if (!clients || !rights)
        return kNoResult;
    const QJsonValue start = args.json(8);
    gw.dispatchEvent(NotifyBreakoutRoomsSessionStartedEvent(
        std::move(*clients), number(args, 1, u"0"), number(args, 2, u"-1"),
        JsonRules::strictBoolean(args.json(3, u"true")),
        JsonRules::strictBoolean(args.json(4, u"false")),
        JsonRules::strictText(args.json(5, u"\"\"")), std::move(*rights), number(args, 7, u"1"),
        start.isString() ? JsonRules::toDate(start) : QDateTime()));
    return kNoResult;
}

amf::Value notifyBreakoutRoomChanged(ZymGateway &gw, const Args &args)
{
    const char *name = "notifyBreakoutRoomChanged";
    if (!required(args, {0, 1}, name))
        return kNoResult;
    auto rights = permissions(args.json(1), name);
    auto clients = distribution(args.json(3, u"[]"), name);
    if (!rights || !clients)
        return kNoResult;
    gw.dispatchEvent(NotifyBreakoutRoomChangedEvent(number(args, 0), std::move(*rights),
                                                    number(args, 2, u"1"), std::move(*clients)));
    return kNoResult;
}

amf::Value notifyUserMovedToBreakoutRoom(ZymGateway &gw, const Args &args)
{
    const char *name = "notifyUserMovedToBreakoutRoom";
    if (!required(args, {0, 1, 2}, name))
        return kNoResult;
    if (auto clients = distribution(args.json(2), name)) {
        gw.dispatchEvent(NotifyUserMovedToBreakoutRoomEvent(JsonRules::strictText(args.json(0)),
                                                            number(args, 1), std::move(*clients)));
    }
    return kNoResult;
}

amf::Value notifyBreakoutRoomsAutomaticDistribution(ZymGateway &gw, const Args &args)
{
    const char *name = "notifyBreakoutRoomsAutomaticDistribution";
    if (!required(args, {0, 1}, name))
        return kNoResult;
    if (auto clients = distribution(args.json(1), name)) {
        gw.dispatchEvent(NotifyBreakoutRoomsAutomaticDistributionEvent(
            JsonRules::strictList(args.json(0)), std::move(*clients)));
    }
    return kNoResult;
}

amf::Value notifyBreakoutRoomsSessionStopped(ZymGateway &gw, const Args &args)
{
    const char *name = "notifyBreakoutRoomsSessionStopped";
    if (!required(args, {0}, name))
        return kNoResult;
    if (auto rights = permissions(args.json(0), name)) {
        gw.dispatchEvent(
            NotifyBreakoutRoomsSessionStoppedEvent(std::move(*rights), number(args, 1, u"1")));
    }
    return kNoResult;
}

amf::Value notifyNewMessageInBreakoutRooms(ZymGateway &gw, const Args &args)
{
    if (required(args, {0, 1}, "notifyNewMessageInBreakoutRooms")) {
        gw.dispatchEvent(NotifyNewMessageInBreakoutRoomsEvent(JsonRules::strictText(args.json(0)),
                                                              JsonRules::strictText(args.json(1))));
    }
    return kNoResult;
}

amf::Value notifyMessageInBreakoutRoomsSent(ZymGateway &gw, const Args &args)
{
    gw.dispatchEvent(NotifyMessageInBreakoutRoomsSentEvent(number(args, 0, u"0")));
    return kNoResult;
}

struct Entry {
    QLatin1StringView name;
    ZymCallbacks::Handler handler;
};

// Every callback the server may invoke, and nothing else.
const Entry kCallbacks[] = {
    // Room and diagnostics.
    {QLatin1StringView("SetCurrentGUIData"), &setCurrentGUIData},
    {QLatin1StringView("SetPrerequisitesContextCommand"), &setPrerequisitesContextCommand},
    {QLatin1StringView("NotifyServerException"), &notifyServerException},
    {QLatin1StringView("roomClosed"), &roomClosed},
    {QLatin1StringView("disconnectUserFromRoom"), &disconnectUserFromRoom},
    {QLatin1StringView("enterEventRoom"), &enterEventRoom},
    {QLatin1StringView("ack"), &ack},
    {QLatin1StringView("onEcho"), &onEcho},
    {QLatin1StringView("onLatencyLoopback"), &onLatencyLoopback},

    // Participants and floor.
    {QLatin1StringView("setCurrentParticipant"), &setCurrentParticipant},
    {QLatin1StringView("floorGiven"), &floorGiven},
    {QLatin1StringView("giveFloorDenied"), &giveFloorDenied},
    {QLatin1StringView("notifyCurrentParticipants"), &notifyCurrentParticipants},
    {QLatin1StringView("notifyNewParticipant"), &notifyNewParticipant},
    {QLatin1StringView("notifyUpdateInParticipantList"), &notifyUpdateInParticipantList},
    {QLatin1StringView("notifyUserLeave"), &notifyUserLeave},
    {QLatin1StringView("notifyParticipantStatusChanged"), &notifyParticipantStatusChanged},
    {QLatin1StringView("notifyParticipantHandLowered"), &notifyParticipantHandLowered},

    // Recording.
    {QLatin1StringView("notifyRecordingStarted"), &raise<NotifyRecordingStartedEvent>},
    {QLatin1StringView("notifyRecordingStartFailed"), &raise<NotifyRecordingStartFailedEvent>},
    {QLatin1StringView("notifyRecordingStoped"), &raise<NotifyRecordingStopedEvent>},
    {QLatin1StringView("notifyRecordingStopFailed"), &raise<NotifyRecordingStopFailedEvent>},

    // Streams.
    {QLatin1StringView("streamPublishDenied"),
     VZ_STREAMING("streamPublishDenied", r.notifyStreamPublishDenied(args.json(0)))},
    {QLatin1StringView("notifyNewStreamInRoom"),
     VZ_STREAMING("notifyNewStreamInRoom", r.notifyNewStreamInRoom(args.element(0, 0)))},
    {QLatin1StringView("notifyNewStreamListInRoom"),
     VZ_STREAMING("notifyNewStreamListInRoom", r.notifyNewStreamListInRoom(args.json(0, u"[]")))},
    {QLatin1StringView("notifyStreamRemovedFromRoom"),
     VZ_STREAMING("notifyStreamRemovedFromRoom",
                  r.notifyStreamRemovedFromRoom(args.element(0, 0)))},
    {QLatin1StringView("notifyStreamListRemovedFromRoom"),
     VZ_STREAMING("notifyStreamListRemovedFromRoom",
                  r.notifyStreamListRemovedFromRoom(args.json(0, u"[]")))},
    {QLatin1StringView("streamVideoMuted"),
     VZ_STREAMING("streamVideoMuted", r.streamVideoMuted(args.json(0)))},
    {QLatin1StringView("streamVideoUnmuted"),
     VZ_STREAMING("streamVideoUnmuted", r.streamVideoUnmuted(args.json(0)))},
    {QLatin1StringView("streamAudioMuted"),
     VZ_STREAMING("streamAudioMuted", r.streamAudioMuted(args.element(0, 0)))},
    {QLatin1StringView("streamAudioUnmuted"),
     VZ_STREAMING("streamAudioUnmuted", r.streamAudioUnmuted(args.element(0, 0)))},
    {QLatin1StringView("stopDesktopSharing"),
     VZ_STREAMING("stopDesktopSharing", r.stopDesktopSharing(args.json(0)))},
    {QLatin1StringView("closeDesktopSharing"),
     VZ_STREAMING("closeDesktopSharing", r.closeDesktopSharing(args.json(0)))},
    {QLatin1StringView("prepareDesktopSharing"),
     VZ_STREAMING("prepareDesktopSharing", r.prepareDesktopSharing(args.plain(0)))},
    {QLatin1StringView("notifyCorruptedStream"),
     VZ_STREAMING("notifyCorruptedStream", r.notifyCorruptedStream())},
    {QLatin1StringView("getUserStreamInfo"), &getUserStreamInfo},

    // Whiteboards and shared video.
    {QLatin1StringView("notifyWhiteboardsStatus"),
     VZ_WHITEBOARD("notifyWhiteboardsStatus", r.notifyWhiteboardsStatus(args.json(0)))},
    {QLatin1StringView("notifyNewWhiteboardSelected"),
     VZ_WHITEBOARD("notifyNewWhiteboardSelected", r.notifyNewWhiteboardSelected(args.json(0)))},
    {QLatin1StringView("notifyNewDocumentInWhiteboard"),
     VZ_WHITEBOARD("notifyNewDocumentInWhiteboard",
                   r.notifyNewDocumentInWhiteboard(args.json(0), optionalArgument(args, 1)))},
    {QLatin1StringView("notifyDocumentPageChanged"),
     VZ_WHITEBOARD("notifyDocumentPageChanged", r.notifyDocumentPageChanged(args.json(0)))},
    {QLatin1StringView("sendVarsToWhiteboard"),
     VZ_WHITEBOARD("sendVarsToWhiteboard", r.sendVarsToWhiteboard(args.json(0)))},
    {QLatin1StringView("notifyVideoLoaded"),
     VZ_WHITEBOARD("notifyVideoLoaded", r.notifyVideoLoaded(args.json(0)))},
    {QLatin1StringView("notifyVideoUnloaded"),
     VZ_WHITEBOARD("notifyVideoUnloaded", r.notifyVideoUnloaded(args.json(0)))},
    {QLatin1StringView("notifyVideoPlayed"),
     VZ_WHITEBOARD("notifyVideoPlayed", r.notifyVideoPlayed(args.json(0), args.json(1)))},
    {QLatin1StringView("notifyVideoPaused"),
     VZ_WHITEBOARD("notifyVideoPaused", r.notifyVideoPaused(args.json(0), args.json(1)))},
    {QLatin1StringView("notifyVideoTracked"),
     VZ_WHITEBOARD("notifyVideoTracked", r.notifyVideoTracked(args.json(0), args.json(1)))},
    {QLatin1StringView("notifyVideoMuted"),
     VZ_WHITEBOARD("notifyVideoMuted", r.notifyVideoMuted(args.json(0), args.json(1)))},
    {QLatin1StringView("setCurrentDocumentPage"),
     [](ZymGateway &, const Args &) { return notImplemented("setCurrentDocumentPage"); }},
    {QLatin1StringView("notifyDocumentInWhiteboardLoaded"),
     [](ZymGateway &, const Args &) { return notImplemented("notifyDocumentInWhiteboardLoaded"); }},

    // Documents.
    {QLatin1StringView("notifyDocumentsList"),
     VZ_DOCUMENTS("notifyDocumentsList", r.notifyDocumentsList(arrayOrNone(args.json(0))))},
    {QLatin1StringView("notifyNewDocument"),
     VZ_DOCUMENTS("notifyNewDocument", r.notifyNewDocument(args.json(0)))},
    {QLatin1StringView("notifyDocumentDeleted"),
     VZ_DOCUMENTS("notifyDocumentDeleted", r.notifyDocumentDeleted(args.json(0)))},
    {QLatin1StringView("notifyDocumentDeleteFailed"),
     VZ_DOCUMENTS("notifyDocumentDeleteFailed", r.notifyDocumentDeleteFailed(args.json(0)))},
    {QLatin1StringView("notifyDocumentConverted"),
     VZ_DOCUMENTS("notifyDocumentConverted", r.notifyDocumentConverted(args.json(0)))},
    {QLatin1StringView("notifyDocumentConversionCancelled"),
     VZ_DOCUMENTS("notifyDocumentConversionCancelled",
                  r.notifyDocumentConversionCancelled(args.json(0)))},
    {QLatin1StringView("notifyNewExternalMedia"),
     VZ_DOCUMENTS("notifyNewExternalMedia", r.notifyNewExternalMedia(args.json(0)))},
    {QLatin1StringView("notifyGeneratingPollDocument"),
     VZ_DOCUMENTS("notifyGeneratingPollDocument", r.notifyGeneratingPollDocument(args.json(0)))},
    {QLatin1StringView("notifyPollDocumentConverted"),
     VZ_DOCUMENTS("notifyPollDocumentConverted",
                  r.notifyPollDocumentConverted(args.json(0), args.json(1)))},

    // Chat.
    {QLatin1StringView("notifyNewChatConversation"),
     VZ_CHAT("notifyNewChatConversation", r.notifyNewChatConversation(args.json(0)))},
    {QLatin1StringView("notifyNewChatMessage"),
     VZ_CHAT("notifyNewChatMessage", r.notifyNewChatMessage(args.json(0)))},
    {QLatin1StringView("notifyNewPublicChatMessage"),
     VZ_CHAT("notifyNewPublicChatMessage", r.notifyNewPublicChatMessage(args.json(0)))},
    {QLatin1StringView("notifyPublicChatDisabledCommand"),
     VZ_CHAT("notifyPublicChatDisabledCommand", r.notifyPublicChatDisabledCommand())},
    {QLatin1StringView("notifyPublicChatEnabledCommand"),
     VZ_CHAT("notifyPublicChatEnabledCommand", r.notifyPublicChatEnabledCommand())},

    // Polls and breakout rooms: added here, one row per callback.
    {QLatin1StringView("notifyNewPoll"), &notifyNewPoll},
    {QLatin1StringView("notifyPollsList"), &notifyPollsList},
    {QLatin1StringView("notifyPollNewVote"), &notifyPollNewVote},
    {QLatin1StringView("notifyPollFinished"),
     [](ZymGateway &gw, const Args &args) {
         return pollIndexNotice<NotifyPollFinishedEvent>(gw, args, "notifyPollFinished");
     }},
    {QLatin1StringView("notifyPollTimesUp"),
     [](ZymGateway &gw, const Args &args) {
         return pollIndexNotice<NotifyPollTimesUpEvent>(gw, args, "notifyPollTimesUp");
     }},
    {QLatin1StringView("notifyPollVoteProcessed"), &raise<NotifyPollVoteProcessedEvent>},
    {QLatin1StringView("notifyPollNewVoteError"), &raise<NotifyPollNewVoteErrorEvent>},
    {QLatin1StringView("notifyPollDocumentCreationFailed"),
     [](ZymGateway &gw, const Args &args) {
         return pollIndexNotice<NotifyPollDocumentCreationFailedEvent>(
             gw, args, "notifyPollDocumentCreationFailed");
     }},
    {QLatin1StringView("notifyBreakoutRoomsSessionStarted"), &notifyBreakoutRoomsSessionStarted},
    {QLatin1StringView("notifyBreakoutRoomsSessionStartDenied"),
     &raise<NotifyBreakoutRoomsSessionStartDeniedEvent>},
    {QLatin1StringView("notifyBreakoutRoomsSessionStopped"), &notifyBreakoutRoomsSessionStopped},
    {QLatin1StringView("notifyBreakoutRoomChanged"), &notifyBreakoutRoomChanged},
    {QLatin1StringView("notifyUserMovedToBreakoutRoom"), &notifyUserMovedToBreakoutRoom},
    {QLatin1StringView("notifyBreakoutRoomsAutomaticDistribution"),
     &notifyBreakoutRoomsAutomaticDistribution},
    {QLatin1StringView("notifyNewMessageInBreakoutRooms"), &notifyNewMessageInBreakoutRooms},
    {QLatin1StringView("notifyMessageInBreakoutRoomsSent"), &notifyMessageInBreakoutRoomsSent},
};

#undef VZ_STREAMING
#undef VZ_WHITEBOARD
#undef VZ_DOCUMENTS
#undef VZ_CHAT

const QHash<QString, ZymCallbacks::Handler> &byName()
{
    static const QHash<QString, ZymCallbacks::Handler> table = [] {
        QHash<QString, ZymCallbacks::Handler> t;
        for (const Entry &entry : kCallbacks) {
            Q_ASSERT(!t.contains(entry.name));
            t.insert(QString(entry.name), entry.handler);
        }
        return t;
    }();
    return table;
}

} // namespace

std::optional<amf::Value> ZymCallbacks::invoke(ZymGateway &gateway, const QString &name,
                                               const amf::List &args)
{
    const auto it = byName().constFind(name);
    if (it == byName().constEnd()) {
        qCWarning(lcGateway) << "the server invoked an unknown method:" << name.left(64);
        return std::nullopt;
    }
    const CallbackArguments arguments(args);
    return (*it)(gateway, arguments);
}

QStringList ZymCallbacks::names()
{
    QStringList out;
    for (const Entry &entry : kCallbacks)
        out << QString(entry.name);
    return out;
}

} // namespace vz
