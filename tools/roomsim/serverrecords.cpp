#include "serverrecords.h"

#include "roomsim/simclient.h"

namespace vz {

namespace {

QJsonObject bandwidth(int download, int upload, int roundtrip)
{
    return {{QStringLiteral("download"), download},
            {QStringLiteral("roundtrip"), roundtrip},
            {QStringLiteral("upload"), upload}};
}

} // namespace

void ServerRecords::merge(QJsonObject &record, const QJsonObject &overrides)
{
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        record.insert(it.key(), it.value());
}

QJsonObject ServerRecords::classRoom(const RoomDefinition &room)
{
    QJsonObject out{
        {QStringLiteral("allowDesktopSharing"), false},
        {QStringLiteral("allowedBroadcastQualities"), QStringLiteral("low,medium,high")},
        {QStringLiteral("allowMaximizeWebcam"), true},
        {QStringLiteral("allowRecording"), true},
        {QStringLiteral("allowStopRecording"), true},
        {QStringLiteral("allowUseMultpleWhiteboards"), true},
        {QStringLiteral("canChangeLayout"), false},
        {QStringLiteral("defaultBroadcastQuality"), 1},
        {QStringLiteral("defaultRoomLayout"), 0},
        {QStringLiteral("desktopSharingInstallURL"), QString()},
        {QStringLiteral("maxUsersWithAudio"), 4},
        {QStringLiteral("maxUsersWithAudioAndVideo"), 4},
        {QStringLiteral("publicChatOnlyWithPresenters"), false},
        {QStringLiteral("showPoweredBy"), true},
        {QStringLiteral("currentDesktopSharingAppClientId"), QString()},
        {QStringLiteral("allowBreakoutRooms"), true},
        {QStringLiteral("maxAmountOfRooms"), 10},
        {QStringLiteral("minUsersToAllowBreakoutRooms"), 2},
        {QStringLiteral("maxUsersToAllowBreakoutRooms"), 100},
        {QStringLiteral("maxUsersPerBreakoutRoom"), 10},
        {QStringLiteral("mainRoomId"), -1},
        {QStringLiteral("allowDummies"), false},
        {QStringLiteral("allowPolls"), true},
        {QStringLiteral("totalPolls"), 0},
    };
    merge(out, room.settings);
    return out;
}

QJsonObject ServerRecords::user(const RoomDefinition &room, const SimClient &client)
{
    const bool teacher = room.roleOf(client.displayName()) == RoomDefinition::Role::Teacher;
    const QString name = client.displayName().trimmed();
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    const QString first = blank < 0 ? name : name.left(blank);
    const QString last = blank < 0 ? QString() : name.mid(blank + 1).trimmed();
    const bool phone = client.parameter(QStringLiteral("fromPhone")) == QLatin1String("true");
    const bool tablet = client.parameter(QStringLiteral("fromTablet")) == QLatin1String("true");
    const QJsonObject classRoom = ServerRecords::classRoom(room);

    QJsonObject out{
        {QStringLiteral("identityKey"), QStringLiteral("user-%1").arg(client.clientId())},
        {QStringLiteral("securityToken"), client.securityToken()},
        {QStringLiteral("clientId"), client.clientId()},
        {QStringLiteral("broadcastId"), client.broadcastId()},
        {QStringLiteral("firstName"), first},
        {QStringLiteral("lastName"), last},
        {QStringLiteral("completeUserName"), name},
        {QStringLiteral("email"), QString()},
        {QStringLiteral("currentStatus"), 2},
        {QStringLiteral("statusMessage"), QString()},
        {QStringLiteral("isAllowedToBroadcastAudioAndVideo"), teacher},
        {QStringLiteral("isAllowedToBroadcastAudio"), teacher},
        {QStringLiteral("isAllowedToWriteInWhiteboard"), teacher},
        {QStringLiteral("isAllowedToShareDesktop"), false},
        {QStringLiteral("isAllowedToPublicChat"), true},
        {QStringLiteral("isStreamingAudio"), false},
        {QStringLiteral("isStreamingAudioAndVideo"), false},
        {QStringLiteral("isSharingDesktop"), false},
        {QStringLiteral("isRaisingHand"), false},
        {QStringLiteral("isTeacher"), teacher},
        {QStringLiteral("isStudent"), !teacher},
        {QStringLiteral("isAdmin"), false},
        {QStringLiteral("isGuest"), false},
        {QStringLiteral("isConnectedFromPhone"), phone},
        {QStringLiteral("isConnectedFromTablet"), tablet},
        {QStringLiteral("hasLowBandwidth"), false},
        {QStringLiteral("statisticsLogId"), client.number()},
        {QStringLiteral("sessionLoginDate"), double(client.loginDate())},
        {QStringLiteral("sessionLogoutDate"), QJsonValue::Null},
        {QStringLiteral("showSurvey"), false},
        {QStringLiteral("surveyURL"), QString()},
        {QStringLiteral("sessionKey"), client.sessionKey()},
        {QStringLiteral("bandwidthInfo"), bandwidth(0, 0, 0)},
        {QStringLiteral("currentClassRoom"), classRoom},
        {QStringLiteral("pictureURL"), QString()},
        {QStringLiteral("extraUserInfo"), QString()},
        {QStringLiteral("canUseBreakoutRooms"), teacher},
        {QStringLiteral("roomId"), classRoom.value(QStringLiteral("mainRoomId"))},
        {QStringLiteral("canUsePolls"), teacher},
    };
    merge(out, teacher ? room.teacherUser : room.studentUser);
    return out;
}

QJsonObject ServerRecords::branding(const RoomDefinition &room, const QString &logoUrl,
                                    const QString &wallpaperUrl)
{
    QJsonObject out{
        {QStringLiteral("AfterMeetingURL"), QString()},
        {QStringLiteral("HelpURL"), QString()},
        {QStringLiteral("InstitutionLogoURL"), logoUrl},
        {QStringLiteral("InstitutionName"), room.organizedBy},
        {QStringLiteral("InstitutionURL"), QString()},
        {QStringLiteral("WallpaperURL"), wallpaperUrl},
    };
    merge(out, room.branding);
    return out;
}

QJsonObject ServerRecords::prerequisites()
{
    return {
        {QStringLiteral("allowRTMPTConnection"), true},
        {QStringLiteral("canEnterWithLessBWThanRecommended"), true},
        {QStringLiteral("minimumFlashPlayerVersionRequired"), 11},
        {QStringLiteral("minimumRequiredBandwidth"), bandwidth(256, 128, 500)},
        {QStringLiteral("recommendedRequiredBandwidth"), bandwidth(1024, 512, 200)},
        {QStringLiteral("showBWResultsToUser"), false},
    };
}

} // namespace vz
