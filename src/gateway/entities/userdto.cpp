#include "userdto.h"

#include "gateway/entities/jsonrules.h"
#include "gateway/entities/recordreader.h"

#include <utility>

namespace vz {

UserDTO::UserDTO(QObject *parent) : ObservableRecord(parent) {}

UserDTO::UserDTO(const QJsonValue &source, QObject *parent) : ObservableRecord(parent)
{
    const RecordReader r(source, ReadingRule::Converting);
    if (!r.hasSource())
        return;
    m_IdentityKey = r.text("identityKey");
    m_SecurityToken = r.text("securityToken");
    m_ClientId = r.text("clientId");
    m_BroadcastId = r.text("broadcastId");
    m_FirstName = r.text("firstName");
    m_LastName = r.text("lastName");
    m_Email = r.text("email");
    m_CurrentStatus = r.integer("currentStatus");
    m_StatusMessage = r.text("statusMessage");
    m_IsAllowedToBroadcastAudioAndVideo = r.boolean("isAllowedToBroadcastAudioAndVideo");
    m_IsAllowedToBroadcastAudio = r.boolean("isAllowedToBroadcastAudio");
    m_IsAllowedToWriteInWhiteboard = r.boolean("isAllowedToWriteInWhiteboard");
    m_IsAllowedToShareDesktop = r.boolean("isAllowedToShareDesktop");
    m_IsAllowedToPublicChat = r.boolean("isAllowedToPublicChat");
    m_IsStreamingAudio = r.boolean("isStreamingAudio");
    m_IsStreamingAudioAndVideo = r.boolean("isStreamingAudioAndVideo");
    m_IsSharingDesktop = r.boolean("isSharingDesktop");
    m_IsRaisingHand = r.boolean("isRaisingHand");
    m_IsTeacher = r.boolean("isTeacher");
    m_IsStudent = r.boolean("isStudent");
    m_IsAdmin = r.boolean("isAdmin");
    m_IsGuest = r.boolean("isGuest");
    m_IsConnectedFromPhone = r.boolean("isConnectedFromPhone");
    m_IsConnectedFromTablet = r.boolean("isConnectedFromTablet");
    m_HasLowBandwidth = r.boolean("hasLowBandwidth");
    m_StatisticsLogId = r.integer("statisticsLogId");
    m_SessionLoginDate = r.date("sessionLoginDate");
    m_SessionLogoutDate = r.date("sessionLogoutDate");
    m_ShowSurvey = r.boolean("showSurvey");
    m_SurveyURL = r.text("surveyURL");
    m_SessionKey = r.text("sessionKey");
    m_bwInfo = std::make_shared<const BandwidthInfo>(r.value("bandwidthInfo"));
    m_CurrentClassRoom = std::make_shared<ClassRoomDTO>(r.value("currentClassRoom"));
    m_PictureURL = r.text("pictureURL");
    m_ExtraUserInfo = r.text("extraUserInfo");
    m_CanUseBreakoutRooms = r.boolean("canUseBreakoutRooms");
    m_RoomId = r.number("roomId");
    m_CanUsePolls = r.boolean("canUsePolls");
}

QString UserDTO::UserName() const
{
    return m_FirstName + QLatin1Char(' ') + m_LastName;
}

std::unique_ptr<UserDTO> UserDTO::cloneUser() const
{
    auto copy = std::make_unique<UserDTO>();
    copy->m_IdentityKey = m_IdentityKey;
    copy->m_SecurityToken = m_SecurityToken;
    copy->m_ClientId = m_ClientId;
    copy->m_BroadcastId = m_BroadcastId;
    copy->m_FirstName = m_FirstName;
    copy->m_LastName = m_LastName;
    copy->m_Email = m_Email;
    copy->m_CurrentStatus = m_CurrentStatus;
    copy->m_StatusMessage = m_StatusMessage;
    copy->m_IsAllowedToBroadcastAudioAndVideo = m_IsAllowedToBroadcastAudioAndVideo;
    copy->m_IsAllowedToBroadcastAudio = m_IsAllowedToBroadcastAudio;
    copy->m_IsAllowedToWriteInWhiteboard = m_IsAllowedToWriteInWhiteboard;
    copy->m_IsAllowedToShareDesktop = m_IsAllowedToShareDesktop;
    copy->m_IsAllowedToPublicChat = m_IsAllowedToPublicChat;
    copy->m_IsStreamingAudio = m_IsStreamingAudio;
    copy->m_IsStreamingAudioAndVideo = m_IsStreamingAudioAndVideo;
    copy->m_IsSharingDesktop = m_IsSharingDesktop;
    copy->m_IsRaisingHand = m_IsRaisingHand;
    copy->m_IsTeacher = m_IsTeacher;
    copy->m_IsStudent = m_IsStudent;
    copy->m_IsAdmin = m_IsAdmin;
    copy->m_IsGuest = m_IsGuest;
    copy->m_IsConnectedFromPhone = m_IsConnectedFromPhone;
    copy->m_IsConnectedFromTablet = m_IsConnectedFromTablet;
    copy->m_HasLowBandwidth = m_HasLowBandwidth;
    copy->m_StatisticsLogId = m_StatisticsLogId;
    copy->m_SessionLoginDate = m_SessionLoginDate;
    copy->m_SessionLogoutDate = m_SessionLogoutDate;
    copy->m_ShowSurvey = m_ShowSurvey;
    copy->m_SurveyURL = m_SurveyURL;
    copy->m_SessionKey = m_SessionKey;
    copy->m_bwInfo = m_bwInfo;
    copy->m_CurrentClassRoom = m_CurrentClassRoom;
    copy->m_PictureURL = m_PictureURL;
    copy->m_ExtraUserInfo = m_ExtraUserInfo;
    copy->m_CanUseBreakoutRooms = m_CanUseBreakoutRooms;
    copy->m_RoomId = m_RoomId;
    copy->m_CanUsePolls = m_CanUsePolls;
    return copy;
}

void UserDTO::setCurrentClassRoom(std::shared_ptr<ClassRoomDTO> room)
{
    if (m_CurrentClassRoom == room)
        return;
    // The old room stays alive until the listeners have seen the notice.
    const std::shared_ptr<ClassRoomDTO> old = std::exchange(m_CurrentClassRoom, std::move(room));
    Q_EMIT CurrentClassRoomChanged();
    Q_EMIT propertyChange(QStringLiteral("CurrentClassRoom"), QVariant::fromValue(old.get()),
                          QVariant::fromValue(m_CurrentClassRoom.get()));
}

double UserDTO::sessionLoginMs() const
{
    return JsonRules::dateToMs(m_SessionLoginDate);
}

} // namespace vz
