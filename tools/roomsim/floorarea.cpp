#include "floorarea.h"

#include "roomsim/amfjson.h"
#include "roomsim/serverrecords.h"
#include "roomsim/simclient.h"
#include "roomsim/simroom.h"

#include <QJsonArray>

namespace vz {

namespace {

const QString kAudioAndVideo = QStringLiteral("isAllowedToBroadcastAudioAndVideo");
const QString kAudio = QStringLiteral("isAllowedToBroadcastAudio");
const QString kWhiteboard = QStringLiteral("isAllowedToWriteInWhiteboard");
const QString kPublicChat = QStringLiteral("isAllowedToPublicChat");
const QString kRaisingHand = QStringLiteral("isRaisingHand");

amf::Value arg(const RoomArea::Call &call, std::size_t index)
{
    return index < call.args.size() ? call.args[index] : amf::Value();
}

QString list(const QJsonObject &one)
{
    return AmfJson::text(QJsonArray{one});
}

} // namespace

FloorArea::FloorArea(SimRoom &room) : RoomArea(room)
{
    addCall(QStringLiteral("conference.giveFloor"),
            [this](SimClient &c, const Call &call) { return giveFloor(c, call); });
    addCall(QStringLiteral("conference.raiseHand"),
            [this](SimClient &c, const Call &call) { return raiseHand(c, call); });
    addCall(QStringLiteral("conference.lowerUserHand"),
            [this](SimClient &c, const Call &call) { return lowerUserHand(c, call); });
    addCall(QStringLiteral("recording.startRecording"),
            [this](SimClient &c, const Call &) { return recording(c, true); });
    addCall(QStringLiteral("recording.stopRecording"),
            [this](SimClient &c, const Call &) { return recording(c, false); });
}

bool FloorArea::roomSetting(const QString &key) const
{
    return ServerRecords::classRoom(room().definition()).value(key).toBool();
}

void FloorArea::statusChanged(SimClient &participant)
{
    room().broadcast(QStringLiteral("notifyParticipantStatusChanged"),
                     {list(participant.participant())});
}

CallAnswer FloorArea::giveFloor(SimClient &caller, const Call &call)
{
    SimClient *target = room().client(arg(call, 0).toString());
    if (!target || !caller.isEntered())
        return CallAnswer::result();
    const bool audioAndVideo = arg(call, 1).toBool();
    bool allowed = caller.isTeacher();
    if (allowed && audioAndVideo && !target->userFlag(kAudioAndVideo)) {
        const int limit = ServerRecords::classRoom(room().definition())
                              .value(QStringLiteral("maxUsersWithAudioAndVideo"))
                              .toInt();
        int holders = 0;
        for (const SimClient *c : room().clients())
            holders += c != target && c->userFlag(kAudioAndVideo);
        allowed = limit <= 0 || holders < limit;
    }
    if (!allowed) {
        caller.invoke(QStringLiteral("giveFloorDenied"), {list(target->participant())});
        return CallAnswer::result();
    }
    target->setUserValue(kAudioAndVideo, audioAndVideo);
    target->setUserValue(kAudio, arg(call, 2).toBool());
    target->setUserValue(kWhiteboard, arg(call, 3).toBool());
    target->setUserValue(kPublicChat, arg(call, 4).toBool());
    // A hand is lowered by the floor it asked for.
    target->setUserValue(kRaisingHand, false);
    target->invoke(QStringLiteral("floorGiven"), {AmfJson::text(target->user())});
    statusChanged(*target);
    return CallAnswer::result();
}

CallAnswer FloorArea::raiseHand(SimClient &caller, const Call &call)
{
    // Only one's own hand: the client id names the sender.
    if (!caller.isEntered() || arg(call, 0).toString() != caller.clientId())
        return CallAnswer::result();
    caller.setUserValue(kRaisingHand, arg(call, 1).toBool());
    statusChanged(caller);
    return CallAnswer::result();
}

CallAnswer FloorArea::lowerUserHand(SimClient &caller, const Call &call)
{
    SimClient *target = room().client(arg(call, 0).toString());
    if (!target || !caller.isEntered() || (!caller.isTeacher() && target != &caller))
        return CallAnswer::result();
    target->setUserValue(kRaisingHand, false);
    room().broadcast(QStringLiteral("notifyParticipantHandLowered"),
                     {AmfJson::text(QJsonArray{target->participant(), caller.participant()})});
    return CallAnswer::result();
}

CallAnswer FloorArea::recording(SimClient &caller, bool start)
{
    const bool allowed = caller.isEntered() && caller.isTeacher() && m_recording != start &&
                         roomSetting(start ? QStringLiteral("allowRecording")
                                           : QStringLiteral("allowStopRecording"));
    if (!allowed) {
        caller.invoke(start ? QStringLiteral("notifyRecordingStartFailed")
                            : QStringLiteral("notifyRecordingStopFailed"),
                      QStringList{QStringLiteral("false")});
        return CallAnswer::result();
    }
    m_recording = start;
    room().broadcast(start ? QStringLiteral("notifyRecordingStarted")
                           : QStringLiteral("notifyRecordingStoped"),
                     {QStringLiteral("true")});
    return CallAnswer::result();
}

} // namespace vz
