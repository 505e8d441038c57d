#include "fakejoinlayouts.h"
#include "fakejoinroom.h"
#include "fakejoinscreens.h"
#include "fakejointexts.h"
#include "fakejointransport.h"
#include "joinanswerxml.h"
#include "platform/time/virtualtime.h"
#include "qstringprinter.h"
#include "shell/context/appcontext.h"
#include "shell/join/joinflow.h"
#include "shell/join/joinwebservice.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace vz;
using namespace vz::test;

namespace {

const QString kLink = QStringLiteral("https://rooms.example/r/physics");
const QString kLogo = QStringLiteral("https://cdn.example/logo.png");

const QString &RNA = JoinLayouts::LAYOUT_ROOMNOTAVAILABLE;
const QString &NAMEFORM = JoinLayouts::LAYOUT_DISPLAYNAMEANDTOKENFORM;
const QString &LINKFORM = JoinLayouts::LAYOUT_CONNECTIONURLFORM;

QString en(const QString &key)
{
    return FakeJoinTexts::en(key);
}

// A link answer for an open room that needs no access code.
AnswerFields openRoom()
{
    return {{JoinAnswer::IsValidRoom, QStringLiteral("true")},
            {JoinAnswer::Title, QStringLiteral("Physics")},
            {JoinAnswer::OrganizedBy, QStringLiteral("Ada")},
            {JoinAnswer::Date, QStringLiteral("2026-03-01")},
            {JoinAnswer::StartHour, QStringLiteral("10:00")},
            {JoinAnswer::EndHour, QStringLiteral("11:00")},
            {JoinAnswer::Timezone, QStringLiteral("GMT-3")},
            {JoinAnswer::SubscriptionExpired, QStringLiteral("false")},
            {JoinAnswer::MeetingFinished, QStringLiteral("false")},
            {JoinAnswer::MeetingCanceled, QStringLiteral("false")},
            {JoinAnswer::MeetingNotStarted, QStringLiteral("false")},
            {JoinAnswer::Language, QStringLiteral("en-US")},
            {JoinAnswer::IsValidParticipantCode, QStringLiteral("true")},
            {JoinAnswer::EventKey, QStringLiteral("ev-1")},
            {JoinAnswer::ParticipantCode, QStringLiteral("tok-1")},
            {JoinAnswer::InstitutionLogoURL, QStringLiteral("")},
            {JoinAnswer::WallpaperURL, QStringLiteral("")}};
}

// A by-event-id answer that lets the user in.
AnswerFields enterable()
{
    return withChanges(openRoom(), {{JoinAnswer::ZymServerHost, QStringLiteral("127.0.0.5")},
                                    {JoinAnswer::ZymAppName, QStringLiteral("zym")},
                                    {JoinAnswer::ExternalSystem, QStringLiteral("ext-9")},
                                    {JoinAnswer::Institution, QStringLiteral("inst-3")},
                                    {JoinAnswer::EventKey, QStringLiteral("ev-1")},
                                    {JoinAnswer::ParticipantCode, QStringLiteral("tok-final")},
                                    {JoinAnswer::Language, QStringLiteral("es-AR")}});
}

QUrlQuery queryOf(const FakeJoinTransport &transport)
{
    return QUrlQuery(transport.last().url);
}

QString method(const FakeJoinTransport &transport)
{
    return transport.last().url.path().section(QLatin1Char('/'), -1);
}

class JoinFlowTest : public ::testing::Test {
protected:
    JoinFlowTest()
    {
        AppContext::reset();
        layouts.flow = &flow;
        service.setBaseAddress(QStringLiteral("http://join.test/OstrelService.svc/"));
    }
    ~JoinFlowTest() override { AppContext::reset(); }

    void typeAndConnect(const QString &link = kLink)
    {
        screens.linkText = link;
        flow.connectStep();
    }
    // Types a link and answers it.
    void linkAnswered(const AnswerFields &fields)
    {
        typeAndConnect();
        transport.reply(answerXml(fields));
    }
    // An open room's name form, a name typed and OK given.
    void submitName(const QString &name, const AnswerFields &linkFields = openRoom())
    {
        linkAnswered(linkFields);
        screens.displayName = name;
        flow.nameFormOk();
    }

