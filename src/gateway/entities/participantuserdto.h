#pragma once

#include "gateway/entities/bandwidthinfo.h"
#include "gateway/entities/observablerecord.h"
#include "gateway/entities/userstatusenum.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace vz {

// One entry of the participant roster (strict reading for every key). Built from an
// object, bwInfo is always present; built without one, it is none. The rights and
// IsTeacher are observable.
class ParticipantUserDTO : public ObservableRecord {
    Q_OBJECT
    Q_PROPERTY(QString IdentityKey READ IdentityKey)
    Q_PROPERTY(QString ClientId READ ClientId)
    Q_PROPERTY(QString FirstName READ FirstName)
    Q_PROPERTY(QString LastName READ LastName)
    Q_PROPERTY(QString UserName READ UserName)
    Q_PROPERTY(int CurrentStatus READ CurrentStatus)
    Q_PROPERTY(
        bool IsAllowedToBroadcastAudioAndVideo READ IsAllowedToBroadcastAudioAndVideo WRITE
            setIsAllowedToBroadcastAudioAndVideo NOTIFY IsAllowedToBroadcastAudioAndVideoChanged)
    Q_PROPERTY(bool IsAllowedToBroadcastAudio READ IsAllowedToBroadcastAudio WRITE
                   setIsAllowedToBroadcastAudio NOTIFY IsAllowedToBroadcastAudioChanged)
    Q_PROPERTY(bool IsAllowedToWriteInWhiteboard READ IsAllowedToWriteInWhiteboard WRITE
                   setIsAllowedToWriteInWhiteboard NOTIFY IsAllowedToWriteInWhiteboardChanged)
    Q_PROPERTY(bool IsAllowedToPublicChat READ IsAllowedToPublicChat WRITE setIsAllowedToPublicChat
                   NOTIFY IsAllowedToPublicChatChanged)
    Q_PROPERTY(bool IsStreamingAudio READ IsStreamingAudio)
    Q_PROPERTY(bool IsStreamingAudioAndVideo READ IsStreamingAudioAndVideo)
    Q_PROPERTY(bool IsRaisingHand READ IsRaisingHand)
    Q_PROPERTY(bool IsTeacher READ IsTeacher WRITE setIsTeacher NOTIFY IsTeacherChanged)
    Q_PROPERTY(bool IsStudent READ IsStudent)
    Q_PROPERTY(bool IsAdmin READ IsAdmin)
    Q_PROPERTY(bool IsConnectedFromPhone READ IsConnectedFromPhone)
    Q_PROPERTY(bool IsConnectedFromTablet READ IsConnectedFromTablet)
    Q_PROPERTY(QString PictureURL READ PictureURL)
    Q_PROPERTY(bool HasLowBandwidth READ HasLowBandwidth)
    Q_PROPERTY(bool CanUseBreakoutRooms READ CanUseBreakoutRooms)
    Q_PROPERTY(double RoomId READ RoomId)
    Q_PROPERTY(bool CanUsePolls READ CanUsePolls)

public:
    // A participant built without an object: the initial values.
    explicit ParticipantUserDTO(QObject *parent = nullptr);
    // Built from a value; none or null gives the initial values, any other value that
    // is not an object reads as an empty object.
    explicit ParticipantUserDTO(const QJsonValue &source, QObject *parent = nullptr);

    // FirstName, one blank, LastName.
    QString UserName() const;

    const std::optional<BandwidthInfo> &bwInfo() const { return m_bwInfo; }
    void setBwInfo(const std::optional<BandwidthInfo> &info) { m_bwInfo = info; }

Q_SIGNALS:
    void IsAllowedToBroadcastAudioAndVideoChanged();
    void IsAllowedToBroadcastAudioChanged();
    void IsAllowedToWriteInWhiteboardChanged();
    void IsAllowedToPublicChatChanged();
    void IsTeacherChanged();

public:
    VZ_RECORD_FIELD(QString, IdentityKey, QString())
    VZ_RECORD_FIELD(QString, ClientId, QString())
    VZ_RECORD_FIELD(QString, FirstName, QString())
    VZ_RECORD_FIELD(QString, LastName, QString())
    VZ_RECORD_FIELD(int, CurrentStatus, UserStatusEnum::Ok)
    VZ_OBSERVABLE_FIELD(bool, IsAllowedToBroadcastAudioAndVideo, false)
    VZ_OBSERVABLE_FIELD(bool, IsAllowedToBroadcastAudio, false)
    VZ_OBSERVABLE_FIELD(bool, IsAllowedToWriteInWhiteboard, false)
    VZ_OBSERVABLE_FIELD(bool, IsAllowedToPublicChat, true)
    VZ_RECORD_FIELD(bool, IsStreamingAudio, false)
    VZ_RECORD_FIELD(bool, IsStreamingAudioAndVideo, false)
    VZ_RECORD_FIELD(bool, IsRaisingHand, false)
    VZ_OBSERVABLE_FIELD(bool, IsTeacher, false)
    VZ_RECORD_FIELD(bool, IsStudent, false)
    VZ_RECORD_FIELD(bool, IsAdmin, false)
    VZ_RECORD_FIELD(bool, IsConnectedFromPhone, false)
    VZ_RECORD_FIELD(bool, IsConnectedFromTablet, false)
    VZ_RECORD_FIELD(QString, PictureURL, QString())
    VZ_RECORD_FIELD(bool, HasLowBandwidth, false)
    VZ_RECORD_FIELD(bool, CanUseBreakoutRooms, false)
    VZ_RECORD_FIELD(double, RoomId, -1.0)
    VZ_RECORD_FIELD(bool, CanUsePolls, false)

private:
    std::optional<BandwidthInfo> m_bwInfo;
};

} // namespace vz
