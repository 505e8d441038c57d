#include "fixture.h"
#include "gateway/entities/bandwidthinfo.h"
#include "gateway/entities/classroomdto.h"
#include "gateway/entities/guidata.h"
#include "gateway/entities/jsonrules.h"
#include "gateway/entities/jsontext.h"
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/prerequisitescontext.h"
#include "gateway/entities/userdto.h"
#include "gateway/entities/userstatusenum.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace vz;
using vz::test::gatewayFixture;

namespace {

QJsonValue json(const char *text)
{
    return JsonText::parse(QByteArray(text)).value_or(QJsonValue(QJsonValue::Undefined));
}

void expectEmptyClassRoom(const ClassRoomDTO &room)
{
    EXPECT_FALSE(room.AllowDesktopSharing());
    EXPECT_TRUE(room.AllowedBroadcastQualities().isNull());
    EXPECT_FALSE(room.AllowUseMultpleWhiteboards());
    EXPECT_EQ(room.DefaultRoomLayout(), 0);
    EXPECT_EQ(room.MaxUsersWithAudio(), 0);
    EXPECT_EQ(room.MainRoomId(), 0);
    EXPECT_FALSE(room.AllowPolls());
    EXPECT_EQ(room.TotalPolls(), 0.0);
}

} // namespace

TEST(UserDTO, FromRealisticFixture)
{
    const UserDTO user(gatewayFixture(QStringLiteral("current_user.json")));
    EXPECT_EQ(user.IdentityKey(), "u-7731");
    EXPECT_EQ(user.SecurityToken(), "tok-5f2a9c");
    EXPECT_EQ(user.ClientId(), "c-1042");
    EXPECT_EQ(user.BroadcastId(), "bc-1042-1");
    EXPECT_EQ(user.UserName(), "Zor Deru");
    EXPECT_EQ(user.Email(), "zor.deru@example.org");
    EXPECT_EQ(user.CurrentStatus(), UserStatusEnum::Ok);
    EXPECT_FALSE(user.StatusMessage().isNull());
    EXPECT_TRUE(user.StatusMessage().isEmpty());
    EXPECT_TRUE(user.IsAllowedToBroadcastAudioAndVideo());
    EXPECT_TRUE(user.IsAllowedToBroadcastAudio());
    EXPECT_TRUE(user.IsAllowedToWriteInWhiteboard());
    EXPECT_FALSE(user.IsAllowedToShareDesktop());
    EXPECT_TRUE(user.IsAllowedToPublicChat());
    EXPECT_TRUE(user.IsTeacher());
    EXPECT_FALSE(user.IsStudent());
    EXPECT_TRUE(user.IsConnectedFromPhone());
    EXPECT_EQ(user.StatisticsLogId(), 88123);
    ASSERT_TRUE(user.SessionLoginDate().has_value());
    EXPECT_EQ(user.sessionLoginMs(), 1709632800123.0);
    // null is the epoch under the converting rule
    ASSERT_TRUE(user.SessionLogoutDate().has_value());
    EXPECT_EQ(user.SessionLogoutDate()->toMSecsSinceEpoch(), 0);
    EXPECT_TRUE(user.ShowSurvey());
    EXPECT_EQ(user.SurveyURL(), "https://survey.example.org/s/41");
    EXPECT_EQ(user.SessionKey(), "sk-0b7e");
    ASSERT_TRUE(user.bwInfo());
    EXPECT_EQ(*user.bwInfo(), (BandwidthInfo{2048, 40, 512}));
    ASSERT_TRUE(user.CurrentClassRoom());
    const ClassRoomDTO &room = *user.CurrentClassRoom();
    EXPECT_TRUE(room.AllowDesktopSharing());
    EXPECT_EQ(room.AllowedBroadcastQualities(), "low,medium,high");
    EXPECT_TRUE(room.AllowUseMultpleWhiteboards());
    EXPECT_FALSE(room.AllowStopRecording());
    EXPECT_EQ(room.DefaultBroadcastQuality(), 1);
    EXPECT_EQ(room.DefaultRoomLayout(), 3);
    EXPECT_EQ(room.MaxUsersWithAudio(), 6);
    EXPECT_EQ(room.MaxUsersWithAudioAndVideo(), 4);
    EXPECT_FALSE(room.CurrentDesktopSharingAppClientId().isNull());
    EXPECT_EQ(room.MaxAmountOfRooms(), 10);
    EXPECT_EQ(room.MaxUsersToAllowBreakoutRooms(), 200);
    EXPECT_EQ(room.MainRoomId(), 31);
    EXPECT_TRUE(room.AllowPolls());
    EXPECT_EQ(room.TotalPolls(), 3.0);
    EXPECT_EQ(user.PictureURL(), "https://example.org/p/7731.png");
    EXPECT_TRUE(user.CanUseBreakoutRooms());
    EXPECT_EQ(user.RoomId(), 31.0);
    EXPECT_TRUE(user.CanUsePolls());
}

