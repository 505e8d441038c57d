#pragma once

#include "gateway/entities/observablerecord.h"

#include <QJsonValue>
#include <QString>

namespace vz {

// The room settings carried in the current user (strict reading). Built from a
// missing, null or empty value, every field holds its empty value. DefaultRoomLayout
// is observable.
class ClassRoomDTO : public ObservableRecord {
    Q_OBJECT
    Q_PROPERTY(bool AllowDesktopSharing READ AllowDesktopSharing)
    Q_PROPERTY(QString AllowedBroadcastQualities READ AllowedBroadcastQualities)
    Q_PROPERTY(bool AllowMaximizeWebcam READ AllowMaximizeWebcam)
    Q_PROPERTY(bool AllowRecording READ AllowRecording)
    Q_PROPERTY(bool AllowStopRecording READ AllowStopRecording)
    Q_PROPERTY(bool AllowUseMultpleWhiteboards READ AllowUseMultpleWhiteboards)
    Q_PROPERTY(bool CanChangeLayout READ CanChangeLayout)
    Q_PROPERTY(int DefaultBroadcastQuality READ DefaultBroadcastQuality)
    Q_PROPERTY(int DefaultRoomLayout READ DefaultRoomLayout WRITE setDefaultRoomLayout NOTIFY
                   DefaultRoomLayoutChanged)
    Q_PROPERTY(QString DesktopSharingInstallURL READ DesktopSharingInstallURL)
    Q_PROPERTY(int MaxUsersWithAudio READ MaxUsersWithAudio)
    Q_PROPERTY(int MaxUsersWithAudioAndVideo READ MaxUsersWithAudioAndVideo)
    Q_PROPERTY(bool PublicChatOnlyWithPresenters READ PublicChatOnlyWithPresenters)
    Q_PROPERTY(bool ShowPoweredBy READ ShowPoweredBy)
    Q_PROPERTY(QString CurrentDesktopSharingAppClientId READ CurrentDesktopSharingAppClientId)
    Q_PROPERTY(bool AllowBreakoutRooms READ AllowBreakoutRooms)
    Q_PROPERTY(int MaxAmountOfRooms READ MaxAmountOfRooms)
    Q_PROPERTY(int MinUsersToAllowBreakoutRooms READ MinUsersToAllowBreakoutRooms)
    Q_PROPERTY(int MaxUsersToAllowBreakoutRooms READ MaxUsersToAllowBreakoutRooms)
    Q_PROPERTY(int MaxUsersPerBreakoutRoom READ MaxUsersPerBreakoutRoom)
    Q_PROPERTY(int MainRoomId READ MainRoomId)
    Q_PROPERTY(bool AllowDummies READ AllowDummies)
    Q_PROPERTY(bool AllowPolls READ AllowPolls)
    Q_PROPERTY(double TotalPolls READ TotalPolls)

public:
    explicit ClassRoomDTO(QObject *parent = nullptr);
    explicit ClassRoomDTO(const QJsonValue &source, QObject *parent = nullptr);

Q_SIGNALS:
    void DefaultRoomLayoutChanged();

public:
    VZ_RECORD_FIELD(bool, AllowDesktopSharing, false)
    VZ_RECORD_FIELD(QString, AllowedBroadcastQualities, QString())
    VZ_RECORD_FIELD(bool, AllowMaximizeWebcam, false)
    VZ_RECORD_FIELD(bool, AllowRecording, false)
    VZ_RECORD_FIELD(bool, AllowStopRecording, false)
    VZ_RECORD_FIELD(bool, AllowUseMultpleWhiteboards, false)
    VZ_RECORD_FIELD(bool, CanChangeLayout, false)
    VZ_RECORD_FIELD(int, DefaultBroadcastQuality, 0)
    VZ_OBSERVABLE_FIELD(int, DefaultRoomLayout, 0)
    VZ_RECORD_FIELD(QString, DesktopSharingInstallURL, QString())
    VZ_RECORD_FIELD(int, MaxUsersWithAudio, 0)
    VZ_RECORD_FIELD(int, MaxUsersWithAudioAndVideo, 0)
    VZ_RECORD_FIELD(bool, PublicChatOnlyWithPresenters, false)
    VZ_RECORD_FIELD(bool, ShowPoweredBy, false)
    VZ_RECORD_FIELD(QString, CurrentDesktopSharingAppClientId, QString())
    VZ_RECORD_FIELD(bool, AllowBreakoutRooms, false)
    VZ_RECORD_FIELD(int, MaxAmountOfRooms, 0)
    VZ_RECORD_FIELD(int, MinUsersToAllowBreakoutRooms, 0)
    VZ_RECORD_FIELD(int, MaxUsersToAllowBreakoutRooms, 0)
    VZ_RECORD_FIELD(int, MaxUsersPerBreakoutRoom, 0)
    VZ_RECORD_FIELD(int, MainRoomId, 0)
    VZ_RECORD_FIELD(bool, AllowDummies, false)
    VZ_RECORD_FIELD(bool, AllowPolls, false)
    VZ_RECORD_FIELD(double, TotalPolls, 0.0)
};

} // namespace vz
