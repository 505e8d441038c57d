#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vz {

class ParticipantUserDTO;

// The participant list's row record: what a row shows of one participant, built anew from the
// participant's record whenever the participant changes. The permission panel is handed the
// picked participant as such a record.
struct ParticipantRow {
    Q_GADGET
    QML_VALUE_TYPE(participantRow)
    Q_PROPERTY(QString clientId MEMBER clientId)
    Q_PROPERTY(bool isTeacher MEMBER isTeacher)
    Q_PROPERTY(QString userName MEMBER userName)
    Q_PROPERTY(bool isConnectedFromPhone MEMBER isConnectedFromPhone)
    Q_PROPERTY(bool isConnectedFromTablet MEMBER isConnectedFromTablet)
    Q_PROPERTY(bool isStreamingAudio MEMBER isStreamingAudio)
    Q_PROPERTY(bool isStreamingAudioAndVideo MEMBER isStreamingAudioAndVideo)
    Q_PROPERTY(bool isAllowedToBroadcastAudioAndVideo MEMBER isAllowedToBroadcastAudioAndVideo)
    Q_PROPERTY(bool isAllowedToBroadcastAudio MEMBER isAllowedToBroadcastAudio)
    Q_PROPERTY(bool isAllowedToWriteInWhiteboard MEMBER isAllowedToWriteInWhiteboard)
    Q_PROPERTY(bool isAllowedToPublicChat MEMBER isAllowedToPublicChat)
    Q_PROPERTY(bool isRaisingHand MEMBER isRaisingHand)
    Q_PROPERTY(bool hasLowBandwidth MEMBER hasLowBandwidth)
    Q_PROPERTY(double roomId MEMBER roomId)

public:
    static ParticipantRow fromParticipant(const ParticipantUserDTO &participant);

    QString clientId;
    bool isTeacher = false;
    // First name, a blank, last name.
    QString userName;
    bool isConnectedFromPhone = false;
    bool isConnectedFromTablet = false;
    bool isStreamingAudio = false;
    bool isStreamingAudioAndVideo = false;
    bool isAllowedToBroadcastAudioAndVideo = false;
    bool isAllowedToBroadcastAudio = false;
    bool isAllowedToWriteInWhiteboard = false;
    bool isAllowedToPublicChat = true;
    bool isRaisingHand = false;
    bool hasLowBandwidth = false;
    double roomId = -1;

    bool operator==(const ParticipantRow &) const = default;
};

} // namespace vz

Q_DECLARE_METATYPE(vz::ParticipantRow)
