#include "platform/rtmp/httprequestparser.h"
#include "platform/rtmp/rtmptreply.h"

#include <gtest/gtest.h>

using namespace vz::rtmp;

TEST(HttpRequestParser, PipelinedRequestsInPieces)
{
    const QByteArray wire =
        QByteArrayLiteral("POST /open/1 HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-fcs\r\n"
                          "Content-Length: 1\r\n\r\n\0"
                          "POST /send/abc/1 HTTP/1.1\r\ncontent-length: 5\r\n\r\nhello"
                          "POST /idle/abc/2 HTTP/1.0\r\nContent-Length: 0\r\n\r\n");
    const QByteArray fixed = QByteArray(wire.constData(), wire.size()); // keeps the NUL
    for (int step : {1, 3, 1000}) {
        SCOPED_TRACE(step);
        HttpRequestParser p;
        std::vector<HttpRequestParser::Request> got;
        for (qsizetype at = 0; at < fixed.size(); at += step) {
            p.append(
                QByteArrayView(fixed).sliced(at, std::min<qsizetype>(step, fixed.size() - at)));
            while (auto r = p.next())
                got.push_back(*r);
        }
        ASSERT_FALSE(p.hasError()) << p.errorText().toStdString();
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0].target, "/open/1");
        EXPECT_EQ(got[0].contentType, "application/x-fcs");
        EXPECT_EQ(got[0].body.size(), 1);
        EXPECT_EQ(got[1].body, "hello");
        EXPECT_TRUE(got[1].keepAlive);
        EXPECT_FALSE(got[2].keepAlive); // HTTP/1.0
    }
}

TEST(HttpRequestParser, ExpectContinueIsSignalledOnce)
{
    HttpRequestParser p;
    p.append("POST /send/a/1 HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\n");
    EXPECT_FALSE(p.next().has_value());
    EXPECT_TRUE(p.takeContinue());
    EXPECT_FALSE(p.takeContinue());
    p.append("abc");
    auto r = p.next();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "abc");
}

struct BadRequest {
    const char *name;
    QByteArray bytes;
    int status;
};

class HttpRequestParserBad : public ::testing::TestWithParam<BadRequest> {};

TEST_P(HttpRequestParserBad, RefusedWithStatus)
{
    HttpRequestParser p(1000);
    p.append(GetParam().bytes);
    while (p.next()) {
    }
    EXPECT_EQ(p.errorStatus(), GetParam().status) << p.errorText().toStdString();
    EXPECT_EQ(p.bufferedBytes(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HttpRequestParserBad,
    ::testing::Values(
        BadRequest{"noVersion", "POST /open/1\r\n\r\n", 400},
        BadRequest{"extraSpace", "POST /open/1 x HTTP/1.1\r\n\r\n", 400},
        BadRequest{"http2", "POST /open/1 HTTP/2.0\r\n\r\n", 505},
        BadRequest{"garbageVersion", "POST /open/1 FTP/1.1\r\n\r\n", 400},
        BadRequest{"controlInTarget", "POST /open/\x01 HTTP/1.1\r\n\r\n", 400},
        BadRequest{"foldedHeader", "POST / HTTP/1.1\r\nA: b\r\n c\r\n\r\n", 400},
        BadRequest{"negativeLength", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        BadRequest{"conflictingLength",
                   "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
        BadRequest{"hugeLength", "POST / HTTP/1.1\r\nContent-Length: 99999999999999\r\n\r\n", 400},
        BadRequest{"bodyOverLimit", "POST / HTTP/1.1\r\nContent-Length: 1001\r\n\r\n", 413},
        BadRequest{"chunked", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 501},
        BadRequest{"oddExpect", "POST / HTTP/1.1\r\nExpect: magic\r\n\r\n", 417},
        BadRequest{"endlessHeader", "POST / HTTP/1.1\r\nX: " + QByteArray(9000, 'a'), 431},
        BadRequest{"tooManyFields",
                   "POST / HTTP/1.1\r\n" + QByteArray("A: b\r\n").repeated(70) + "\r\n", 431}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RtmptReply, SessionIdAndDataBodies)
{
    EXPECT_EQ(RtmptReply::parseSessionId("12345\n").value_or(QString()), QStringLiteral("12345"));
    EXPECT_EQ(RtmptReply::parseSessionId("aB-_9\r\n").value_or(QString()), QStringLiteral("aB-_9"));
    EXPECT_FALSE(RtmptReply::parseSessionId("\n"));
    EXPECT_FALSE(RtmptReply::parseSessionId("../x\n"));
    EXPECT_FALSE(RtmptReply::parseSessionId("a/b"));
    EXPECT_FALSE(RtmptReply::parseSessionId("a b"));
    EXPECT_FALSE(RtmptReply::parseSessionId(QByteArray(65, 'a')));
    EXPECT_TRUE(RtmptReply::parseSessionId(QByteArray(64, 'a')));

    auto d = RtmptReply::parse(QByteArray("\x21xyz"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->pollInterval, 0x21);
    EXPECT_EQ(d->bytes, "xyz");
    EXPECT_FALSE(RtmptReply::parse(QByteArray()));
}
