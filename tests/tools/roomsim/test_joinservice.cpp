#include "roomsim/joinservice.h"
#include "shell/join/joinanswerreader.h"
#include "shell/join/joinrequest.h"
#include "shell/join/qstringprinter.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace vz;

namespace {

JoinService::Room room(const char *link, const char *eventKey, JoinService::RoomState state,
                       const char *accessCode = "")
{
    JoinService::Room r;
    r.link = QString::fromLatin1(link);
    r.eventKey = QString::fromLatin1(eventKey);
    r.participantCode = QStringLiteral("tok-") + r.eventKey;
    r.accessCode = QString::fromLatin1(accessCode);
    r.state = state;
    r.title = QStringLiteral("Room <%1> & co").arg(r.eventKey);
    r.language = QStringLiteral("es-AR");
    r.externalSystem = QStringLiteral("ext");
    r.institution = QStringLiteral("inst");
    return r;
}

class JoinServiceAnswers : public ::testing::Test {
protected:
    JoinServiceAnswers()
    {
        using S = JoinService::RoomState;
        service.setRooms({room("https://rooms.example/open", "open", S::Open),
                          room("https://rooms.example/code", "code", S::Open, "12&34"),
                          room("https://rooms.example/later", "later", S::NotStarted),
                          room("https://rooms.example/over", "over", S::Finished),
                          room("https://rooms.example/off", "off", S::Cancelled),
                          room("https://rooms.example/old", "old", S::Expired)});
        service.setMediaServerHost(QStringLiteral("127.0.0.7"));
        service.setPublicOrigin(QStringLiteral("http://127.0.0.7:8080"));
    }

    // Asks as the client does and reads the answer as the client does.
    JoinAnswer ask(const JoinRequest &request, const char *base = "http://x/OstrelService.svc/")
    {
        const QByteArray target = request.url(QString::fromLatin1(base))
                                      .toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
        const JoinService::Response response = service.handle("GET", target);
        EXPECT_EQ(response.status, 200) << target.constData();
        EXPECT_TRUE(response.contentType.startsWith("text/xml"));
        const JoinAnswerReader::Result read = JoinAnswerReader::read(response.body);
        EXPECT_TRUE(read.ok) << read.error.toStdString();
        return read.answer;
    }

    JoinService service;
};

} // namespace

TEST_F(JoinServiceAnswers, LinkAnswerMapsEachRoomStateToTheAvailabilityFlags)
{
    struct Case {
        const char *link;
        const char *trueFlag; // nullptr: none
    } cases[] = {{"https://rooms.example/open", nullptr},
                 {"https://rooms.example/later", "MeetingNotStarted"},
                 {"https://rooms.example/over", "MeetingFinished"},
                 {"https://rooms.example/off", "MeetingCanceled"},
                 {"https://rooms.example/old", "SubscriptionExpired"}};
    const QStringList flags = {JoinAnswer::SubscriptionExpired, JoinAnswer::MeetingFinished,
                               JoinAnswer::MeetingCanceled, JoinAnswer::MeetingNotStarted};
    for (const Case &c : cases) {
        const JoinAnswer a = ask(JoinRequest::byLink(QString::fromLatin1(c.link)));
        EXPECT_TRUE(a.isTrue(JoinAnswer::IsValidRoom)) << c.link;
        for (const QString &flag : flags)
            EXPECT_EQ(a.isTrue(flag), c.trueFlag && flag == QLatin1String(c.trueFlag))
                << c.link << " " << flag.toStdString();
        EXPECT_EQ(a.text(JoinAnswer::Language), QStringLiteral("es-AR"));
        EXPECT_EQ(a.text(JoinAnswer::InstitutionLogoURL),
                  QStringLiteral("http://127.0.0.7:8080/images/logo.png"));
        EXPECT_EQ(a.text(JoinAnswer::WallpaperURL),
                  QStringLiteral("http://127.0.0.7:8080/images/wallpaper.png"));
        // The media server is named only by event id.
        EXPECT_FALSE(a.has(JoinAnswer::ZymServerHost));
    }
}

TEST_F(JoinServiceAnswers, LinkAnswerGivesTheTokenOrAsksForTheCode)
{
    const JoinAnswer open =
        ask(JoinRequest::byLink(QStringLiteral(" https://rooms.example/open ")));
    EXPECT_TRUE(open.isTrue(JoinAnswer::IsValidParticipantCode));
    EXPECT_EQ(open.text(JoinAnswer::ParticipantCode), QStringLiteral("tok-open"));
    EXPECT_EQ(open.text(JoinAnswer::EventKey), QStringLiteral("open"));
    EXPECT_EQ(open.text(JoinAnswer::Title), QStringLiteral("Room <open> & co"));

    const JoinAnswer code = ask(JoinRequest::byLink(QStringLiteral("https://rooms.example/code")));
    EXPECT_TRUE(code.isFalse(JoinAnswer::IsValidParticipantCode));
    EXPECT_EQ(code.text(JoinAnswer::ParticipantCode), QString());
}

