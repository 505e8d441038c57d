// The style record: values at load, the derivations of the three base values, their
// notifications, the element-scale debug line and what QML reads.
#include "shell/commons/commonuistyles.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

using vz::CommonUIStyles;

namespace {

QStringList g_messages;

void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

class CommonUIStylesTest : public ::testing::Test {
protected:
    // The record is process-wide: put the values at load back for the next test.
    void TearDown() override
    {
        styles->setBaseFontSize(CommonUIStyles::InitialFontSize);
        styles->setBaseElementSpacing(CommonUIStyles::InitialElementSpacing);
        styles->setBaseElementScale(CommonUIStyles::InitialElementScale);
    }

    // Records the name of every value notified, in order.
    void watch(void (CommonUIStyles::*signal)(), const char *name)
    {
        QObject::connect(styles, signal, &context, [this, name] { notified << name; });
    }

    CommonUIStyles *styles = CommonUIStyles::Instance();
    QObject context;
    QStringList notified;
};

TEST_F(CommonUIStylesTest, ValuesAtLoad)
{
    for (qreal size :
         {styles->BaseFontSize(), styles->SmallestFontSize(), styles->SmallerFontSize(),
          styles->SmallFontSize(), styles->MediumFontSize(), styles->LargeFontSize()})
        EXPECT_EQ(size, 1);
    EXPECT_EQ(styles->BaseElementSpacing(), 10);
    EXPECT_EQ(styles->BaseContainerPadding(), 10);
    EXPECT_EQ(styles->BaseContainerRadius(), 10);
    EXPECT_EQ(styles->baseElementScale(), 1);
    EXPECT_EQ(CommonUIStyles::ChatArrowHeight, 20);
    EXPECT_TRUE(styles->iconLoading().isValid());
}

TEST_F(CommonUIStylesTest, FontLadderKeepsFractionsAndNotifiesEachValue)
{
    watch(&CommonUIStyles::BaseFontSizeChanged, "BaseFontSize");
    watch(&CommonUIStyles::SmallestFontSizeChanged, "SmallestFontSize");
    watch(&CommonUIStyles::SmallerFontSizeChanged, "SmallerFontSize");
    watch(&CommonUIStyles::SmallFontSizeChanged, "SmallFontSize");
    watch(&CommonUIStyles::MediumFontSizeChanged, "MediumFontSize");
    watch(&CommonUIStyles::LargeFontSizeChanged, "LargeFontSize");

    styles->setBaseFontSize(30);
    EXPECT_EQ(styles->BaseFontSize(), 30);
    EXPECT_DOUBLE_EQ(styles->SmallestFontSize(), 15);
    EXPECT_DOUBLE_EQ(styles->SmallerFontSize(), 21);
    EXPECT_DOUBLE_EQ(styles->SmallFontSize(), 25.5);
    EXPECT_DOUBLE_EQ(styles->MediumFontSize(), 30);
    EXPECT_DOUBLE_EQ(styles->LargeFontSize(), 36);
    // The base value first, then the derived ones.
    EXPECT_EQ(notified, QStringList({"BaseFontSize", "SmallestFontSize", "SmallerFontSize",
                                     "SmallFontSize", "MediumFontSize", "LargeFontSize"}));

    notified.clear();
    styles->setBaseFontSize(30);
    EXPECT_TRUE(notified.isEmpty());
}

TEST_F(CommonUIStylesTest, SpacingSetsPaddingAndRadiusButNotTheChatArrow)
{
    watch(&CommonUIStyles::BaseElementSpacingChanged, "BaseElementSpacing");
    watch(&CommonUIStyles::BaseContainerPaddingChanged, "BaseContainerPadding");
    watch(&CommonUIStyles::BaseContainerRadiusChanged, "BaseContainerRadius");
    watch(&CommonUIStyles::BaseFontSizeChanged, "BaseFontSize");

    styles->setBaseElementSpacing(15);
    EXPECT_EQ(styles->BaseElementSpacing(), 15);
    EXPECT_EQ(styles->BaseContainerPadding(), 15);
    EXPECT_EQ(styles->BaseContainerRadius(), 15);
    EXPECT_EQ(styles->property("ChatArrowHeight").toInt(), 20);
    EXPECT_EQ(notified,
              QStringList({"BaseElementSpacing", "BaseContainerPadding", "BaseContainerRadius"}));
}

TEST_F(CommonUIStylesTest, ElementScaleWritesItsDebugLine)
{
    watch(&CommonUIStyles::baseElementScaleChanged, "baseElementScale");
    g_messages.clear();
    QtMessageHandler previous = qInstallMessageHandler(capture);
    styles->setBaseElementScale(11);
    styles->setBaseElementScale(3.51);
    qInstallMessageHandler(previous);

    EXPECT_EQ(styles->baseElementScale(), 3.51);
    EXPECT_EQ(styles->property("BaseElementScale").toDouble(), 3.51);
    EXPECT_EQ(notified.size(), 2);
    EXPECT_EQ(g_messages, QStringList({QStringLiteral("BaseElementScale: 11"),
                                       QStringLiteral("BaseElementScale: 3.51")}));
}

TEST_F(CommonUIStylesTest, ButtonColourNamesFollowTheRule)
{
    struct Set {
        const char *look;
        const char *state;
        QRgb top, bottom, stroke, text;
    };
    const Set sets[] = {
        {"Default", "", 0xD6D6D6, 0xB5B5B5, 0x8F8F8F, 0x333333},
        {"Default", "Down", 0x949494, 0xB9B9B9, 0x737373, 0x111111},
        {"Default", "Disabled", 0xACACAC, 0xACACAC, 0x8F8F8F, 0x747474},
        {"Cta", "", 0x7BCAFF, 0x039AFF, 0x0099CC, 0x333333},
        {"Cta", "Down", 0x3389C2, 0x59AEE7, 0x006699, 0x111111},
        {"Cta", "Disabled", 0x0099FF, 0x0099FF, 0x0099CC, 0x336699},
    };
    for (const Set &s : sets) {
        const QByteArray prefix = QByteArray("Button") + s.look + s.state;
        const std::pair<const char *, QRgb> parts[] = {{"GradientUpColor", s.top},
                                                       {"GradientDownColor", s.bottom},
                                                       {"StrokeColor", s.stroke},
                                                       {"TextColor", s.text}};
        for (const auto &[part, rgb] : parts) {
            const QByteArray name = prefix + part;
            SCOPED_TRACE(name.constData());
            const QVariant v = styles->property(name.constData());
            ASSERT_TRUE(v.isValid());
            EXPECT_EQ(v.value<QColor>(), QColor(rgb));
        }
    }
}

TEST_F(CommonUIStylesTest, QmlReadsTheSameRecordAndFollowsItsChanges)
{
    QQmlEngine engine;
    QQmlComponent c(&engine);
    c.setData("import QtQuick\nimport Vantrelzym.Commons\n"
              "Item {\n"
              "  property real medium: CommonUIStyles.MediumFontSize\n"
              "  property real scale: CommonUIStyles.baseElementScale\n"
              "  property int slide: CommonUIStyles.DefaultAnimationDuration\n"
              "  property color error: CommonUIStyles.ErrorBackgroundColor\n"
              "}\n",
              QUrl(QStringLiteral("qrc:/test/Styles.qml")));
    std::unique_ptr<QObject> o(c.create());
    ASSERT_TRUE(o) << c.errorString().toStdString();
    EXPECT_EQ(o->property("medium").toDouble(), 1);
    EXPECT_EQ(o->property("slide").toInt(), 350);
    EXPECT_EQ(o->property("error").value<QColor>(), QColor(0xFF, 0xDE, 0xDF));

    styles->setBaseFontSize(20);
    styles->setBaseElementScale(2);
    EXPECT_EQ(o->property("medium").toDouble(), 20);
    EXPECT_EQ(o->property("scale").toDouble(), 2);
}

} // namespace