TEST(UserDTO, FromHostileFixtureConvertsEveryKind)
{
    const UserDTO user(gatewayFixture(QStringLiteral("hostile_user.json")));
    EXPECT_TRUE(user.IdentityKey().isNull()); // object
    EXPECT_TRUE(user.SecurityToken().isNull());
    EXPECT_EQ(user.ClientId(), "42");
    EXPECT_EQ(user.BroadcastId(), "true");
    EXPECT_TRUE(user.FirstName().isNull()); // list
    EXPECT_EQ(user.LastName(), "2.5");
    EXPECT_EQ(user.Email(), "false");
    EXPECT_EQ(user.CurrentStatus(), 3);
    EXPECT_EQ(user.StatusMessage(), "0");
    EXPECT_TRUE(user.IsAllowedToBroadcastAudioAndVideo()); // the text "false"
    EXPECT_TRUE(user.IsAllowedToBroadcastAudio());
    EXPECT_FALSE(user.IsAllowedToWriteInWhiteboard()); // empty text
    EXPECT_FALSE(user.IsAllowedToShareDesktop());      // list
    EXPECT_FALSE(user.IsAllowedToPublicChat());        // null
    EXPECT_FALSE(user.IsStreamingAudio());             // object
    EXPECT_TRUE(user.IsSharingDesktop());
    EXPECT_TRUE(user.IsTeacher());
    EXPECT_TRUE(user.IsStudent()); // 0.5
    EXPECT_TRUE(user.IsAdmin());   // the text "0"
    EXPECT_TRUE(user.IsConnectedFromTablet());
    EXPECT_EQ(user.StatisticsLogId(), 5); // wrapped to 32 bits
    ASSERT_TRUE(user.SessionLoginDate().has_value());
    EXPECT_FALSE(user.SessionLoginDate()->isValid());
    EXPECT_TRUE(std::isnan(user.sessionLoginMs()));
    EXPECT_FALSE(user.SessionLogoutDate()->isValid());
    EXPECT_TRUE(user.ShowSurvey());
    EXPECT_EQ(user.SurveyURL(), "12");
    EXPECT_TRUE(user.SessionKey().isNull());
    ASSERT_TRUE(user.bwInfo());
    EXPECT_EQ(*user.bwInfo(), BandwidthInfo());
    ASSERT_TRUE(user.CurrentClassRoom());
    expectEmptyClassRoom(*user.CurrentClassRoom());
    EXPECT_EQ(user.PictureURL(), "7");
    EXPECT_TRUE(user.ExtraUserInfo().isNull());
    EXPECT_TRUE(user.CanUseBreakoutRooms());
    EXPECT_EQ(user.RoomId(), 2.0);
    EXPECT_TRUE(user.CanUsePolls());
}

TEST(UserDTO, FromEmptyObjectTakesTheRuleValues)
{
    const UserDTO user(QJsonObject{});
    EXPECT_FALSE(user.IsAllowedToPublicChat());
    EXPECT_EQ(user.CurrentStatus(), 0);
    EXPECT_TRUE(user.StatusMessage().isNull());
    EXPECT_TRUE(user.SurveyURL().isNull());
    EXPECT_TRUE(user.SessionKey().isNull());
    EXPECT_TRUE(user.ExtraUserInfo().isNull());
    EXPECT_TRUE(std::isnan(user.RoomId()));
    ASSERT_TRUE(user.bwInfo());
    EXPECT_EQ(*user.bwInfo(), BandwidthInfo());
    ASSERT_TRUE(user.CurrentClassRoom());
    expectEmptyClassRoom(*user.CurrentClassRoom());
    ASSERT_TRUE(user.SessionLoginDate().has_value());
    EXPECT_FALSE(user.SessionLoginDate()->isValid());
    ASSERT_TRUE(user.SessionLogoutDate().has_value());
    EXPECT_FALSE(user.SessionLogoutDate()->isValid());
}

