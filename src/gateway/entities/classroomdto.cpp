#include "classroomdto.h"

#include "gateway/entities/recordreader.h"

namespace vz {

ClassRoomDTO::ClassRoomDTO(QObject *parent) : ObservableRecord(parent) {}

ClassRoomDTO::ClassRoomDTO(const QJsonValue &source, QObject *parent) : ObservableRecord(parent)
{
    const RecordReader r(source, ReadingRule::Strict);
    m_AllowDesktopSharing = r.boolean("allowDesktopSharing");
    m_AllowedBroadcastQualities = r.text("allowedBroadcastQualities");
    m_AllowMaximizeWebcam = r.boolean("allowMaximizeWebcam");
    m_AllowRecording = r.boolean("allowRecording");
    m_AllowStopRecording = r.boolean("allowStopRecording");
    m_AllowUseMultpleWhiteboards = r.boolean("allowUseMultpleWhiteboards");
    m_CanChangeLayout = r.boolean("canChangeLayout");
    m_DefaultBroadcastQuality = r.integer("defaultBroadcastQuality");
    m_DefaultRoomLayout = r.integer("defaultRoomLayout");
    m_DesktopSharingInstallURL = r.text("desktopSharingInstallURL");
    m_MaxUsersWithAudio = r.integer("maxUsersWithAudio");
    m_MaxUsersWithAudioAndVideo = r.integer("maxUsersWithAudioAndVideo");
    m_PublicChatOnlyWithPresenters = r.boolean("publicChatOnlyWithPresenters");
    m_ShowPoweredBy = r.boolean("showPoweredBy");
    m_CurrentDesktopSharingAppClientId = r.text("currentDesktopSharingAppClientId");
    m_AllowBreakoutRooms = r.boolean("allowBreakoutRooms");
    m_MaxAmountOfRooms = r.integer("maxAmountOfRooms");
    m_MinUsersToAllowBreakoutRooms = r.integer("minUsersToAllowBreakoutRooms");
    m_MaxUsersToAllowBreakoutRooms = r.integer("maxUsersToAllowBreakoutRooms");
    m_MaxUsersPerBreakoutRoom = r.integer("maxUsersPerBreakoutRoom");
    m_MainRoomId = r.integer("mainRoomId");
    m_AllowDummies = r.boolean("allowDummies");
    m_AllowPolls = r.boolean("allowPolls");
    m_TotalPolls = r.number("totalPolls");
}

} // namespace vz
