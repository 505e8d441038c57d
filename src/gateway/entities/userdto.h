#pragma once

#include "gateway/entities/bandwidthinfo.h"
#include "gateway/entities/classroomdto.h"
#include "gateway/entities/observablerecord.h"
#include "gateway/entities/userstatusenum.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <memory>
#include <optional>

namespace vz {

// The local participant as the server describes it (converting reading for every
// key but the two nested records). Built from an object, bwInfo and
// CurrentClassRoom are always present, also when their keys are missing; built
// without one, both are none. The rights, the role flags IsTeacher and IsStudent,
// IsAllowedToPublicChat and CurrentClassRoom are observable.
//
// SecurityToken and SessionKey are secrets: never log them.
class UserDTO : public ObservableRecord {
    Q_OBJECT
    Q_PROPERTY(QString IdentityKey READ IdentityKey)
    Q_PROPERTY(QString ClientId READ ClientId)
    Q_PROPERTY(QString BroadcastId READ BroadcastId)
    Q_PROPERTY(QString FirstName READ FirstName)
    Q_PROPERTY(QString LastName READ LastName)
    Q_PROPERTY(QString UserName READ UserName)
    Q_PROPERTY(QString Email READ Email)
    Q_PROPERTY(int CurrentStatus READ CurrentStatus)
    Q_PROPERTY(QString StatusMessage READ StatusMessage)
    Q_PROPERTY(
        bool IsAllowedToBroadcastAudioAndVideo READ IsAllowedToBroadcastAudioAndVideo WRITE
            setIsAllowedToBroadcastAudioAndVideo NOTIFY IsAllowedToBroadcastAudioAndVideoChanged)
    Q_PROPERTY(bool IsAllowedToBroadcastAudio READ IsAllowedToBroadcastAudio WRITE
                   setIsAllowedToBroadcastAudio NOTIFY IsAllowedToBroadcastAudioChanged)
    Q_PROPERTY(bool IsAllowedToWriteInWhiteboard READ IsAllowedToWriteInWhiteboard WRITE
                   setIsAllowedToWriteInWhiteboard NOTIFY IsAllowedToWriteInWhiteboardChanged)
    Q_PROPERTY(bool IsAllowedToShareDesktop READ IsAllowedToShareDesktop)
    Q_PROPERTY(bool IsAllowedToPublicChat READ IsAllowedToPublicChat WRITE setIsAllowedToPublicChat
                   NOTIFY IsAllowedToPublicChatChanged)
    Q_PROPERTY(bool IsStreamingAudio READ IsStreamingAudio)
    Q_PROPERTY(bool IsStreamingAudioAndVideo READ IsStreamingAudioAndVideo)
    Q_PROPERTY(bool IsSharingDesktop READ IsSharingDesktop)
    Q_PROPERTY(bool IsRaisingHand READ IsRaisingHand)
    Q_PROPERTY(bool IsTeacher READ IsTeacher WRITE setIsTeacher NOTIFY IsTeacherChanged)
    Q_PROPERTY(bool IsStudent READ IsStudent WRITE setIsStudent NOTIFY IsStudentChanged)
    Q_PROPERTY(bool IsAdmin READ IsAdmin)
    Q_PROPERTY(bool IsGuest READ IsGuest)
    Q_PROPERTY(bool IsConnectedFromPhone READ IsConnectedFromPhone)
    Q_PROPERTY(bool IsConnectedFromTablet READ IsConnectedFromTablet)
    Q_PROPERTY(bool HasLowBandwidth READ HasLowBandwidth)
    Q_PROPERTY(int StatisticsLogId READ StatisticsLogId)
    Q_PROPERTY(bool ShowSurvey READ ShowSurvey)
    Q_PROPERTY(QString SurveyURL READ SurveyURL)
    Q_PROPERTY(vz::ClassRoomDTO *CurrentClassRoom READ currentClassRoomObject NOTIFY
                   CurrentClassRoomChanged)
    Q_PROPERTY(QString PictureURL READ PictureURL)
    Q_PROPERTY(QString ExtraUserInfo READ ExtraUserInfo)
    Q_PROPERTY(bool CanUseBreakoutRooms READ CanUseBreakoutRooms)
    Q_PROPERTY(double RoomId READ RoomId)
    Q_PROPERTY(bool CanUsePolls READ CanUsePolls)

public:
    // A user built without an object: the initial values.
    explicit UserDTO(QObject *parent = nullptr);
    // Built from a value; none or null gives the initial values, any other value that
    // is not an object reads as an empty object.
    explicit UserDTO(const QJsonValue &source, QObject *parent = nullptr);

