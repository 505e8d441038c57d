#include "platform/rtmp/rtmpurl.h"

#include <gtest/gtest.h>

using vz::rtmp::RtmpUrl;

namespace {
struct UrlCase {
    const char *url;
    bool ok;
    RtmpUrl::Scheme scheme;
    const char *host;
    quint16 port;
    const char *app;
    const char *tcUrl;
};
} // namespace

class RtmpUrlTable : public ::testing::TestWithParam<UrlCase> {};

TEST_P(RtmpUrlTable, Parses)
{
    const UrlCase &c = GetParam();
    QString error;
    const std::optional<RtmpUrl> u = RtmpUrl::parse(QString::fromUtf8(c.url), &error);
    ASSERT_EQ(u.has_value(), c.ok) << c.url;
    if (!c.ok) {
        EXPECT_FALSE(error.isEmpty());
        return;
    }
    EXPECT_EQ(u->scheme, c.scheme);
    EXPECT_EQ(u->host, QString::fromUtf8(c.host));
    EXPECT_EQ(u->port, c.port);
    EXPECT_EQ(u->app, QString::fromUtf8(c.app));
    EXPECT_EQ(u->tcUrl, QString::fromUtf8(c.tcUrl));
}

using S = RtmpUrl::Scheme;
INSTANTIATE_TEST_SUITE_P(
    Rows, RtmpUrlTable,
    ::testing::Values(UrlCase{"RTMP://media.example.org:1935/app/ext/inst/event", true, S::Rtmp,
                              "media.example.org", 1935, "app/ext/inst/event",
                              "rtmp://media.example.org:1935/app/ext/inst/event"},
                      UrlCase{"RTMPT://media.example.org:80/app/ext/inst/event", true, S::Rtmpt,
                              "media.example.org", 80, "app/ext/inst/event",
                              "rtmpt://media.example.org:80/app/ext/inst/event"},
                      UrlCase{"rtmp://h/app", true, S::Rtmp, "h", 1935, "app", "rtmp://h/app"},
                      UrlCase{"rtmpt://h/app", true, S::Rtmpt, "h", 80, "app", "rtmpt://h/app"},
                      UrlCase{"RtMpT://10.0.0.1:8080/a", true, S::Rtmpt, "10.0.0.1", 8080, "a",
                              "rtmpt://10.0.0.1:8080/a"},
                      UrlCase{"rtmp://[::1]:1936/a/b", true, S::Rtmp, "::1", 1936, "a/b",
                              "rtmp://[::1]:1936/a/b"},
                      UrlCase{"rtmp://h:1935", true, S::Rtmp, "h", 1935, "", "rtmp://h:1935/"},
                      UrlCase{"rtmp://h/app/with%20escape?x=1", true, S::Rtmp, "h", 1935,
                              "app/with%20escape?x=1", "rtmp://h/app/with%20escape?x=1"},
                      UrlCase{"http://h/app", false, S::Rtmp, "", 0, "", ""},
                      UrlCase{"rtmps://h/app", false, S::Rtmp, "", 0, "", ""},
                      UrlCase{"h/app", false, S::Rtmp, "", 0, "", ""},
                      UrlCase{"rtmp:///app", false, S::Rtmp, "", 0, "", ""},
                      UrlCase{"rtmp://:1935/app", false, S::Rtmp, "", 0, "", ""},
                      UrlCase{"rtmp://h:/app", false, S::Rtmp, "", 0, "", ""},
                      UrlCase{"rtmp://h:0/app", false, S::Rtmp, "", 0, "", ""},
                      UrlCase{"rtmp://h:65536/app", false, S::Rtmp, "", 0, "", ""},
                      UrlCase{"rtmp://h:+80/app", false, S::Rtmp, "", 0, "", ""},
                      UrlCase{"rtmp://h:12a/app", false, S::Rtmp, "", 0, "", ""},
                      UrlCase{"rtmp://user:pw@h/app", false, S::Rtmp, "", 0, "", ""},
                      UrlCase{"rtmp://h h/app", false, S::Rtmp, "", 0, "", ""},
                      UrlCase{"rtmp://[::1/app", false, S::Rtmp, "", 0, "", ""},
                      UrlCase{"", false, S::Rtmp, "", 0, "", ""}));