TEST(UserDTO, BuiltWithoutObjectHasTheInitialValues)
{
    for (const UserDTO *user : {new UserDTO(), new UserDTO(QJsonValue()),
                                new UserDTO(QJsonValue(QJsonValue::Undefined))}) {
        EXPECT_EQ(user->CurrentStatus(), 2);
        EXPECT_TRUE(user->IsAllowedToPublicChat());
        EXPECT_EQ(user->RoomId(), -1.0);
        for (const QString &empty : {user->StatusMessage(), user->SurveyURL(), user->SessionKey(),
                                     user->ExtraUserInfo()}) {
            EXPECT_FALSE(empty.isNull());
            EXPECT_TRUE(empty.isEmpty());
        }
        EXPECT_TRUE(user->ClientId().isNull());
        EXPECT_FALSE(user->bwInfo());
        EXPECT_FALSE(user->CurrentClassRoom());
        EXPECT_FALSE(user->SessionLoginDate().has_value());
        EXPECT_TRUE(std::isnan(user->sessionLoginMs()));
        delete user;
    }
}

TEST(UserDTO, EdgeCaseKeys)
{
    EXPECT_EQ(UserDTO(json("{\"clientId\":42}")).ClientId(), "42");
    EXPECT_TRUE(UserDTO(json("{\"isTeacher\":\"false\"}")).IsTeacher());
    EXPECT_EQ(UserDTO(json("{\"roomId\":2.5}")).RoomId(), 2.5);
    EXPECT_EQ(UserDTO(json("{\"sessionLoginDate\":0}")).sessionLoginMs(), 0.0);
    const UserDTO user(json("{\"bandwidthInfo\":{\"download\":12.5,\"upload\":3},"
                            "\"currentClassRoom\":{\"mainRoomId\":\"7\",\"totalPolls\":2.5}}"));
    EXPECT_EQ(user.bwInfo()->Download, 0);
    EXPECT_EQ(user.bwInfo()->Upload, 3);
    EXPECT_EQ(user.CurrentClassRoom()->MainRoomId(), 0);
    EXPECT_EQ(user.CurrentClassRoom()->TotalPolls(), 2.5);
    // currentClassRoom null: a room with empty values, not none.
    const UserDTO nullRoom(json("{\"currentClassRoom\":null,\"bandwidthInfo\":null}"));
    ASSERT_TRUE(nullRoom.CurrentClassRoom());
    expectEmptyClassRoom(*nullRoom.CurrentClassRoom());
    EXPECT_EQ(*nullRoom.bwInfo(), BandwidthInfo());
}

TEST(UserDTO, CloneCopiesFieldsAndSharesNestedRecords)
{
    const UserDTO user(gatewayFixture(QStringLiteral("current_user.json")));
    const auto copy = user.cloneUser();
    EXPECT_EQ(copy->ClientId(), user.ClientId());
    EXPECT_EQ(copy->SecurityToken(), user.SecurityToken());
    EXPECT_EQ(copy->IsTeacher(), user.IsTeacher());
    EXPECT_EQ(copy->RoomId(), user.RoomId());
    EXPECT_EQ(copy->SessionLoginDate(), user.SessionLoginDate());
    EXPECT_EQ(copy->bwInfo(), user.bwInfo());
    EXPECT_EQ(copy->CurrentClassRoom(), user.CurrentClassRoom());
    copy->setRoomId(4);
    EXPECT_EQ(user.RoomId(), 31.0);
}

