/*
 * Pins down how a launch link becomes connection parameters and how a room's language becomes a
 * locale. The link tests take the stages apart: cutting off the scheme, decoding the query into
 * pairs, filling the parameters with defaults, and judging whether they are usable. Parsing and
 * usability are separate answers, so a link can parse well and still be refused. The larger cases
 * are tables whose rows are traced, so a failure names its input.
 */
#include "gateway/gateways/connectionparameters.h"
#include "room/controllers/launchlink.h"
#include "room/controllers/roomlocale.h"
#include "shell/join/localechain.h"
#include "shell/join/qstringprinter.h"

#include <gtest/gtest.h>

using namespace vz;

namespace {

const QString kScheme = QStringLiteral("vantrelzym://");

// The query is added as it stands, so rows spell out their own percent escapes.
QString full(const QString &query)
{
    return kScheme + QLatin1Char('?') + query;
}

// The language differs from the default en_US, so the test can tell a value read from the link
// from one filled in.
const char *kAllKeys = "serverHost=media.example.org&appName=zym&lang=pt-BR&externalSystemKey=ext"
                       "&instKey=inst&eventKey=ev42&displayName=Zor%20Deru&token=tk";

} // namespace

TEST(LaunchLink, AllEightKeysFillTheParametersAndTheDefaults)
{
    const auto p = LaunchLink::parse(full(QString::fromLatin1(kAllKeys)), kScheme);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Host(), QStringLiteral("media.example.org"));
    EXPECT_EQ(p->AppName(), QStringLiteral("zym"));
    EXPECT_EQ(p->Language(), QStringLiteral("pt-BR"));
    EXPECT_EQ(p->ExternalSystem(), QStringLiteral("ext"));
    EXPECT_EQ(p->Institution(), QStringLiteral("inst"));
    EXPECT_EQ(p->Event(), QStringLiteral("ev42"));
    EXPECT_EQ(p->DisplayName(), QStringLiteral("Zor Deru"));
    EXPECT_EQ(p->Token(), QStringLiteral("tk"));
    // From here on the values have no key in the link: they are the defaults that parsing fills
    // in.
    EXPECT_EQ(p->RTMPPort(), QStringLiteral("1935"));
    EXPECT_EQ(p->RTMPTPort(), QStringLiteral("80"));
    EXPECT_EQ(p->UserIdentityKey(), QStringLiteral(""));
    EXPECT_EQ(p->IsDesktopSharingSubscriber(), QStringLiteral("false"));
    EXPECT_TRUE(LaunchLink::isUsable(*p));
}

TEST(LaunchLink, QueryStartsAfterTheSchemeAndTheQuestionMarkWhateverTheyAre)
{
    // The cut is by length only.
    EXPECT_EQ(LaunchLink::queryOf(QStringLiteral("XXXXXXXXXXXXXYa=1"), kScheme),
              QStringLiteral("a=1"));
    // Only the first doubled "&" is made single. The second stays, and decodeQuery refuses a query
    // that contains one, as its table shows.
    EXPECT_EQ(LaunchLink::queryOf(full(QStringLiteral("a=1&&b=2&&c=3")), kScheme),
              QStringLiteral("a=1&b=2&&c=3"));
}

TEST(LaunchLink, FormDecoding)
{
    struct Row {
        const char *query;
        bool decodes;
        const char *firstName;
        const char *firstValue;
    };
    // A "+" is a space, only the first "=" splits a pair, and a malformed escape such as "%zz"
    // stays literal. One piece without "=" fails the whole query, and that includes the empty
    // piece left by a leading, trailing or doubled "&".
    const Row rows[] = {
        {"a=1&b=2", true, "a", "1"},
        {"a=x+y", true, "a", "x y"},
        {"a=%C3%A9t%C3%A9", true, "a", "\xC3\xA9t\xC3\xA9"},
        {"a=", true, "a", ""},
        {"a=b=c", true, "a", "b=c"},
        {"a=50%zz", true, "a", "50%zz"},
        {"a", false, "", ""},
        {"a=1&", false, "", ""},
        {"a=1&&b=2", false, "", ""},
        {"&a=1", false, "", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.query);
        const auto pairs = LaunchLink::decodeQuery(QString::fromUtf8(row.query));
        // This has to be an ASSERT: the lines below dereference the result, which holds nothing
        // when decoding fails.
        ASSERT_EQ(pairs.has_value(), row.decodes);
        if (!row.decodes)
            continue;
        ASSERT_FALSE(pairs->empty());
        EXPECT_EQ(pairs->front().first, QString::fromUtf8(row.firstName));
        EXPECT_EQ(pairs->front().second, QString::fromUtf8(row.firstValue));
        // A null QString compares equal to an empty one, so the "a=" row needs this check to prove
        // that its value was given.
        EXPECT_FALSE(pairs->front().second.isNull());
    }
}

TEST(LaunchLink, AValueIsDecodedOnceOnly)
{
    // "%2541" is an escaped "%41": the name is "%41", not "A"; a literal "%" survives too.
    const auto p = LaunchLink::parse(
        full(QStringLiteral("serverHost=h&appName=a&externalSystemKey=e&instKey=i&eventKey=v"
                            "&token=t&displayName=Zez%2541+100%25")),
        kScheme);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->DisplayName(), QStringLiteral("Zez%41 100%"));
}

TEST(LaunchLink, AbsentKeysGiveNoValueAndEmptyOnesAreGivenEmpty)
{
    // Two keys are enough to parse; missing ones are a matter for isUsable, not for parse.
    const auto p = LaunchLink::parse(full(QStringLiteral("serverHost=h&displayName=")), kScheme);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->AppName().isNull());
    EXPECT_EQ(p->Language(), QStringLiteral("en_US"));
    EXPECT_EQ(p->DisplayName(), QStringLiteral(""));
    // The first of two values counts; unknown keys are ignored.
    const auto q =
        LaunchLink::parse(full(QStringLiteral("eventKey=one&colour=red&eventKey=two")), kScheme);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->Event(), QStringLiteral("one"));
}

