#pragma once

#include "roomsim/roomarea.h"

namespace vz {

// Rights, hands and recording: what the server relays between the clients
// of a room for the main gateway's floor and recording calls.
//
//   "conference.giveFloor" (clientId, audio+video, audio, whiteboard, chat),
//       a teacher's only: the participant gets floorGiven with its new user
//       record, everyone notifyParticipantStatusChanged; a grant of audio and
//       video beyond the room's maxUsersWithAudioAndVideo, or by a
//       non-teacher, gets giveFloorDenied with the participant instead
//   "conference.raiseHand" (clientId, raised), for one's own hand only:
//       everyone gets notifyParticipantStatusChanged
//   "conference.lowerUserHand" (clientId, ownClientId, flag), a teacher's or
//       one's own: everyone gets notifyParticipantHandLowered [participant, by]
//   "recording.startRecording" / "recording.stopRecording", a teacher's only:
//       everyone gets notifyRecordingStarted / notifyRecordingStoped; the one
//       who asked gets notifyRecordingStartFailed / notifyRecordingStopFailed
//       when the room does not allow it (allowRecording, allowStopRecording),
//       when it is already in that state, or for a non-teacher
class FloorArea : public RoomArea {
public:
    explicit FloorArea(SimRoom &room);
    QString name() const override { return QStringLiteral("floor"); }

    bool isRecording() const { return m_recording; }

private:
    CallAnswer giveFloor(SimClient &caller, const Call &call);
    CallAnswer raiseHand(SimClient &caller, const Call &call);
    CallAnswer lowerUserHand(SimClient &caller, const Call &call);
    CallAnswer recording(SimClient &caller, bool start);
    bool roomSetting(const QString &key) const;
    void statusChanged(SimClient &participant);

    bool m_recording = false;
};

} // namespace vz