TEST(ObservableRecords, NotifyOnlyOnChange)
{
    UserDTO user(gatewayFixture(QStringLiteral("current_user.json")));
    QSignalSpy changes(&user, &ObservableRecord::propertyChange);
    QSignalSpy teacher(&user, &UserDTO::IsTeacherChanged);

    user.setIsTeacher(true); // already true
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(teacher.count(), 0);

    user.setIsTeacher(false);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(teacher.count(), 1);
    EXPECT_EQ(changes[0][0].toString(), "IsTeacher");
    EXPECT_EQ(changes[0][1].toBool(), true);
    EXPECT_EQ(changes[0][2].toBool(), false);

    // Silent fields change without a notice.
    user.setRoomId(2);
    user.setIsRaisingHand(true);
    EXPECT_EQ(changes.count(), 1);

    // The nested room settings are observable as a whole.
    const auto oldRoom = user.CurrentClassRoom();
    const auto newRoom = std::make_shared<ClassRoomDTO>();
    user.setCurrentClassRoom(newRoom);
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes[1][0].toString(), "CurrentClassRoom");
    EXPECT_EQ(changes[1][1].value<ClassRoomDTO *>(), oldRoom.get());
    EXPECT_EQ(changes[1][2].value<ClassRoomDTO *>(), newRoom.get());
    user.setCurrentClassRoom(newRoom);
    EXPECT_EQ(changes.count(), 2);

    ClassRoomDTO room;
    QSignalSpy layout(&room, &ClassRoomDTO::DefaultRoomLayoutChanged);
    room.setDefaultRoomLayout(0);
    room.setDefaultRoomLayout(2);
    room.setMaxUsersWithAudio(3); // silent
    EXPECT_EQ(layout.count(), 1);

    ParticipantUserDTO participant;
    QSignalSpy pchanges(&participant, &ObservableRecord::propertyChange);
    participant.setIsAllowedToPublicChat(true); // initial true
    participant.setIsAllowedToWriteInWhiteboard(true);
    participant.setIsRaisingHand(true); // silent in the roster entry
    ASSERT_EQ(pchanges.count(), 1);
    EXPECT_EQ(pchanges[0][0].toString(), "IsAllowedToWriteInWhiteboard");
}

TEST(ObservableRecords, PropertiesAreReadableThroughTheMetaObject)
{
    const UserDTO user(gatewayFixture(QStringLiteral("current_user.json")));
    EXPECT_EQ(user.property("UserName").toString(), "Zor Deru");
    EXPECT_EQ(user.property("IsTeacher").toBool(), true);
    auto *room = user.property("CurrentClassRoom").value<ClassRoomDTO *>();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->property("AllowUseMultpleWhiteboards").toBool(), true);
}

TEST(ParticipantUserDTO, RosterFixtureReadsStrictly)
{
    const QJsonArray roster = gatewayFixture(QStringLiteral("roster.json")).toArray();
    ASSERT_EQ(roster.size(), 3);

    const ParticipantUserDTO teacher(roster[0]);
    EXPECT_EQ(teacher.ClientId(), "c-1");
    EXPECT_EQ(teacher.UserName(), "Ana Velo");
    EXPECT_TRUE(teacher.IsTeacher());
    EXPECT_TRUE(teacher.IsAdmin());
    EXPECT_TRUE(teacher.IsStreamingAudioAndVideo());
    EXPECT_TRUE(teacher.IsConnectedFromTablet());
    EXPECT_EQ(teacher.bwInfo(), (BandwidthInfo{900, 25, 300}));
    EXPECT_EQ(teacher.RoomId(), 31.0);

    const ParticipantUserDTO student(roster[1]);
    EXPECT_EQ(student.UserName(), "Zor Deru");
    EXPECT_EQ(student.CurrentStatus(), UserStatusEnum::Warning);
    EXPECT_FALSE(student.IsAllowedToPublicChat());
    EXPECT_TRUE(student.IsRaisingHand());
    EXPECT_TRUE(student.HasLowBandwidth());
    EXPECT_EQ(student.bwInfo(), BandwidthInfo()); // null
    EXPECT_TRUE(student.PictureURL().isNull());
    EXPECT_EQ(student.RoomId(), 2.5);

    // Wrong kinds everywhere: every field takes its empty value.
    const ParticipantUserDTO hostile(roster[2]);
    EXPECT_TRUE(hostile.IdentityKey().isNull());
    EXPECT_TRUE(hostile.ClientId().isNull());
    EXPECT_TRUE(hostile.FirstName().isNull());
    EXPECT_EQ(hostile.CurrentStatus(), 0);
    EXPECT_FALSE(hostile.IsAllowedToBroadcastAudioAndVideo());
    EXPECT_FALSE(hostile.IsAllowedToBroadcastAudio());
    EXPECT_FALSE(hostile.IsAllowedToWriteInWhiteboard());
    EXPECT_FALSE(hostile.IsAllowedToPublicChat());
    EXPECT_FALSE(hostile.IsStreamingAudioAndVideo());
    EXPECT_FALSE(hostile.IsRaisingHand());
    EXPECT_FALSE(hostile.IsTeacher());
    EXPECT_FALSE(hostile.IsStudent());
    EXPECT_FALSE(hostile.IsAdmin());
    EXPECT_FALSE(hostile.HasLowBandwidth());
    EXPECT_FALSE(hostile.CanUseBreakoutRooms());
    EXPECT_EQ(hostile.bwInfo(), BandwidthInfo()); // 12.5, a text, beyond 32 bits
    EXPECT_EQ(hostile.RoomId(), 0.0);
    EXPECT_EQ(hostile.UserName(), " ");
}

