// roomsim's media files over HTTP: the whole file, byte ranges, a range beyond the end, a
// missing or unsafe name, and the journal line of each request.
#include "support/roomsimfixture.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using vz::test::RoomsimFixture;

// What the test keeps of one HTTP response. The content range stays empty when the server sends no
// such header.
struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray contentRange;
};

// A blocking GET. When no response arrives in time the status is 0, which none of the expectations
// below accepts.
Answer get(QNetworkAccessManager &net, const QString &url, const QByteArray &range = {})
{
    QNetworkRequest request{QUrl(url)};
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    // The reply is owned here. The returned values are copied out of it before it is deleted at
    // the end of the function.
    std::unique_ptr<QNetworkReply> reply(net.get(request));
    RoomsimFixture::waitFor([&] { return reply->isFinished(); }, 10000);
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
            reply->rawHeader("Content-Range")};
}

TEST(RoomsimMedia, ServesFilesWithRangesAndJournalsEachRequest)
{
    QTemporaryDir dir;
    QByteArray bytes;
    // The pattern repeats every 251 bytes, out of step with the round offsets used below, so a
    // slice from a wrong place differs. Offset 100 holds 100, while offset 900 holds 900 - 753 =
    // 147.
    for (int i = 0; i < 1000; ++i)
        bytes.append(char(i % 251));
    {
        // The inner block closes the file, and so writes it out in full, before roomsim starts to
        // serve it.
        QFile f(dir.filePath(QStringLiteral("clip.flv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    RoomsimFixture roomsim(QStringLiteral("127.0.19.2"));
    roomsim.setPorts(0, 0, 0);
    roomsim.setDurationSeconds(60);
    roomsim.addArguments({QStringLiteral("--media-dir"), dir.path()});
    ASSERT_TRUE(roomsim.start()) << roomsim.why().toStdString();
    const QString base =
        QStringLiteral("http://127.0.19.2:") + QString::number(roomsim.httpPort()) + "/media/";

    QNetworkAccessManager net;
    const Answer whole = get(net, base + "clip.flv?token=t%2F1");
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body, bytes);

    // Each case gives the range sent and the slice of the file expected back. "bytes=-10" means
    // the last ten, so it starts at 1000 - 10 = 990. "bytes=950-5000" is cut at the last byte,
    // 999, and gives 50 bytes. A start at 1000 or a reversed range gives 416.
    const struct {
        const char *range;
        int status;
        qsizetype from, size;
        const char *contentRange;
    } cases[] = {{"bytes=100-199", 206, 100, 100, "bytes 100-199/1000"},
                 {"bytes=900-", 206, 900, 100, "bytes 900-999/1000"},
                 {"bytes=-10", 206, 990, 10, "bytes 990-999/1000"},
                 {"bytes=950-5000", 206, 950, 50, "bytes 950-999/1000"},
                 {"bytes=1000-", 416, 0, 0, "bytes */1000"},
                 {"bytes=5-2", 416, 0, 0, "bytes */1000"}};
    for (const auto &c : cases) {
        const Answer a = get(net, base + "clip.flv", c.range);
        EXPECT_EQ(a.status, c.status) << c.range;
        // For the 416 cases the slice has size 0, so the body must be empty.
        EXPECT_EQ(a.body, bytes.mid(c.from, c.size)) << c.range;
        EXPECT_EQ(a.contentRange, QByteArray(c.contentRange)) << c.range;
    }
    // A missing file, a path that climbs out of the directory, a hidden name and an empty one get
    // the same answer.
    for (const char *name : {"missing.flv", "..%2Fetc%2Fpasswd", ".hidden", ""})
        EXPECT_EQ(get(net, base + QLatin1String(name)).status, 404) << name;

    const auto http = roomsim.journal(QStringLiteral("http"));
    ASSERT_GE(http.size(), 1);
    // The target is journalled as it was sent, with its query and with %2F still encoded.
    EXPECT_EQ(http.first().value(QStringLiteral("target")).toString(),
              QStringLiteral("/media/clip.flv?token=t%2F1"));
    EXPECT_EQ(http.first().value(QStringLiteral("status")).toInt(), 200);
    EXPECT_EQ(http.at(1).value(QStringLiteral("range")).toString(),
              QStringLiteral("bytes=100-199"));
    // One whole file, six ranges and four refused names make 11 entries, so refused requests are
    // journalled too.
    EXPECT_EQ(http.size(), 1 + qsizetype(std::size(cases)) + 4);
}

} // namespace
