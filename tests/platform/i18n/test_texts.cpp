// The "global" bundle through the locale chain: present and missing keys, locales without a
// bundle, the default locale, and QML texts that follow a switch.
#include "platform/i18n/texts.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using vz::Texts;

namespace {

class TextsTest : public ::testing::Test {
protected:
    void SetUp() override { saved = texts->localeChain(); }
    void TearDown() override { texts->setLocaleChain(saved); }

    Texts *texts = Texts::Instance();
    QStringList saved;
};

TEST_F(TextsTest, ChainLookupTable)
{
    const QString ok = QStringLiteral("label.ok");
    const QString missing = QStringLiteral("no.such.key");
    struct Case {
        QStringList chain;
        QString key;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {{"en_US"}, ok, QStringLiteral("OK")},
        {{"es_AR"}, ok, QStringLiteral("Aceptar")},
        {{"pt_PT"}, QStringLiteral("label.cancel"), QStringLiteral("Cancelar")},
        // The first locale that has the key wins.
        {{"es_AR", "en_US"}, ok, QStringLiteral("Aceptar")},
        {{"en_US", "es_AR"}, ok, QStringLiteral("OK")},
        // A locale without a bundle contributes nothing; the next one answers.
        {{"pt_BR", "es_AR"}, ok, QStringLiteral("Aceptar")},
        {{"pt_BR"}, ok, std::nullopt},
        {{""}, ok, std::nullopt},
        {{}, ok, std::nullopt},
        // Names that cannot be a bundle file are no bundle.
        {{"../i18n/global_en_US"}, ok, std::nullopt},
        {{"en_US"}, missing, std::nullopt},
        {{"en_US"}, QString(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.chain.join(',') + " / " + c.key).toStdString());
        texts->setLocaleChain(c.chain);
        EXPECT_EQ(texts->text(c.key), c.expected);
        EXPECT_EQ(texts->hasText(c.key), c.expected.has_value());
    }
}

TEST_F(TextsTest, MissingKeyIsToldApartFromAnEmptyText)
{
    texts->setLocale(QStringLiteral("en_US"));
    EXPECT_FALSE(texts->text(QStringLiteral("message.error.noSuchError")).has_value());
    EXPECT_EQ(texts->textOr(QStringLiteral("message.error.noSuchError"), QStringLiteral("fb")),
              QStringLiteral("fb"));
    EXPECT_EQ(texts->textOr(QStringLiteral("message.error.default"), QStringLiteral("fb")),
              texts->text(QStringLiteral("message.error.default")).value());
}

TEST_F(TextsTest, EveryLocaleHasTheTextsOfEnglish)
{
    texts->setLocale(QStringLiteral("en_US"));
    const QStringList english = texts->global().keys();
    ASSERT_FALSE(english.isEmpty());
    for (const char *locale : {"es_AR", "pt_PT"}) {
        texts->setLocale(QString::fromUtf8(locale));
        for (const QString &key : english) {
            SCOPED_TRACE((QString::fromUtf8(locale) + " " + key).toStdString());
            EXPECT_TRUE(texts->hasText(key));
        }
    }
}

TEST_F(TextsTest, DefaultLocaleFromTheDeviceLanguage)
{
    const std::pair<const char *, const char *> cases[] = {
        {"es", "es_AR"}, {"pt", "pt_PT"}, {"en", "en_US"},    {"fr", "en_US"},
        {"de", "en_US"}, {"", "en_US"},   {"es_ES", "en_US"},
    };
    for (const auto &[language, locale] : cases) {
        SCOPED_TRACE(language);
        EXPECT_EQ(Texts::defaultLocaleForLanguage(QString::fromUtf8(language)),
                  QString::fromUtf8(locale));
    }
    EXPECT_TRUE(QStringList({"es_AR", "pt_PT", "en_US"}).contains(Texts::defaultLocale()));
}

TEST_F(TextsTest, SwitchNotifiesOnlyOnAChange)
{
    texts->setLocale(QStringLiteral("en_US"));
    QSignalSpy changed(texts, &Texts::textsChanged);
    texts->setLocale(QStringLiteral("en_US"));
    EXPECT_EQ(changed.count(), 0);
    texts->setLocale(QStringLiteral("es_AR"));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(TextsTest, QmlTextFollowsASwitch)
{
    texts->setLocale(QStringLiteral("en_US"));
    QQmlEngine engine;
    QQmlComponent c(&engine);
    c.setData("import QtQuick\nimport Vantrelzym.Platform.I18n\n"
              "Item { property string ok: Texts.global[\"label.ok\"] ?? \"\"\n"
              "           property string none: Texts.global[\"no.such.key\"] ?? \"-\" }\n",
              QUrl(QStringLiteral("qrc:/test/Texts.qml")));
    std::unique_ptr<QObject> o(c.create());
    ASSERT_TRUE(o) << c.errorString().toStdString();
    EXPECT_EQ(o->property("ok").toString(), QStringLiteral("OK"));
    EXPECT_EQ(o->property("none").toString(), QStringLiteral("-"));
    texts->setLocale(QStringLiteral("es_AR"));
    EXPECT_EQ(o->property("ok").toString(), QStringLiteral("Aceptar"));
    texts->setLocale(QStringLiteral("pt_BR"));
    EXPECT_EQ(o->property("ok").toString(), QString());
    // The QML singleton is the one instance C++ uses.
    EXPECT_EQ(
        engine.singletonInstance<Texts *>(qmlTypeId("Vantrelzym.Platform.I18n", 1, 0, "Texts")),
        texts);
}

} // namespace
