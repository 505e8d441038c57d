#include "platform/i18n/texts.h"
#include "qstringprinter.h"
#include "shell/join/globaljointexts.h"
#include "shell/join/localechain.h"
#include "shell/join/webaddress.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

using vz::LocaleChain;
using vz::WebAddress;

TEST(LocaleChain, RoomLanguageGivesItsLocaleThenEnglish)
{
    struct Case {
        const char *language;
        QStringList chain;
    } cases[] = {
        {"es-AR", {"es_AR", "en_US"}},
        {"pt-BR", {"pt_PT", "en_US"}}, // the shipped locale the room takes too
        {"pt_PT", {"pt_PT", "en_US"}},
        {"zh-Hant-TW", {"en_US"}},
        {"fr", {"en_US"}},
        {"en-US", {"en_US"}},
        {"", {"en_US"}},
        {"  ", {"en_US"}},
        {"../../etc/passwd", {"en_US"}},
        {"es-AR\n", {"en_US"}},
        {"x", {"en_US"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LocaleChain::forRoomLanguage(QString::fromLatin1(c.language)), c.chain)
            << c.language;
}

TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAHostAreLoaded)
{
    for (const char *good : {"http://cdn.example/logo.png", "HTTPS://cdn.example/a?b=c",
                             "http://127.0.0.1:8080/images/logo.png"})
        EXPECT_TRUE(WebAddress::isHttp(QString::fromLatin1(good))) << good;
    for (const char *bad :
         {"", "logo.png", "/images/logo.png", "file:///etc/passwd", "javascript:alert(1)",
          "data:image/png;base64,AAAA", "ftp://h/x", "qrc:/logo.png", "http://", "http:///path"})
        EXPECT_FALSE(WebAddress::isHttp(QString::fromLatin1(bad))) << bad;
}

// An address dropped by the rule leaves one debug line, which does not hold the address.
TEST(WebAddress, ADroppedAddressLeavesADebugLineWithoutTheAddress)
{
    QStringList lines;
    {
        vz::test::LogCapture log(QStringLiteral("vz.shell.address.debug=true"));
        EXPECT_EQ(WebAddress::httpOrEmpty(QStringLiteral("https://cdn.example/logo.png")),
                  QStringLiteral("https://cdn.example/logo.png"));
        EXPECT_EQ(WebAddress::httpOrEmpty(QString()), QString());
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(WebAddress::httpOrEmpty(QStringLiteral("file:///secret-token-123")), QString());
        lines = log.lines();
    }
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("vz.shell.address "))) << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains(QStringLiteral("secret-token-123")));
}

TEST(GlobalJoinTexts, RoomLanguageWithoutABundleStillShowsTexts)
{
    vz::GlobalJoinTexts texts;
    const QString key = QStringLiteral("message.error.genericProblem");
    texts.setLocaleChain(LocaleChain::forRoomLanguage(QStringLiteral("en-US")));
    const std::optional<QString> english = texts.text(key);
    ASSERT_TRUE(english.has_value());

    texts.setLocaleChain(LocaleChain::forRoomLanguage(QStringLiteral("es-AR")));
    EXPECT_EQ(vz::Texts::Instance()->localeChain(),
              (QStringList{QStringLiteral("es_AR"), QStringLiteral("en_US")}));
    ASSERT_TRUE(texts.text(key).has_value());
    EXPECT_NE(*texts.text(key), *english);

    // No bundle for French, and none for an unusable language: English shows.
    for (const char *language : {"fr-FR", "", "../x"}) {
        texts.setLocaleChain(LocaleChain::forRoomLanguage(QString::fromLatin1(language)));
        EXPECT_EQ(texts.text(key), english) << language;
    }
}
