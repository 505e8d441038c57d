#include "participantrow.h"

#include "gateway/entities/participantuserdto.h"

namespace vz {

ParticipantRow ParticipantRow::fromParticipant(const ParticipantUserDTO &p)
{
    ParticipantRow row;
    row.clientId = p.ClientId();
    row.isTeacher = p.IsTeacher();
    row.userName = p.UserName();
    row.isConnectedFromPhone = p.IsConnectedFromPhone();
    row.isConnectedFromTablet = p.IsConnectedFromTablet();
    row.isStreamingAudio = p.IsStreamingAudio();
    row.isStreamingAudioAndVideo = p.IsStreamingAudioAndVideo();
    row.isAllowedToBroadcastAudioAndVideo = p.IsAllowedToBroadcastAudioAndVideo();
    row.isAllowedToBroadcastAudio = p.IsAllowedToBroadcastAudio();
    row.isAllowedToWriteInWhiteboard = p.IsAllowedToWriteInWhiteboard();
    row.isAllowedToPublicChat = p.IsAllowedToPublicChat();
    row.isRaisingHand = p.IsRaisingHand();
    row.hasLowBandwidth = p.HasLowBandwidth();
    row.roomId = p.RoomId();
    return row;
}

} // namespace vz