TEST_F(JoinServiceAnswers, UnknownOrEmptyLinkIsNoValidRoom)
{
    for (const char *link : {"https://rooms.example/nope", "", "https://rooms.example/open&x"}) {
        const JoinAnswer a = ask(JoinRequest::byLink(QString::fromLatin1(link)));
        EXPECT_TRUE(a.isFalse(JoinAnswer::IsValidRoom)) << link;
        EXPECT_FALSE(a.has(JoinAnswer::Title));
    }
}

TEST_F(JoinServiceAnswers, ByEventIdChecksTheCodeAndNamesTheMediaServer)
{
    struct Case {
        const char *eventId;
        const char *code;
        bool valid;
        bool server;
    } cases[] = {
        {"open", "tok-open", true, true},    {"open", "wrong", false, false},
        {"open", "", false, false},          {"code", "12&34", true, true},
        {"code", "12", false, false},        {"code", "tok-code", true, true},
        {"later", "tok-later", true, false}, {"nope", "tok-open", false, false},
    };
    for (const Case &c : cases) {
        const JoinAnswer a = ask(
            JoinRequest::byEventId(QString::fromLatin1(c.eventId), QString::fromLatin1(c.code)));
        const std::string row = std::string(c.eventId) + "/" + c.code;
        EXPECT_EQ(a.isTrue(JoinAnswer::IsValidParticipantCode), c.valid) << row;
        EXPECT_EQ(a.isFalse(JoinAnswer::IsValidParticipantCode), !c.valid) << row;
        EXPECT_EQ(a.has(JoinAnswer::ZymServerHost), c.server) << row;
        if (c.server) {
            EXPECT_EQ(a.text(JoinAnswer::ZymServerHost), QStringLiteral("127.0.0.7"));
            EXPECT_EQ(a.text(JoinAnswer::ZymAppName), QStringLiteral("zym"));
            EXPECT_EQ(a.text(JoinAnswer::ExternalSystem), QStringLiteral("ext"));
            EXPECT_EQ(a.text(JoinAnswer::Institution), QStringLiteral("inst"));
            EXPECT_EQ(a.text(JoinAnswer::ParticipantCode),
                      QStringLiteral("tok-") + QLatin1String(c.eventId));
        }
    }
    // A launch link's answer is read with the link answer's rules: the room is described.
    const JoinAnswer later =
        ask(JoinRequest::byEventId(QStringLiteral("later"), QStringLiteral("tok-later")));
    EXPECT_TRUE(later.isTrue(JoinAnswer::IsValidRoom));
    EXPECT_TRUE(later.isTrue(JoinAnswer::MeetingNotStarted));
}

TEST_F(JoinServiceAnswers, OneOrTwoSlashesBeforeTheMethodAreAccepted)
{
    for (const char *target :
         {"/OstrelService.svc/GetVirtualRoomInfoByLink?link=https%3A%2F%2Frooms.example%2Fopen",
          "/OstrelService.svc//GetVirtualRoomInfoByLink?link=https%3A%2F%2Frooms.example%2Fopen"}) {
        const JoinService::Response r = service.handle("GET", target);
        ASSERT_EQ(r.status, 200) << target;
        EXPECT_TRUE(JoinAnswerReader::read(r.body).answer.isTrue(JoinAnswer::IsValidRoom));
    }
    EXPECT_EQ(service.handle("GET", "/OstrelService.svc///GetVirtualRoomInfoByLink?link=x").status,
              404);
    EXPECT_EQ(service.handle("GET", "/Other.svc/GetVirtualRoomInfoByLink?link=x").status, 404);
    EXPECT_EQ(service.handle("GET", "/OstrelService.svc/Unknown").status, 404);
    EXPECT_EQ(service.handle("POST", "/OstrelService.svc/GetVirtualRoomInfoByLink").status, 405);
    EXPECT_EQ(service.handle("GET", "http://x/").status, 400);
}

TEST_F(JoinServiceAnswers, ServesGeneratedImages)
{
    const JoinService::Response logo = service.handle("GET", JoinService::LOGO_PATH);
    ASSERT_EQ(logo.status, 200);
    EXPECT_EQ(logo.contentType, QByteArray("image/png"));
    QImage image;
    ASSERT_TRUE(image.loadFromData(logo.body, "PNG"));
    EXPECT_EQ(image.size(), QSize(128, 128));

    const JoinService::Response wallpaper = service.handle("GET", JoinService::WALLPAPER_PATH);
    ASSERT_TRUE(image.loadFromData(wallpaper.body, "PNG"));
    EXPECT_EQ(image.size(), QSize(640, 360));
}

TEST(JoinService, RefusesToListenOutsideLoopback)
{
    JoinService service;
    EXPECT_FALSE(service.listen(QHostAddress(QStringLiteral("0.0.0.0"))));
    EXPECT_FALSE(service.isListening());
}
