// Every text key the code writes has an English text. Keys are found by their two written
// forms: textKey("...") in C++ and Texts.global["..."] in QML (see platform/i18n/texts.h).
#include "support/testenv.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

struct Use {
    QString key;
    QString where;
};

QList<Use> keysUsedUnder(const QString &dir)
{
    static const QRegularExpression cpp(QStringLiteral(R"re(\btextKey\(\s*"([^"\\]+)"\s*\))re"));
    static const QRegularExpression qml(
        QStringLiteral(R"re(\bTexts\.global\[\s*"([^"\\]+)"\s*\])re"));
    QList<Use> uses;
    QDirIterator it(dir, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (const QRegularExpression *re : {&cpp, &qml}) {
            for (auto m = re->globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                const int line = int(text.left(match.capturedStart()).count(QLatin1Char('\n'))) + 1;
                uses.append({match.captured(1), path + QLatin1Char(':') + QString::number(line)});
            }
        }
    }
    return uses;
}

QSet<QString> englishKeys()
{
    QFile f(vz::test::sourcePath(QStringLiteral("i18n/global_en_US.json")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    QSet<QString> keys;
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it->isString())
            keys.insert(it.key());
    }
    return keys;
}

TEST(TextKeys, EveryKeyUsedInCodeHasAnEnglishText)
{
    const QSet<QString> english = englishKeys();
    ASSERT_FALSE(english.isEmpty());
    QList<Use> uses = keysUsedUnder(vz::test::sourcePath(QStringLiteral("src")));
    uses += keysUsedUnder(vz::test::sourcePath(QStringLiteral("qml")));
    EXPECT_FALSE(uses.isEmpty()) << "the scan found no text key at all";
    for (const Use &u : uses) {
        EXPECT_TRUE(english.contains(u.key))
            << u.key.toStdString() << " (" << u.where.toStdString() << ") has no en_US text";
    }
}

TEST(TextKeys, ScanRecognisesBothWrittenForms)
{
    const QString dir = vz::test::artifactsDir() + QStringLiteral("/textkeys-scan");
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    QFile cpp(dir + QStringLiteral("/a.cpp"));
    ASSERT_TRUE(cpp.open(QIODevice::WriteOnly));
    cpp.write("auto t = texts.text(textKey( \"message.error.default\" ));\n"
              "auto u = textKey(\"x.y\");  // second on purpose\n"
              "auto v = mytextKey(\"not.a.key\");\n");
    cpp.close();
    QFile qml(dir + QStringLiteral("/B.qml"));
    ASSERT_TRUE(qml.open(QIODevice::WriteOnly));
    qml.write("Text { text: Texts.global[\"label.cancel\"] ?? \"\" }\n");
    qml.close();

    QStringList found;
    for (const Use &u : keysUsedUnder(dir))
        found << u.key;
    found.sort();
    EXPECT_EQ(found, QStringList({QStringLiteral("label.cancel"),
                                  QStringLiteral("message.error.default"), QStringLiteral("x.y")}));
}

} // namespace