    // FirstName, one blank, LastName.
    QString UserName() const;

    // A new user with every field copied; the nested bwInfo and CurrentClassRoom are
    // shared with this one, not copied.
    std::unique_ptr<UserDTO> cloneUser() const;

    std::shared_ptr<const BandwidthInfo> bwInfo() const { return m_bwInfo; }
    void setBwInfo(std::shared_ptr<const BandwidthInfo> info) { m_bwInfo = std::move(info); }

    std::shared_ptr<ClassRoomDTO> CurrentClassRoom() const { return m_CurrentClassRoom; }
    ClassRoomDTO *currentClassRoomObject() const { return m_CurrentClassRoom.get(); }
    void setCurrentClassRoom(std::shared_ptr<ClassRoomDTO> room);

    // The login time in milliseconds since the epoch; NaN when none or not valid.
    double sessionLoginMs() const;

Q_SIGNALS:
    void IsAllowedToBroadcastAudioAndVideoChanged();
    void IsAllowedToBroadcastAudioChanged();
    void IsAllowedToWriteInWhiteboardChanged();
    void IsAllowedToPublicChatChanged();
    void IsTeacherChanged();
    void IsStudentChanged();
    void CurrentClassRoomChanged();

public:
    VZ_RECORD_FIELD(QString, IdentityKey, QString())
    VZ_RECORD_FIELD(QString, SecurityToken, QString())
    VZ_RECORD_FIELD(QString, ClientId, QString())
    VZ_RECORD_FIELD(QString, BroadcastId, QString())
    VZ_RECORD_FIELD(QString, FirstName, QString())
    VZ_RECORD_FIELD(QString, LastName, QString())
    VZ_RECORD_FIELD(QString, Email, QString())
    VZ_RECORD_FIELD(int, CurrentStatus, UserStatusEnum::Ok)
    VZ_RECORD_FIELD(QString, StatusMessage, QStringLiteral(""))
    VZ_OBSERVABLE_FIELD(bool, IsAllowedToBroadcastAudioAndVideo, false)
    VZ_OBSERVABLE_FIELD(bool, IsAllowedToBroadcastAudio, false)
    VZ_OBSERVABLE_FIELD(bool, IsAllowedToWriteInWhiteboard, false)
    VZ_RECORD_FIELD(bool, IsAllowedToShareDesktop, false)
    VZ_OBSERVABLE_FIELD(bool, IsAllowedToPublicChat, true)
    VZ_RECORD_FIELD(bool, IsStreamingAudio, false)
    VZ_RECORD_FIELD(bool, IsStreamingAudioAndVideo, false)
    VZ_RECORD_FIELD(bool, IsSharingDesktop, false)
    VZ_RECORD_FIELD(bool, IsRaisingHand, false)
    VZ_OBSERVABLE_FIELD(bool, IsTeacher, false)
    VZ_OBSERVABLE_FIELD(bool, IsStudent, false)
    VZ_RECORD_FIELD(bool, IsAdmin, false)
    VZ_RECORD_FIELD(bool, IsGuest, false)
    VZ_RECORD_FIELD(bool, IsConnectedFromPhone, false)
    VZ_RECORD_FIELD(bool, IsConnectedFromTablet, false)
    VZ_RECORD_FIELD(bool, HasLowBandwidth, false)
    VZ_RECORD_FIELD(int, StatisticsLogId, 0)
    VZ_RECORD_FIELD(std::optional<QDateTime>, SessionLoginDate, std::nullopt)
    VZ_RECORD_FIELD(std::optional<QDateTime>, SessionLogoutDate, std::nullopt)
    VZ_RECORD_FIELD(bool, ShowSurvey, false)
    VZ_RECORD_FIELD(QString, SurveyURL, QStringLiteral(""))
    VZ_RECORD_FIELD(QString, SessionKey, QStringLiteral(""))
    VZ_RECORD_FIELD(QString, PictureURL, QString())
    VZ_RECORD_FIELD(QString, ExtraUserInfo, QStringLiteral(""))
    VZ_RECORD_FIELD(bool, CanUseBreakoutRooms, false)
    VZ_RECORD_FIELD(double, RoomId, -1.0)
    VZ_RECORD_FIELD(bool, CanUsePolls, false)

private:
    std::shared_ptr<const BandwidthInfo> m_bwInfo;
    std::shared_ptr<ClassRoomDTO> m_CurrentClassRoom;
};

} // namespace vz