TEST(ParticipantUserDTO, EmptyObjectAndNoObject)
{
    const ParticipantUserDTO empty(QJsonObject{});
    EXPECT_EQ(empty.RoomId(), 0.0);
    EXPECT_EQ(empty.CurrentStatus(), 0);
    EXPECT_FALSE(empty.IsAllowedToPublicChat());
    EXPECT_EQ(empty.bwInfo(), BandwidthInfo());

    const ParticipantUserDTO none;
    EXPECT_EQ(none.RoomId(), -1.0);
    EXPECT_EQ(none.CurrentStatus(), 2);
    EXPECT_TRUE(none.IsAllowedToPublicChat());
    EXPECT_FALSE(none.bwInfo().has_value());

    EXPECT_TRUE(ParticipantUserDTO(json("{\"clientId\":42}")).ClientId().isNull());
    EXPECT_FALSE(ParticipantUserDTO(json("{\"isTeacher\":\"false\"}")).IsTeacher());
    EXPECT_EQ(ParticipantUserDTO(json("{\"roomId\":2.5}")).RoomId(), 2.5);
}

TEST(GUIData, FixtureAndHostile)
{
    const GUIData gui(gatewayFixture(QStringLiteral("gui_data.json")));
    EXPECT_EQ(gui.AfterMeetingURL, "https://example.org/after?t={userToken}");
    EXPECT_EQ(gui.HelpURL, "https://example.org/help");
    EXPECT_EQ(gui.InstitutionLogoURL, "https://example.org/logo.png");
    EXPECT_EQ(gui.InstitutionName, "Example Academy");
    EXPECT_EQ(gui.InstitutionURL, "https://example.org");
    EXPECT_EQ(gui.WallpaperURL, "https://example.org/wall.jpg");

    const GUIData hostile(json("{\"AfterMeetingURL\":5,\"HelpURL\":null,\"InstitutionName\":"
                               "true,\"WallpaperURL\":{}}"));
    EXPECT_EQ(hostile.AfterMeetingURL, "5");
    EXPECT_TRUE(hostile.HelpURL.isNull());
    EXPECT_EQ(hostile.InstitutionName, "true");
    EXPECT_TRUE(hostile.WallpaperURL.isNull());
    EXPECT_TRUE(GUIData().HelpURL.isNull());
}

TEST(PrerequisitesContext, FixtureHostileAndNone)
{
    const PrerequisitesContext p(gatewayFixture(QStringLiteral("prerequisites.json")));
    EXPECT_TRUE(p.AllowRTMPTConnection);
    EXPECT_TRUE(p.CanEnterWithLessBWThanRecommended);
    EXPECT_EQ(p.MinimumFlashPlayerVersionRequired, 11);
    EXPECT_EQ(p.MinimumRequiredBandwidth, (BandwidthInfo{256, 300, 64}));
    EXPECT_EQ(p.RecommendedRequiredBandwidth, (BandwidthInfo{1024, 100, 256}));
    EXPECT_FALSE(p.ShowBWResultsToUser);

    const PrerequisitesContext hostile(json("{\"minimumRequiredBandwidth\":[1],"
                                            "\"minimumFlashPlayerVersionRequired\":\"x\"}"));
    EXPECT_EQ(hostile.MinimumRequiredBandwidth, BandwidthInfo());
    EXPECT_EQ(hostile.RecommendedRequiredBandwidth, BandwidthInfo());
    EXPECT_EQ(hostile.MinimumFlashPlayerVersionRequired, 0);

    const PrerequisitesContext none;
    EXPECT_FALSE(none.MinimumRequiredBandwidth.has_value());
    EXPECT_FALSE(none.AllowRTMPTConnection);
}
