#include "qstringprinter.h"
#include "shell/join/joinrequest.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using vz::JoinRequest;

namespace {

const QString kBase = QStringLiteral("https://join.example/OstrelService.svc/");

struct EncodingCase {
    const char *name;
    QString value;
    QByteArray encoded;
};

class LinkEncoding : public ::testing::TestWithParam<EncodingCase> {};

} // namespace

// Each value reaches the service as one query value, unchanged: a typed "&",
// "#" or "+" can neither add a parameter, cut the query nor turn into a blank.
TEST_P(LinkEncoding, ValueIsPercentEncodedAndDecodesBackToWhatWasTyped)
{
    const EncodingCase &c = GetParam();
    const QUrl url = JoinRequest::byLink(c.value).url(kBase);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.toEncoded(),
              "https://join.example/OstrelService.svc/GetVirtualRoomInfoByLink?link=" + c.encoded);
    EXPECT_FALSE(url.hasFragment());

    const QUrlQuery query(url);
    ASSERT_EQ(query.queryItems().size(), 1);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("link"), QUrl::FullyDecoded), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Values, LinkEncoding,
    ::testing::Values(EncodingCase{"plain", QStringLiteral("room42"), "room42"},
                      EncodingCase{"ampersand", QStringLiteral("a&eventId=x"), "a%26eventId%3Dx"},
                      EncodingCase{"hash", QStringLiteral("a#b"), "a%23b"},
                      EncodingCase{"plus", QStringLiteral("a+b"), "a%2Bb"},
                      EncodingCase{"blank", QStringLiteral("a b"), "a%20b"},
                      EncodingCase{"only_blanks", QStringLiteral("   "), "%20%20%20"},
                      EncodingCase{"accent", QStringLiteral("caf\u00e9"), "caf%C3%A9"},
                      EncodingCase{"percent", QStringLiteral("100%"), "100%25"},
                      EncodingCase{"escape_typed", QStringLiteral("%41"), "%2541"},
                      EncodingCase{"full_link", QStringLiteral("https://rooms.example/r?id=7&x=1"),
                                   "https%3A%2F%2Frooms.example%2Fr%3Fid%3D7%26x%3D1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(JoinRequest, EventIdAndCodeAreEncodedSoTheQueryKeepsExactlyTwoValues)
{
    const QUrl url = JoinRequest::byEventId(QStringLiteral("ev 1&participantCode=stolen"),
                                            QStringLiteral("p+#%"))
                         .url(kBase);
    EXPECT_EQ(url.toEncoded(), "https://join.example/OstrelService.svc/"
                               "GetVirtualRoomInfoByEventId?eventId=ev%201%26participantCode%3D"
                               "stolen&participantCode=p%2B%23%25");
    const QUrlQuery query(url);
    ASSERT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("eventId"), QUrl::FullyDecoded),
              QStringLiteral("ev 1&participantCode=stolen"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("participantCode"), QUrl::FullyDecoded),
              QStringLiteral("p+#%"));
}

TEST(JoinRequest, BaseAndMethodAreJoinedWithExactlyOneSlash)
{
    const QByteArray expected =
        "http://127.0.0.1:8080/OstrelService.svc/GetVirtualRoomInfoByLink?link=x";
    for (const char *base :
         {"http://127.0.0.1:8080/OstrelService.svc/", "http://127.0.0.1:8080/OstrelService.svc",
          "http://127.0.0.1:8080/OstrelService.svc//"}) {
        EXPECT_EQ(
            JoinRequest::byLink(QStringLiteral("x")).url(QString::fromLatin1(base)).toEncoded(),
            expected)
            << base;
    }
}

TEST(JoinRequest, UnusableBaseOrEmptyRequestGivesNoAddress)
{
    EXPECT_FALSE(JoinRequest::byLink(QStringLiteral("x")).url(QString()).isValid());
    EXPECT_FALSE(
        JoinRequest::byLink(QStringLiteral("x")).url(QStringLiteral("not a url")).isValid());
    EXPECT_FALSE(JoinRequest().url(kBase).isValid());
}
