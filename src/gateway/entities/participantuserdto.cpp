#include "participantuserdto.h"

#include "gateway/entities/recordreader.h"

namespace vz {

ParticipantUserDTO::ParticipantUserDTO(QObject *parent) : ObservableRecord(parent) {}

ParticipantUserDTO::ParticipantUserDTO(const QJsonValue &source, QObject *parent)
    : ObservableRecord(parent)
{
    const RecordReader r(source, ReadingRule::Strict);
    if (!r.hasSource())
        return;
    m_IdentityKey = r.text("identityKey");
    m_ClientId = r.text("clientId");
    m_FirstName = r.text("firstName");
    m_LastName = r.text("lastName");
    m_CurrentStatus = r.integer("currentStatus");
    m_IsAllowedToBroadcastAudioAndVideo = r.boolean("isAllowedToBroadcastAudioAndVideo");
    m_IsAllowedToBroadcastAudio = r.boolean("isAllowedToBroadcastAudio");
    m_IsAllowedToWriteInWhiteboard = r.boolean("isAllowedToWriteInWhiteboard");
    m_IsAllowedToPublicChat = r.boolean("isAllowedToPublicChat");
    m_IsStreamingAudio = r.boolean("isStreamingAudio");
    m_IsStreamingAudioAndVideo = r.boolean("isStreamingAudioAndVideo");
    m_IsRaisingHand = r.boolean("isRaisingHand");
    m_IsTeacher = r.boolean("isTeacher");
    m_IsStudent = r.boolean("isStudent");
    m_IsAdmin = r.boolean("isAdmin");
    m_IsConnectedFromPhone = r.boolean("isConnectedFromPhone");
    m_IsConnectedFromTablet = r.boolean("isConnectedFromTablet");
    m_bwInfo = BandwidthInfo(r.value("bandwidthInfo"));
    m_PictureURL = r.text("pictureURL");
    m_HasLowBandwidth = r.boolean("hasLowBandwidth");
    m_CanUseBreakoutRooms = r.boolean("canUseBreakoutRooms");
    m_RoomId = r.number("roomId");
    m_CanUsePolls = r.boolean("canUsePolls");
}

QString ParticipantUserDTO::UserName() const
{
    return m_FirstName + QLatin1Char(' ') + m_LastName;
}

} // namespace vz
