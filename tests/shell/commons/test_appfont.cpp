// The application font: the embedded Ubuntu family, and names in other scripts drawn by the
// fonts behind it (a Chinese name with an emoji), offscreen.
#include "platform/time/virtualtime.h"
#include "shell/commons/appfont.h"
#include "support/testenv.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;

namespace {

// Pixels of the image that are not the white background, and of those the coloured ones.
struct Ink {
    int dark = 0;
    int coloured = 0;
};

Ink inkOf(const QImage &image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() < 200)
                ++ink.dark;
            if (std::max({c.red(), c.green(), c.blue()}) -
                    std::min({c.red(), c.green(), c.blue()}) >
                60)
                ++ink.coloured;
        }
    }
    return ink;
}

} // namespace

TEST(AppFont, TheEmbeddedUbuntuFamilyIsTheApplicationFont)
{
    const QFont before = QGuiApplication::font();
    EXPECT_EQ(AppFont::install(), AppFont::FAMILY) << "run scripts/setup to fetch the font";
    const QFont font = QGuiApplication::font();
    EXPECT_EQ(font.families(), (QStringList{AppFont::FAMILY, AppFont::FALLBACK}));
    EXPECT_EQ(QFontInfo(font).family(), AppFont::FAMILY);
    const QStringList styles = QFontDatabase::styles(AppFont::FAMILY);
    for (const char *style : {"Regular", "Bold", "Italic", "Bold Italic"})
        EXPECT_TRUE(styles.contains(QLatin1String(style)))
            << style << " of " << styles.join(", ").toStdString();
    EXPECT_EQ(AppFont::loadEmbedded(), QStringList{AppFont::FAMILY}) << "loaded once";
    QGuiApplication::setFont(before);
}

// A participant's name in Chinese with an emoji: its characters are drawn, not as the boxes
// of missing glyphs, and so is the emoji.
TEST(AppFont, AChineseNameWithAnEmojiRenders)
{
    AppFont::install();
    VirtualTime vt;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "Item {\n"
                      "  width: 360; height: 150\n"
                      "  Rectangle { anchors.fill: parent; color: 'white' }\n"
                      "  Text { objectName: 'name'; y: 0; height: 50; font.pixelSize: 32;\n"
                      "         textFormat: Text.PlainText; text: '\\u674E\\u5C0F\\u9F99' }\n"
                      "  Text { objectName: 'missing'; y: 50; height: 50; font.pixelSize: 32;\n"
                      "         textFormat: Text.PlainText; text: '\\u0378\\u0379\\u0380' }\n"
                      "  Text { objectName: 'emoji'; y: 100; height: 50; font.pixelSize: 32;\n"
                      "         textFormat: Text.PlainText; text: '\\uD83C\\uDF93' }\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/test/names.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    QQuickWindow window;
    window.resize(360, 150);
    auto *item = qobject_cast<QQuickItem *>(root.get());
    ASSERT_TRUE(item);
    item->setParentItem(window.contentItem());
    window.show();
    vt.advance(50);
    window.grabWindow();
    const QImage image = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    image.save(QDir(test::artifactsDir()).filePath(QStringLiteral("names-cjk-emoji.png")));
    const QImage name = image.copy(0, 0, 360, 50);
    const QImage missing = image.copy(0, 50, 360, 50);
    const Ink nameInk = inkOf(name);
    const Ink emojiInk = inkOf(image.copy(0, 100, 360, 50));
    EXPECT_GT(nameInk.dark, 300) << "the Chinese name is drawn";
    EXPECT_NE(nameInk.dark, inkOf(missing).dark) << "not as the boxes of missing glyphs";
    // Colour or outline: which font draws it is the system's choice.
    EXPECT_GT(emojiInk.dark + emojiInk.coloured, 150) << "the emoji is drawn";
}