    VirtualTime time{1};
    FakeJoinTransport transport;
    JoinWebService service{transport};
    FakeJoinScreens screens;
    FakeJoinLayouts layouts;
    FakeJoinTexts texts;
    FakeJoinRoom room;
    JoinFlow flow{screens, layouts, texts, room, service};
};

// --- Connect step -------------------------------------------------------------

TEST_F(JoinFlowTest, ConnectSendsTheLinkAsTypedWithTheSearchingLook)
{
    typeAndConnect(QStringLiteral(" a&b#c "));
    ASSERT_EQ(transport.count(), 1);
    EXPECT_EQ(method(transport), QStringLiteral("GetVirtualRoomInfoByLink"));
    EXPECT_EQ(queryOf(transport).queryItemValue(QStringLiteral("link"), QUrl::FullyDecoded),
              QStringLiteral(" a&b#c "));
    EXPECT_TRUE(screens.connectButton.loading);
    EXPECT_FALSE(screens.connectButton.enabled);
    EXPECT_EQ(screens.connectButton.label, en(JoinFlow::KEY_SEARCHING));
    EXPECT_FALSE(screens.linkEnabled);
    EXPECT_EQ(screens.focusClears, 1);
    EXPECT_TRUE(flow.isSearching());
}

TEST_F(JoinFlowTest, EmptyLinkShowsInvalidUrlWithoutARequest)
{
    typeAndConnect(QString());
    EXPECT_EQ(transport.count(), 0);
    EXPECT_EQ(AppContext::CurrentLayout(), LINKFORM);
    EXPECT_TRUE(screens.connectionErrorShown);
    EXPECT_EQ(screens.connectionErrorText, en(JoinFlow::KEY_INVALID_URL));
    EXPECT_FALSE(screens.connectButton.loading);
    EXPECT_TRUE(screens.connectButton.enabled);
    EXPECT_EQ(screens.connectButton.label, en(JoinFlow::KEY_BUTTON_CONNECT));
    EXPECT_TRUE(screens.linkEnabled);

    // The next Connect hides the error again.
    typeAndConnect(QStringLiteral("   "));
    EXPECT_FALSE(screens.connectionErrorShown);
    EXPECT_EQ(transport.count(), 1);
}

// --- link answers -------------------------------------------------------------

struct LinkAnswerCase {
    const char *name;
    AnswerFields changes;
    // The layout shown; the link form means an error there.
    QString layout;
    // Link form: the error's key. Name form: whether the code is asked.
    // Room-not-available screen: the warning's key, OK shown, OK label key.
    QString textKey = {};
    bool asksCode = false;
    bool okShown = false;
    QString okKey = {};
    // AppContext::Token afterwards (name form only).
    QString token = {};
};

class LinkAnswers : public JoinFlowTest, public ::testing::WithParamInterface<LinkAnswerCase> {};

TEST_P(LinkAnswers, AnswerFieldsDecideTheScreenItsTextsAndButtons)
{
    const LinkAnswerCase &c = GetParam();
    linkAnswered(withChanges(openRoom(), c.changes));

    EXPECT_EQ(AppContext::CurrentLayout(), c.layout);
    EXPECT_TRUE(layouts.pending.isEmpty());
    if (c.layout == LINKFORM) {
        EXPECT_EQ(screens.connectionErrorText, en(c.textKey));
        EXPECT_EQ(screens.detailsFills, 0);
        EXPECT_TRUE(texts.chains.isEmpty());
        EXPECT_TRUE(screens.logos.isEmpty());
        EXPECT_TRUE(screens.wallpapers.isEmpty());
        EXPECT_TRUE(screens.connectButton.enabled);
        return;
    }
    EXPECT_EQ(screens.details.value(QStringLiteral("title")), QStringLiteral("Physics"));
    EXPECT_EQ(screens.details.value(QStringLiteral("timeZone")), QStringLiteral("GMT-3"));
    EXPECT_EQ(texts.chains.size(), 1);
    // The link form keeps its searching look behind the built screen.
    EXPECT_TRUE(screens.connectButton.loading);
    if (c.layout == NAMEFORM) {
        EXPECT_EQ(screens.tokenField, c.asksCode);
        EXPECT_EQ(flow.asksAccessCode(), c.asksCode);
        EXPECT_EQ(screens.nameOkText, en(JoinFlow::KEY_BUTTON_JOIN));
        EXPECT_EQ(AppContext::EventId, QStringLiteral("ev-1"));
        EXPECT_EQ(AppContext::Token, c.token);
        return;
    }
    EXPECT_TRUE(screens.rnaWarningShown);
    EXPECT_EQ(screens.rnaWarningText, en(c.textKey));
    EXPECT_EQ(screens.rnaOkShown, c.okShown);
    EXPECT_EQ(screens.rnaOkText, en(c.okKey));
    EXPECT_EQ(flow.offersRetry(), c.okKey == JoinFlow::KEY_BUTTON_RETRY);
    EXPECT_FALSE(screens.rnaBlocked);
}

const QString T = QStringLiteral("true");

INSTANTIATE_TEST_SUITE_P(
    Table, LinkAnswers,
    ::testing::Values(
        LinkAnswerCase{"open_room", {}, NAMEFORM, {}, false, false, {}, QStringLiteral("tok-1")},
        LinkAnswerCase{"code_asked",
                       {{JoinAnswer::IsValidParticipantCode, QStringLiteral("false")},
                        {JoinAnswer::ParticipantCode, QStringLiteral("")}},
                       NAMEFORM,
                       {},
                       true},
        LinkAnswerCase{"code_flag_with_capital_is_valid",
                       {{JoinAnswer::IsValidParticipantCode, QStringLiteral("False")}},
                       NAMEFORM,
                       {},
                       false,
                       false,
                       {},
                       QStringLiteral("tok-1")},
        LinkAnswerCase{"code_flag_and_code_absent",
                       {{JoinAnswer::IsValidParticipantCode, std::nullopt},
                        {JoinAnswer::ParticipantCode, std::nullopt}},
                       NAMEFORM,
                       {},
                       false,
                       false,
                       {},
                       QStringLiteral("")},
        LinkAnswerCase{"subscription_expired",
                       {{JoinAnswer::SubscriptionExpired, T}},
                       RNA,
                       JoinFlow::KEY_SUBSCRIPTION_EXPIRED,
                       false,
                       false,
                       JoinFlow::KEY_BUTTON_JOIN},
        LinkAnswerCase{"finished",
                       {{JoinAnswer::MeetingFinished, T}},
                       RNA,
                       JoinFlow::KEY_MEETING_FINISHED,
                       false,
                       false,
                       JoinFlow::KEY_BUTTON_JOIN},
        LinkAnswerCase{"cancelled",
                       {{JoinAnswer::MeetingCanceled, T}},
                       RNA,
                       JoinFlow::KEY_MEETING_CANCELED,
                       false,
                       false,
                       JoinFlow::KEY_BUTTON_JOIN},
        LinkAnswerCase{"not_started",
                       {{JoinAnswer::MeetingNotStarted, T}},
                       RNA,
                       JoinFlow::KEY_MEETING_NOT_STARTED,
                       false,
                       true,
                       JoinFlow::KEY_BUTTON_RETRY},
        LinkAnswerCase{"finished_wins_over_not_started",
                       {{JoinAnswer::MeetingFinished, T}, {JoinAnswer::MeetingNotStarted, T}},
                       RNA,
                       JoinFlow::KEY_MEETING_FINISHED,
                       false,
                       false,
                       JoinFlow::KEY_BUTTON_JOIN},
        LinkAnswerCase{"expired_wins_over_all",
                       {{JoinAnswer::SubscriptionExpired, T},
                        {JoinAnswer::MeetingCanceled, T},
                        {JoinAnswer::MeetingNotStarted, T}},
                       RNA,
                       JoinFlow::KEY_SUBSCRIPTION_EXPIRED,
                       false,
                       false,
                       JoinFlow::KEY_BUTTON_JOIN},
        LinkAnswerCase{"flag_with_capital_does_not_count",
                       {{JoinAnswer::MeetingFinished, QStringLiteral("True")}},
                       NAMEFORM,
                       {},
                       false,
                       false,
                       {},
                       QStringLiteral("tok-1")},
        LinkAnswerCase{"valid_room_with_capital",
                       {{JoinAnswer::IsValidRoom, QStringLiteral("True")}},
                       LINKFORM,
                       JoinFlow::KEY_INVALID_URL},
        LinkAnswerCase{
            "valid_room_absent",
            {{JoinAnswer::IsValidRoom, std::nullopt}, {JoinAnswer::MeetingNotStarted, T}},
            LINKFORM,
            JoinFlow::KEY_INVALID_URL}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(JoinFlowTest, RoomLanguageSwitchesTheTextsBeforeTheScreenIsBuilt)
{
    linkAnswered(withChanges(openRoom(), {{JoinAnswer::Language, QStringLiteral("es-AR")},
                                          {JoinAnswer::MeetingNotStarted, T}}));
    EXPECT_EQ(texts.chain, (QStringList{QStringLiteral("es_AR"), QStringLiteral("en_US")}));
    EXPECT_EQ(screens.rnaWarningText, QStringLiteral("es:message.error.meetingNotStarted"));
    // es_AR lacks the Retry label: the chain's en_US gives it.
    EXPECT_EQ(screens.rnaOkText, en(JoinFlow::KEY_BUTTON_RETRY));
}

TEST_F(JoinFlowTest, EmptyRoomLanguageKeepsAWorkingChain)
{
    linkAnswered(withChanges(openRoom(), {{JoinAnswer::Language, std::nullopt}}));
    EXPECT_EQ(texts.chain, QStringList{QStringLiteral("en_US")});
    EXPECT_EQ(screens.nameOkText, en(JoinFlow::KEY_BUTTON_JOIN));
}

TEST_F(JoinFlowTest, MissingTextsFallBackToTheScreensDefaultMessage)
{
    texts.bundles[QStringLiteral("en_US")].remove(JoinFlow::KEY_MEETING_FINISHED);
    linkAnswered(withChanges(openRoom(), {{JoinAnswer::MeetingFinished, T}}));
    EXPECT_EQ(screens.rnaWarningText, en(JoinFlow::KEY_CONNECTION_FAILED));

    flow.showNameAndTokenError(QString());
    EXPECT_EQ(screens.nameErrorText, en(JoinFlow::KEY_INVALID_DISPLAY_NAME));
    flow.showInvalidLink(QString());
    EXPECT_EQ(screens.connectionErrorText, en(JoinFlow::KEY_CONNECTION_FAILED));
}

// --- failures of the link request ----------------------------------------------

TEST_F(JoinFlowTest, FailedTimedOutOrUnreadableLinkRequestShowsGenericProblem)
{
    typeAndConnect();
    transport.fail();
    EXPECT_EQ(AppContext::CurrentLayout(), LINKFORM);
    EXPECT_EQ(screens.connectionErrorText, en(JoinFlow::KEY_GENERIC_PROBLEM));
    EXPECT_TRUE(screens.linkText.isEmpty());
    EXPECT_EQ(screens.nameResets, 1);

    // Not well-formed: a failure of the request, not an unknown link.
    typeAndConnect();
    transport.reply("<VirtualRoomInfo><IsValidRoom>true</IsValidRoom>");
    EXPECT_EQ(screens.connectionErrorText, en(JoinFlow::KEY_GENERIC_PROBLEM));
    typeAndConnect();
    transport.reply(QByteArray());
    EXPECT_EQ(screens.connectionErrorText, en(JoinFlow::KEY_GENERIC_PROBLEM));

    typeAndConnect();
    EXPECT_FALSE(screens.connectionErrorShown);
    time.advance(JoinWebService::DEFAULT_TIMEOUT_MS - 1);
    EXPECT_TRUE(screens.connectButton.loading);
    time.advance(1);
    EXPECT_EQ(screens.connectionErrorText, en(JoinFlow::KEY_GENERIC_PROBLEM));
    EXPECT_FALSE(screens.connectButton.loading);
    EXPECT_TRUE(screens.linkEnabled);
}

// --- name form ------------------------------------------------------------------

TEST_F(JoinFlowTest, NameFormRefusesAnEmptyNameAndAnEmptyCodeWithoutARequest)
{
    linkAnswered(
        withChanges(openRoom(), {{JoinAnswer::IsValidParticipantCode, QStringLiteral("false")}}));
    const int requests = transport.count();
    flow.nameFormOk();
    EXPECT_EQ(screens.nameErrorText, en(JoinFlow::KEY_INVALID_DISPLAY_NAME));
    EXPECT_FALSE(screens.nameBlocked);

    screens.displayName = QStringLiteral("Ana");
    flow.nameFormOk();
    EXPECT_EQ(screens.nameErrorText, en(JoinFlow::KEY_EMPTY_SECURITY_TOKEN));
    EXPECT_EQ(transport.count(), requests);
    EXPECT_EQ(AppContext::CurrentLayout(), NAMEFORM);

    screens.accessCode = QStringLiteral("12&34");
    flow.nameFormOk();
    EXPECT_FALSE(screens.nameErrorShown);
    ASSERT_EQ(transport.count(), requests + 1);
    EXPECT_EQ(method(transport), QStringLiteral("GetVirtualRoomInfoByEventId"));
    EXPECT_EQ(queryOf(transport).queryItemValue(QStringLiteral("eventId"), QUrl::FullyDecoded),
              QStringLiteral("ev-1"));
    EXPECT_EQ(
        queryOf(transport).queryItemValue(QStringLiteral("participantCode"), QUrl::FullyDecoded),
        QStringLiteral("12&34"));
    EXPECT_TRUE(screens.nameBlocked);
    EXPECT_EQ(screens.nameOkText, en(JoinFlow::KEY_BUTTON_JOINING));

    // Blocked: a second OK sends nothing.
    flow.nameFormOk();
    EXPECT_EQ(transport.count(), requests + 1);
}

TEST_F(JoinFlowTest, NameOfBlanksPassesAndTheLinkAnswersTokenIsSent)
{
    submitName(QStringLiteral("  "));
    EXPECT_EQ(queryOf(transport).queryItemValue(QStringLiteral("participantCode")),
              QStringLiteral("tok-1"));
    EXPECT_EQ(AppContext::DisplayName, QStringLiteral("  "));
}

TEST_F(JoinFlowTest, EnterableAnswerHandsTheParametersToTheRoom)
{
    const QString typed = QStringLiteral("Jos\u00e9 50%41 +1 #2 %zz");
    submitName(typed);
    transport.reply(answerXml(enterable()));

    ASSERT_EQ(room.started.size(), 1);
    const ConnectionParameters &p = room.started.first();
    EXPECT_EQ(p.Host(), QStringLiteral("127.0.0.5"));
    EXPECT_EQ(p.AppName(), QStringLiteral("zym"));
    EXPECT_EQ(p.Language(), QStringLiteral("es-AR"));
    EXPECT_EQ(p.ExternalSystem(), QStringLiteral("ext-9"));
    EXPECT_EQ(p.Institution(), QStringLiteral("inst-3"));
    EXPECT_EQ(p.Event(), QStringLiteral("ev-1"));
    EXPECT_EQ(p.Token(), QStringLiteral("tok-final"));
    // Taken as typed: no escape in it is decoded.
    EXPECT_EQ(p.DisplayName(), typed);
    EXPECT_EQ(p.Port(), QStringLiteral("1935"));
    EXPECT_EQ(texts.chain, (QStringList{QStringLiteral("es_AR"), QStringLiteral("en_US")}));
    // The form stays blocked until the room reports back.
    EXPECT_TRUE(screens.nameBlocked);
}

struct ConfirmCase {
    const char *name;
    AnswerFields changes;
    QString errorKey;
};

class ConfirmAnswers : public JoinFlowTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmAnswers, RefusalKeepsTheNameFormWithItsError)
{
    const ConfirmCase &c = GetParam();
    submitName(QStringLiteral("Ana"));
    screens.accessCode = QStringLiteral("kept");
    transport.reply(answerXml(withChanges(enterable(), c.changes)));

    EXPECT_TRUE(room.started.isEmpty());
    EXPECT_EQ(AppContext::CurrentLayout(), NAMEFORM);
    // The refusing answer switched the locale (es-AR) before the texts were looked up.
    EXPECT_EQ(texts.chain, (QStringList{QStringLiteral("es_AR"), QStringLiteral("en_US")}));
    EXPECT_EQ(screens.nameErrorText, texts.text(c.errorKey).value());
    EXPECT_EQ(screens.nameOkText, QStringLiteral("es:button.join"));
    EXPECT_FALSE(screens.nameBlocked);
    EXPECT_EQ(screens.displayName, QStringLiteral("Ana"));
    EXPECT_EQ(screens.accessCode, QStringLiteral("kept"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConfirmAnswers,
    ::testing::Values(
        ConfirmCase{"code_refused_wins_over_every_flag",
                    {{JoinAnswer::IsValidParticipantCode, QStringLiteral("false")},
                     {JoinAnswer::SubscriptionExpired, T},
                     {JoinAnswer::MeetingFinished, T}},
                    JoinFlow::KEY_INVALID_SECURITY_TOKEN},
        ConfirmCase{
            "expired", {{JoinAnswer::SubscriptionExpired, T}}, JoinFlow::KEY_SUBSCRIPTION_EXPIRED},
        ConfirmCase{"finished",
                    {{JoinAnswer::MeetingFinished, T}, {JoinAnswer::MeetingNotStarted, T}},
                    JoinFlow::KEY_MEETING_FINISHED},
        ConfirmCase{
            "cancelled", {{JoinAnswer::MeetingCanceled, T}}, JoinFlow::KEY_MEETING_CANCELED},
        ConfirmCase{"not_started",
                    {{JoinAnswer::MeetingNotStarted, T}},
                    JoinFlow::KEY_MEETING_NOT_STARTED}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(JoinFlowTest, FailedRequestByEventIdKeepsTheNameFormAsTyped)
{
    submitName(QStringLiteral("Ana"));
    time.advance(JoinWebService::DEFAULT_TIMEOUT_MS);

    EXPECT_EQ(AppContext::CurrentLayout(), NAMEFORM);
    EXPECT_EQ(screens.nameErrorText, en(JoinFlow::KEY_GENERIC_PROBLEM));
    EXPECT_FALSE(screens.nameBlocked);
    EXPECT_EQ(screens.displayName, QStringLiteral("Ana"));
    EXPECT_EQ(screens.nameResets, 0);
    EXPECT_TRUE(room.started.isEmpty());

    // OK again asks again and can succeed.
    flow.nameFormOk();
    transport.reply(answerXml(enterable()));
    EXPECT_EQ(room.started.size(), 1);
}

// --- Retry and Back ---------------------------------------------------------------

TEST_F(JoinFlowTest, RetryAsksTheSameLinkAgainAndRebuildsTheScreen)
{
    linkAnswered(withChanges(openRoom(), {{JoinAnswer::MeetingNotStarted, T}}));
    flow.roomNotAvailableOk();
    EXPECT_TRUE(screens.rnaBlocked);
    EXPECT_EQ(screens.rnaOkText, en(JoinFlow::KEY_BUTTON_RETRYING));
    ASSERT_EQ(transport.count(), 2);
    EXPECT_EQ(transport.requests().at(1).url, transport.requests().at(0).url);
    // Blocked: no second Retry.
    flow.roomNotAvailableOk();
    EXPECT_EQ(transport.count(), 2);

    transport.reply(answerXml(withChanges(openRoom(), {{JoinAnswer::MeetingNotStarted, T}})));
    EXPECT_FALSE(screens.rnaBlocked);
    EXPECT_EQ(screens.rnaOkText, en(JoinFlow::KEY_BUTTON_RETRY));
    EXPECT_EQ(AppContext::CurrentLayout(), RNA);

    flow.roomNotAvailableOk();
    transport.reply(answerXml(openRoom()));
    EXPECT_EQ(AppContext::CurrentLayout(), NAMEFORM);
    EXPECT_FALSE(screens.tokenField);
}

TEST_F(JoinFlowTest, RetryAfterALaunchLinkAsksByEventIdAgain)
{
    // A launch link without a display name: the link field was never filled.
    flow.setRoomParams(QStringLiteral("ev-7"), QStringLiteral("launch-tok"));
    ASSERT_EQ(transport.count(), 1);
    EXPECT_EQ(method(transport), QStringLiteral("GetVirtualRoomInfoByEventId"));
    transport.reply(
        answerXml(withChanges(openRoom(), {{JoinAnswer::MeetingNotStarted, T},
                                           {JoinAnswer::EventKey, QStringLiteral("ev-7")}})));
    EXPECT_EQ(AppContext::CurrentLayout(), RNA);

    flow.roomNotAvailableOk();
    ASSERT_EQ(transport.count(), 2);
    EXPECT_EQ(method(transport), QStringLiteral("GetVirtualRoomInfoByEventId"));
    EXPECT_EQ(queryOf(transport).queryItemValue(QStringLiteral("eventId")), QStringLiteral("ev-7"));
    EXPECT_EQ(queryOf(transport).queryItemValue(QStringLiteral("participantCode")),
              QStringLiteral("launch-tok"));

    transport.reply(answerXml(
        withChanges(openRoom(), {{JoinAnswer::EventKey, QStringLiteral("ev-7")},
                                 {JoinAnswer::ParticipantCode, QStringLiteral("launch-tok")}})));
    EXPECT_EQ(AppContext::CurrentLayout(), NAMEFORM);
    screens.displayName = QStringLiteral("Ana");
    flow.nameFormOk();
    EXPECT_EQ(queryOf(transport).queryItemValue(QStringLiteral("participantCode")),
              QStringLiteral("launch-tok"));
}

TEST_F(JoinFlowTest, BackFromEitherScreenResetsTheNameFormAndShowsAnEmptyLinkForm)
{
    linkAnswered(openRoom());
    screens.displayName = QStringLiteral("typed");
    flow.nameFormCancel();
    EXPECT_EQ(AppContext::CurrentLayout(), LINKFORM);
    EXPECT_TRUE(screens.displayName.isEmpty());
    EXPECT_TRUE(screens.linkText.isEmpty());
    EXPECT_TRUE(screens.linkEnabled);
    EXPECT_FALSE(screens.connectButton.loading);
    EXPECT_EQ(screens.connectButton.label, en(JoinFlow::KEY_BUTTON_CONNECT));

    linkAnswered(withChanges(openRoom(), {{JoinAnswer::MeetingCanceled, T}}));
    EXPECT_EQ(AppContext::CurrentLayout(), RNA);
    flow.roomNotAvailableOk(); // no OK offered: nothing
    EXPECT_EQ(transport.count(), 2);
    flow.roomNotAvailableCancel();
    EXPECT_EQ(AppContext::CurrentLayout(), LINKFORM);
    EXPECT_EQ(screens.nameResets, 2);
}

TEST_F(JoinFlowTest, SettingALayoutHidesBothErrorBoxes)
{
    submitName(QString());
    EXPECT_TRUE(screens.nameErrorShown);
    layouts.setLayout(NAMEFORM);
    EXPECT_FALSE(screens.nameErrorShown);
    EXPECT_TRUE(screens.nameErrorText.isEmpty());
}

// --- stale answers -----------------------------------------------------------------

TEST_F(JoinFlowTest, LateAnswerOfAReplacedRequestBuildsNothing)
{
    typeAndConnect();
    // A launch link without a name arrives before the link answer.
    flow.setRoomParams(QStringLiteral("ev-7"), QStringLiteral("launch-tok"));
    transport.reply(answerXml(withChanges(openRoom(), {{JoinAnswer::MeetingCanceled, T}})), 0);
    EXPECT_TRUE(layouts.shown.isEmpty());
    EXPECT_EQ(screens.detailsFills, 0);

    transport.reply(
        answerXml(withChanges(openRoom(), {{JoinAnswer::EventKey, QStringLiteral("ev-7")}})), 1);
    EXPECT_EQ(AppContext::CurrentLayout(), NAMEFORM);
    EXPECT_EQ(AppContext::EventId, QStringLiteral("ev-7"));
}

// --- logo wait and branding --------------------------------------------------------

TEST_F(JoinFlowTest, NewLogoHoldsTheScreenUntilItLoads)
{
    linkAnswered(withChanges(openRoom(), {{JoinAnswer::InstitutionLogoURL, kLogo}}));
    EXPECT_EQ(AppContext::CurrentLayout(), QString());
    EXPECT_EQ(layouts.pending, NAMEFORM);
    EXPECT_EQ(screens.logos, QStringList{kLogo});
    EXPECT_EQ(AppContext::LogoURL, kLogo);

    time.advance(300);
    flow.customLogoLoaded();
    EXPECT_EQ(layouts.shown, QStringList{NAMEFORM + QStringLiteral("@300")});
    EXPECT_TRUE(screens.customLogo);
    EXPECT_EQ(screens.logoSwitches, 1);

    // The wait's timer was cancelled: nothing more at 2000 ms.
    time.advance(5000);
    EXPECT_EQ(layouts.shown.size(), 1);
}

TEST_F(JoinFlowTest, LogoThatNeverLoadsShowsTheScreenAfterTheWait)
{
    linkAnswered(withChanges(
        openRoom(), {{JoinAnswer::InstitutionLogoURL, kLogo}, {JoinAnswer::MeetingNotStarted, T}}));
    time.advance(AppContext::LogoLoadingTimeout - 1);
    EXPECT_TRUE(layouts.shown.isEmpty());
    time.advance(1);
    EXPECT_EQ(layouts.shown, QStringList{RNA + QStringLiteral("@2000")});
    // A late load finds nothing pending.
    flow.customLogoLoaded();
    EXPECT_EQ(layouts.shown.size(), 1);
    EXPECT_TRUE(screens.customLogo);
}

TEST_F(JoinFlowTest, SameLogoShowsAtOnceAndEmptyLogoBringsBackTheProductLogo)
{
    linkAnswered(withChanges(openRoom(), {{JoinAnswer::InstitutionLogoURL, kLogo}}));
    flow.customLogoLoaded();
    flow.nameFormCancel();

    linkAnswered(withChanges(openRoom(), {{JoinAnswer::InstitutionLogoURL, kLogo}}));
    EXPECT_EQ(AppContext::CurrentLayout(), NAMEFORM);
    EXPECT_EQ(screens.logos.size(), 1);
    time.advance(5000);
    EXPECT_EQ(layouts.pending, QString());

    flow.nameFormCancel();
    linkAnswered(openRoom());
    EXPECT_EQ(AppContext::CurrentLayout(), NAMEFORM);
    EXPECT_FALSE(screens.customLogo);
    EXPECT_EQ(screens.logos.last(), QString());
    EXPECT_EQ(screens.logoSwitches, 2);
}

TEST_F(JoinFlowTest, ImageAddressesThatAreNotWebAddressesAreNotLoaded)
{
    linkAnswered(withChanges(
        openRoom(), {{JoinAnswer::InstitutionLogoURL, QStringLiteral("file:///etc/passwd")},
                     {JoinAnswer::WallpaperURL, QStringLiteral("javascript:alert(1)")}}));
    // Shown at once, as without a logo.
    EXPECT_EQ(AppContext::CurrentLayout(), NAMEFORM);
    EXPECT_EQ(screens.logos, QStringList{QString()});
    EXPECT_EQ(screens.wallpapers, QStringList{QString()});

    flow.nameFormCancel();
    const QString wallpaper = QStringLiteral("https://cdn.example/w.jpg");
    linkAnswered(withChanges(openRoom(), {{JoinAnswer::WallpaperURL, wallpaper}}));
    EXPECT_EQ(screens.wallpapers.last(), wallpaper);
}

} // namespace