TEST(LaunchLink, UndecodableQueryGivesNoParameters)
{
    // A key without "=" cannot be decoded, so there is no parameter object at all, unlike a link
    // that parses but is not usable.
    EXPECT_FALSE(LaunchLink::parse(full(QStringLiteral("serverHost")), kScheme));
}

TEST(LaunchLink, UsableOnlyWithTheSixKeysAHostAndPlainSegments)
{
    struct Row {
        const char *query;
        bool usable;
    };
    // The six keys are the host, application, external system, institution, event and token;
    // language and display name may be missing. Values are judged after decoding: "%5B%3A%3A1%5D"
    // is "[::1]" and passes, while "%3A%3A1" is "::1" without brackets and fails. "v%252F" decodes
    // once to "v%2F" and is refused because an escape is still in it.
    const Row rows[] = {
        {"serverHost=h&appName=a&externalSystemKey=e&instKey=i&eventKey=v&token=t", true},
        {"serverHost=127.0.0.1&appName=a&externalSystemKey=e&instKey=i&eventKey=v&token=t", true},
        {"serverHost=%5B%3A%3A1%5D&appName=a&externalSystemKey=e&instKey=i&eventKey=v&token=t",
         true},
        {"serverHost=h&appName=a&externalSystemKey=e&instKey=i&eventKey=v", false},
        {"serverHost=h&appName=a&externalSystemKey=e&instKey=i&eventKey=v&token=", false},
        {"appName=a&externalSystemKey=e&instKey=i&eventKey=v&token=t", false},
        {"serverHost=h&externalSystemKey=e&instKey=i&eventKey=v&token=t", false},
        {"serverHost=h&appName=a&instKey=i&eventKey=v&token=t", false},
        {"serverHost=h&appName=a&externalSystemKey=e&eventKey=v&token=t", false},
        {"serverHost=h&appName=a&externalSystemKey=e&instKey=i&token=t", false},
        // The host is a host, not an address with a port, a path or a user.
        {"serverHost=h:1935&appName=a&externalSystemKey=e&instKey=i&eventKey=v&token=t", false},
        {"serverHost=h%2Fx&appName=a&externalSystemKey=e&instKey=i&eventKey=v&token=t", false},
        {"serverHost=u%40h&appName=a&externalSystemKey=e&instKey=i&eventKey=v&token=t", false},
        {"serverHost=999.1.1.1&appName=a&externalSystemKey=e&instKey=i&eventKey=v&token=t", false},
        {"serverHost=-h&appName=a&externalSystemKey=e&instKey=i&eventKey=v&token=t", false},
        {"serverHost=%3A%3A1&appName=a&externalSystemKey=e&instKey=i&eventKey=v&token=t", false},
        // Each key is one segment of the connect address.
        {"serverHost=h&appName=a%2Fb&externalSystemKey=e&instKey=i&eventKey=v&token=t", false},
        {"serverHost=h&appName=a&externalSystemKey=..&instKey=i&eventKey=v&token=t", false},
        {"serverHost=h&appName=a&externalSystemKey=e&instKey=i%3Fx&eventKey=v&token=t", false},
        {"serverHost=h&appName=a&externalSystemKey=e&instKey=i&eventKey=v%23x&token=t", false},
        {"serverHost=h&appName=a&externalSystemKey=e&instKey=i&eventKey=v+w&token=t", false},
        {"serverHost=h&appName=a&externalSystemKey=e&instKey=i&eventKey=v%252F&token=t", false},
        {"serverHost=h&appName=a&externalSystemKey=e&instKey=i&eventKey=ev-1_x.y~z&token=t", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.query);
        const auto p = LaunchLink::parse(full(QString::fromLatin1(row.query)), kScheme);
        // Every row must parse, so a false verdict below comes from isUsable and not from an
        // undecodable query.
        ASSERT_TRUE(p);
        EXPECT_EQ(LaunchLink::isUsable(*p), row.usable);
    }
}

// The join screens and the room choose the same shipped locale for a language: the join
// flow's chain starts with the locale the room switches to.
TEST(RoomLocale, OnlyShippedLocalesTheSameForTheJoinScreensAndTheRoom)
{
    struct Row {
        const char *language;
        const char *locale;
    };
    // The leading language part decides and the region does not: "pt-BR" gives pt_PT, and "es-MX"
    // gives es_AR. Whatever matches neither Spanish nor Portuguese ends at en_US, including an
    // empty language and path-like text, which is not passed through.
    const Row rows[] = {
        {"es-AR", "es_AR"},       {"pt-PT", "pt_PT"},
        {"en_US", "en_US"},       {"pt-BR", "pt_PT"},
        {"es-MX", "es_AR"},       {"es", "es_AR"},
        {"fr-FR", "en_US"},       {"", "en_US"},
        {"../../etc/x", "en_US"}, {"global_en_US", "en_US"},
        {"es-AR-extra", "es_AR"}, {"pt", "pt_PT"},
        {"zh-Hans", "en_US"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.language);
        const QString language = QString::fromUtf8(row.language);
        EXPECT_EQ(RoomLocale::localeForLanguage(language), QString::fromUtf8(row.locale));
        // constFirst() needs a non-empty list, so the chain must hold at least one locale even for
        // an unknown language.
        EXPECT_EQ(LocaleChain::forRoomLanguage(language).constFirst(),
                  QString::fromUtf8(row.locale));
    }
}
