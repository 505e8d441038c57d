#include "fakejointransport.h"
#include "joinanswerxml.h"
#include "platform/time/virtualtime.h"
#include "qstringprinter.h"
#include "shell/join/joinwebservice.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vz;
using vz::test::FakeJoinTransport;

namespace {

class JoinWebServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service.setBaseAddress(QStringLiteral("http://join.test/OstrelService.svc/"));
    }

    // Sends a request and keeps its result.
    void send(const JoinRequest &request, std::optional<JoinWebService::Result> *into)
    {
        service.send(request, [into](const JoinWebService::Result &r) { *into = r; });
    }

    VirtualTime time;
    FakeJoinTransport transport;
    JoinWebService service{transport};
};

} // namespace

TEST_F(JoinWebServiceTest, AnswerIsReadAndHandedBackWithItsRequest)
{
    std::optional<JoinWebService::Result> result;
    send(JoinRequest::byLink(QStringLiteral("r")), &result);
    ASSERT_EQ(transport.count(), 1);
    EXPECT_EQ(transport.lastUrl(),
              "http://join.test/OstrelService.svc/GetVirtualRoomInfoByLink?link=r");
    EXPECT_FALSE(result);
    EXPECT_TRUE(service.isBusy());

    transport.reply(test::answerXml({{JoinAnswer::IsValidRoom, QStringLiteral("true")}}));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok);
    EXPECT_TRUE(result->answer.isTrue(JoinAnswer::IsValidRoom));
    EXPECT_EQ(result->request, JoinRequest::byLink(QStringLiteral("r")));
    EXPECT_FALSE(service.isBusy());
}

TEST_F(JoinWebServiceTest, TransportErrorAndUnreadableAnswersAreFailures)
{
    for (const QByteArray &body : {QByteArray(), QByteArray("<R><IsValidRoom>true</R>")}) {
        std::optional<JoinWebService::Result> result;
        send(JoinRequest::byLink(QStringLiteral("r")), &result);
        transport.reply(body);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->ok) << body.constData();
    }
    std::optional<JoinWebService::Result> result;
    send(JoinRequest::byLink(QStringLiteral("r")), &result);
    transport.fail();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
}

TEST_F(JoinWebServiceTest, RequestWithoutAnswerFailsAtItsTimeLimitAndIsAborted)
{
    std::optional<JoinWebService::Result> result;
    send(JoinRequest::byEventId(QStringLiteral("e"), QStringLiteral("c")), &result);
    time.advance(JoinWebService::DEFAULT_TIMEOUT_MS - 1);
    EXPECT_FALSE(result);
    time.advance(1);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->request.kind(), JoinRequest::Kind::ByEventId);
    EXPECT_TRUE(transport.last().aborted);

    // The answer that comes after the limit changes nothing.
    result.reset();
    transport.reply(test::answerXml({{JoinAnswer::IsValidRoom, QStringLiteral("true")}}));
    EXPECT_FALSE(result);
}

TEST_F(JoinWebServiceTest, AnsweredRequestStopsItsTimer)
{
    int results = 0;
    service.send(JoinRequest::byLink(QStringLiteral("r")),
                 [&](const JoinWebService::Result &) { ++results; });
    transport.reply(test::answerXml({}));
    time.advance(JoinWebService::DEFAULT_TIMEOUT_MS * 2);
    EXPECT_EQ(results, 1);
}

TEST_F(JoinWebServiceTest, LateAnswerOfAReplacedRequestIsDropped)
{
    std::optional<JoinWebService::Result> first;
    std::optional<JoinWebService::Result> second;
    send(JoinRequest::byLink(QStringLiteral("first")), &first);
    time.advance(10000);
    send(JoinRequest::byLink(QStringLiteral("second")), &second);
    EXPECT_TRUE(transport.requests().at(0).aborted);

    transport.reply(test::answerXml({{JoinAnswer::Title, QStringLiteral("one")}}), 0);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);

    // The replacement has its own full time limit.
    time.advance(JoinWebService::DEFAULT_TIMEOUT_MS - 1);
    EXPECT_FALSE(second);
    transport.reply(test::answerXml({{JoinAnswer::Title, QStringLiteral("two")}}), 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->answer.text(JoinAnswer::Title), QStringLiteral("two"));
    EXPECT_FALSE(first);
}

TEST_F(JoinWebServiceTest, UnusableBaseAddressFailsLaterNotInsideSend)
{
    service.setBaseAddress(QStringLiteral("::no address::"));
    std::optional<JoinWebService::Result> result;
    send(JoinRequest::byLink(QStringLiteral("r")), &result);
    EXPECT_FALSE(result);
    EXPECT_EQ(transport.count(), 0);
    time.advance(0);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
}

TEST_F(JoinWebServiceTest, CancelledRequestNeverAnswers)
{
    std::optional<JoinWebService::Result> result;
    send(JoinRequest::byLink(QStringLiteral("r")), &result);
    service.cancel();
    transport.reply(test::answerXml({}));
    time.advance(JoinWebService::DEFAULT_TIMEOUT_MS);
    EXPECT_FALSE(result);
    EXPECT_TRUE(transport.last().aborted);
}
