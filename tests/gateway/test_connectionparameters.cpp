#include "gateway/gateways/connectionparameters.h"

#include <gtest/gtest.h>

using vz::ConnectionParameters;

namespace {

ConnectionParameters fromLink(const QString &language, const QString &displayName)
{
    return ConnectionParameters(QStringLiteral("h"), QStringLiteral("a"), language,
                                QStringLiteral("e"), QStringLiteral("i"), QStringLiteral("v"),
                                displayName, QStringLiteral("t"));
}

} // namespace

TEST(ConnectionParameters, DefaultsOfTheEightArgumentForm)
{
    const ConnectionParameters p = fromLink(QString(), QString());
    EXPECT_EQ(p.Language(), "en_US");
    EXPECT_EQ(p.DisplayName(), "");
    EXPECT_FALSE(p.DisplayName().isNull());
    EXPECT_EQ(p.Protocol(), "RTMP");
    EXPECT_EQ(p.Port(), "1935");
    EXPECT_EQ(p.RTMPTPort(), "80");
    EXPECT_EQ(p.UserIdentityKey(), "");
    EXPECT_EQ(p.ExternalUserId(), "");
    EXPECT_EQ(p.IsDesktopSharingSubscriber(), "false");
    EXPECT_EQ(p.DesktopSharingUserClientId(), "");

    // An empty language is a given language.
    EXPECT_EQ(fromLink(QStringLiteral(""), QString()).Language(), "");
    EXPECT_EQ(fromLink(QStringLiteral("es-AR"), QString()).Language(), "es-AR");
}

TEST(ConnectionParameters, ProtocolChoosesThePort)
{
    ConnectionParameters p(QStringLiteral("h"), QStringLiteral("a"), {}, {}, {}, {}, {}, {},
                           QStringLiteral("1936"), QStringLiteral("8080"));
    struct Row {
        QString set;
        QString protocol;
        QString port;
    };
    const Row rows[] = {
        {QStringLiteral("RTMPT"), "RTMPT", "8080"},
        {QStringLiteral(""), "RTMP", "1936"},
        {QStringLiteral("RTMP"), "RTMP", "1936"},
        {QString(), "RTMP", "1936"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.set.toStdString());
        p.setProtocol(row.set);
        EXPECT_EQ(p.Protocol(), row.protocol);
        EXPECT_EQ(p.Port(), row.port);
    }
}

TEST(ConnectionParameters, DisplayNameDecoding)
{
    struct Row {
        const char *given;
        QString reads;
    };
    const Row rows[] = {
        {"Ana%20Paz", QStringLiteral("Ana Paz")},
        {"Ana+Paz", QStringLiteral("Ana+Paz")},
        {"A%2FB", QStringLiteral("A%2FB")},
        {"A%2fB", QStringLiteral("A%2fB")},
        // The reserved characters and "#" keep their escapes.
        {"%3B%2F%3F%3A%40%26%3D%2B%24%2C%23", QStringLiteral("%3B%2F%3F%3A%40%26%3D%2B%24%2C%23")},
        // Two-, three- and four-byte UTF-8.
        {"Jos%C3%A9", QStringLiteral("Jos\u00e9")},
        {"%E2%82%AC5", QStringLiteral("\u20ac5")},
        {"%F0%9F%98%80", QString::fromUtf8("\xF0\x9F\x98\x80")},
        // Decoded once: an escaped percent sign stays a percent sign.
        {"100%2541", QStringLiteral("100%41")},
        // A "%" that does not begin an escape stays as typed.
        {"50% off", QStringLiteral("50% off")},
        {"%", QStringLiteral("%")},
        {"a%4", QStringLiteral("a%4")},
        {"%zz%41", QStringLiteral("%zzA")},
        // Bytes that are not UTF-8 keep their escapes; what follows still decodes.
        {"%FF%41", QStringLiteral("%FFA")},
        {"%C3", QStringLiteral("%C3")},
        {"%C3%41", QStringLiteral("%C3A")},
        {"%C0%AF", QStringLiteral("%C0%AF")},       // overlong "/"
        {"%ED%A0%80", QStringLiteral("%ED%A0%80")}, // a surrogate
        // Already decoded text passes through.
        {"Zor D\xC3\xA9ru", QStringLiteral("Zor D\u00e9ru")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.given);
        const QString given = QString::fromUtf8(row.given);
        EXPECT_EQ(fromLink(QString(), given).DisplayName(), row.reads);
        ConnectionParameters p = fromLink(QString(), QString());
        p.setDisplayName(given);
        EXPECT_EQ(p.DisplayName(), row.reads);
    }
}
