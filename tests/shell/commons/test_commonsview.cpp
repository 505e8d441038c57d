// The skinned common controls rendered offscreen: the button in each state and look, the
// window's opacity and its error and warning looks, the content group and the label's shadow.
// Colours are checked on flat or gradient fills, never on text pixels.
#include "platform/ui/viewfactory.h"
#include "shell/commons/basebuttoncontrol.h"
#include "shell/commons/baselabelcontrol.h"
#include "shell/commons/basewindowcontrol.h"
#include "shell/commons/commonuistyles.h"
#include "support/testenv.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using vz::BaseButtonControl;
using vz::BaseLabelControl;
using vz::BaseWindowControl;
using vz::CommonUIStyles;
using vz::Event;

namespace {

const QString kSkins = QStringLiteral("Vantrelzym.Commons.Skins");

QColor mix(QColor a, QColor b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

::testing::AssertionResult near(QColor actual, QColor expected, int tolerance)
{
    const int d = std::max({std::abs(actual.red() - expected.red()),
                            std::abs(actual.green() - expected.green()),
                            std::abs(actual.blue() - expected.blue())});
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual.name().toStdString() << " is not near " << expected.name().toStdString()
           << " (off by " << d << ")";
}

class CommonsViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CommonUIStyles::Instance()->setBaseFontSize(16);
        window.setColor(Qt::white);
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        CommonUIStyles::Instance()->setBaseFontSize(CommonUIStyles::InitialFontSize);
    }

    BaseButtonControl *button(const QVariantMap &properties = {})
    {
        auto *b = factory->create<BaseButtonControl>(kSkins, QStringLiteral("BaseButtonControl"),
                                                     properties, window.contentItem());
        EXPECT_NE(b, nullptr) << factory->errorString().toStdString();
        if (b) {
            b->setPosition({20, 20});
            b->setSize({160, 40});
        }
        return b;
    }

    BaseWindowControl *panel(const QVariantMap &properties = {})
    {
        auto *w = factory->create<BaseWindowControl>(kSkins, QStringLiteral("BaseWindowControl"),
                                                     properties, window.contentItem());
        EXPECT_NE(w, nullptr) << factory->errorString().toStdString();
        if (w) {
            w->setPosition({20, 20});
            w->setSize({200, 150});
        }
        return w;
    }

    // The item's area of a fresh grab, saved under build/artifacts for a person to look at.
    QImage grab(QQuickItem *item, const QString &name)
    {
        const QImage all = window.grabWindow();
        const QRect r =
            item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
        QImage part = all.copy(r).convertToFormat(QImage::Format_RGB32);
        part.save(vz::test::artifactsDir() + QStringLiteral("/commons-") + name +
                  QStringLiteral(".png"));
        return part;
    }

    // Checks the fill of a button image at a point left of the label, at fraction t of the height.
    void expectFill(const QImage &img, double t, QRgb top, QRgb bottom, const char *what)
    {
        const int y = int(t * img.height());
        const double at = (y + 0.5) / img.height();
        EXPECT_TRUE(near(img.pixelColor(8, y), mix(QColor(top), QColor(bottom), at), 3))
            << what << " at y=" << y;
    }

    QPoint centreOf(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    QQmlEngine engine;
    QQuickWindow window;
    vz::ViewFactory *factory = vz::ViewFactory::forEngine(&engine);
};

TEST_F(CommonsViewTest, ButtonUpAndOverLookAlikeInTheDefaultColours)
{
    BaseButtonControl *b = button({{QStringLiteral("label"), QStringLiteral("OK")}});
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->labelDisplay(), nullptr);
    EXPECT_EQ(b->iconDisplay(), nullptr);
    EXPECT_EQ(b->skinState(), QStringLiteral("up"));
    EXPECT_EQ(b->state(), QStringLiteral("up"));
    const QImage up = grab(b, QStringLiteral("button-up"));
    expectFill(up, 0.3, CommonUIStyles::ButtonDefaultGradientUpColor,
               CommonUIStyles::ButtonDefaultGradientDownColor, "up");
    expectFill(up, 0.8, CommonUIStyles::ButtonDefaultGradientUpColor,
               CommonUIStyles::ButtonDefaultGradientDownColor, "up");
    EXPECT_TRUE(near(up.pixelColor(up.width() / 2, 0),
                     QColor(CommonUIStyles::ButtonDefaultStrokeColor), 8));
    EXPECT_EQ(b->labelDisplay()->color(), QColor(CommonUIStyles::ButtonDefaultTextColor));
    // The label sits in the middle of the button.
    const QPointF labelCentre = b->labelDisplay()->mapToItem(
        b, QPointF(b->labelDisplay()->width() / 2, b->labelDisplay()->height() / 2));
    EXPECT_NEAR(labelCentre.x(), 80, 1);
    EXPECT_NEAR(labelCentre.y(), 20, 1);

    QTest::mouseMove(&window, centreOf(b));
    EXPECT_EQ(b->skinState(), QStringLiteral("over"));
    EXPECT_EQ(grab(b, QStringLiteral("button-over")), up);
}

TEST_F(CommonsViewTest, ButtonDownShowsThePressedColoursAndATapRaisesClick)
{
    BaseButtonControl *b = button({{QStringLiteral("label"), QStringLiteral("OK")}});
    ASSERT_NE(b, nullptr);
    int clicks = 0;
    b->addEventListener(BaseButtonControl::EVENT_CLICK, [&](Event &e) {
        ++clicks;
        EXPECT_TRUE(e.bubbles());
    });
    QSignalSpy clicked(b, &BaseButtonControl::clicked);

    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, centreOf(b));
    EXPECT_EQ(b->skinState(), QStringLiteral("down"));
    const QImage down = grab(b, QStringLiteral("button-down"));
    // The shade covers the top quarter; below it the pressed gradient shows.
    expectFill(down, 0.5, CommonUIStyles::ButtonDefaultDownGradientUpColor,
               CommonUIStyles::ButtonDefaultDownGradientDownColor, "down");
    expectFill(down, 0.8, CommonUIStyles::ButtonDefaultDownGradientUpColor,
               CommonUIStyles::ButtonDefaultDownGradientDownColor, "down");
    EXPECT_EQ(b->labelDisplay()->color(), QColor(CommonUIStyles::ButtonDefaultDownTextColor));
    EXPECT_EQ(clicks, 0);

    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, centreOf(b));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_NE(b->skinState(), QStringLiteral("down"));

    // Pressed, then released outside: no tap.
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, centreOf(b));
    QTest::mouseMove(&window, QPoint(300, 250));
    EXPECT_EQ(b->skinState() == QStringLiteral("down"), false);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 250));
    EXPECT_EQ(clicks, 1);
}

TEST_F(CommonsViewTest, DisabledButtonsUseTheDisabledSetOfTheirLook)
{
    struct Case {
        const char *name;
        bool cta;
        QRgb fill, text;
    };
    const Case cases[] = {
        {"button-disabled", false, CommonUIStyles::ButtonDefaultDisabledGradientUpColor,
         CommonUIStyles::ButtonDefaultDisabledTextColor},
        {"button-cta-disabled", true, CommonUIStyles::ButtonCtaDisabledGradientUpColor,
         CommonUIStyles::ButtonCtaDisabledTextColor},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BaseButtonControl *b = button({{QStringLiteral("isCallToAction"), c.cta},
                                       {QStringLiteral("label"), QStringLiteral("OK")}});
        ASSERT_NE(b, nullptr);
        b->setEnabled(false);
        EXPECT_EQ(b->skinState(), QStringLiteral("disabled"));
        const QImage img = grab(b, QString::fromUtf8(c.name));
        // The disabled fills are flat.
        for (double t : {0.3, 0.8})
            EXPECT_TRUE(near(img.pixelColor(8, int(t * img.height())), QColor(c.fill), 1));
        EXPECT_EQ(b->labelDisplay()->color(), QColor(c.text));

        int clicks = 0;
        b->addEventListener(BaseButtonControl::EVENT_CLICK, [&](Event &) { ++clicks; });
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centreOf(b));
        EXPECT_EQ(clicks, 0);
        delete b;
    }
}

TEST_F(CommonsViewTest, CallToActionIsTheLookFromTheFirstDisplayAndOnlyThen)
{
    BaseButtonControl *cta = button({{QStringLiteral("isCallToAction"), true}});
    ASSERT_NE(cta, nullptr);
    const QImage img = grab(cta, QStringLiteral("button-cta"));
    expectFill(img, 0.3, CommonUIStyles::ButtonCtaGradientUpColor,
               CommonUIStyles::ButtonCtaGradientDownColor, "cta up");
    expectFill(img, 0.8, CommonUIStyles::ButtonCtaGradientUpColor,
               CommonUIStyles::ButtonCtaGradientDownColor, "cta up");
    EXPECT_EQ(cta->labelDisplay()->color(), QColor(CommonUIStyles::ButtonCtaTextColor));
    delete cta;

    // Set after creation: the default look stays.
    BaseButtonControl *plain = button();
    ASSERT_NE(plain, nullptr);
    const QImage before = grab(plain, QStringLiteral("button-plain"));
    plain->setIsCallToAction(true);
    EXPECT_EQ(grab(plain, QStringLiteral("button-plain-after")), before);
}

TEST_F(CommonsViewTest, LoadingShowsTheIndicatorBesideTheLabelAndStillTaps)
{
    // Set before the skin exists: handed over at completion.
    BaseButtonControl *b = button(
        {{QStringLiteral("IsLoading"), true}, {QStringLiteral("label"), QStringLiteral("OK")}});
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->loadingLook());
    QQuickItem *indicator = b->partItem(QStringLiteral("loadingIndicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->isVisible());
    // The row lays out in the polish before rendering.
    grab(b, QStringLiteral("button-loading"));
    BaseLabelControl *label = b->labelDisplay();
    const QRectF labelBox = label->mapRectToItem(b, QRectF(0, 0, label->width(), label->height()));
    const QRectF indicatorBox =
        indicator->mapRectToItem(b, QRectF(0, 0, indicator->width(), indicator->height()));
    EXPECT_GE(indicatorBox.left(), labelBox.right());
    EXPECT_NEAR(indicatorBox.center().y(), labelBox.center().y(), 1);
    EXPECT_GT(indicatorBox.width(), 0);

    int clicks = 0;
    b->addEventListener(BaseButtonControl::EVENT_CLICK, [&](Event &) { ++clicks; });
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centreOf(b));
    EXPECT_EQ(clicks, 1);

    b->setIsLoading(false);
    EXPECT_FALSE(indicator->isVisible());
}

TEST_F(CommonsViewTest, WindowBackgroundOpacity)
{
    // Over white: 0x33 at 0.5 gives 0x99, at 0.9 about 0x47.
    BaseWindowControl *plain = panel();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->skinState(), QStringLiteral("normal"));
    const QImage half = grab(plain, QStringLiteral("window-default"));
    EXPECT_TRUE(near(half.pixelColor(100, 75), QColor(0x99, 0x99, 0x99), 2));
    delete plain;

    BaseWindowControl *given = panel({{QStringLiteral("BackgroundAlpha"), 0.9}});
    ASSERT_NE(given, nullptr);
    const QImage dense = grab(given, QStringLiteral("window-0.9"));
    EXPECT_TRUE(near(dense.pixelColor(100, 75), QColor(0x47, 0x47, 0x47), 2));

    given->setBackgroundAlpha(CommonUIStyles::BaseWindowAlpha);
    EXPECT_EQ(grab(given, QStringLiteral("window-restored")), half);
}

TEST_F(CommonsViewTest, WindowErrorAndWarningLooksAndBackToNormal)
{
    BaseWindowControl *w = panel();
    ASSERT_NE(w, nullptr);
    const QImage normal = grab(w, QStringLiteral("window-normal"));

    const std::pair<const char *, QRgb> looks[] = {
        {"error", CommonUIStyles::ErrorBackgroundColor},
        {"warning", CommonUIStyles::WarningBackgroundColor},
    };
    for (const auto &[state, colour] : looks) {
        SCOPED_TRACE(state);
        w->setSkinState(QString::fromUtf8(state));
        EXPECT_EQ(w->state(), QString::fromUtf8(state));
        const QImage img = grab(w, QStringLiteral("window-") + QString::fromUtf8(state));
        EXPECT_TRUE(near(img.pixelColor(100, 75), QColor(colour), 1));
    }
    w->setSkinState(QStringLiteral("normal"));
    EXPECT_EQ(grab(w, QStringLiteral("window-normal-again")), normal);

    // Enabled and disabled windows look alike.
    w->setEnabled(false);
    EXPECT_EQ(w->skinState(), QStringLiteral("disabled"));
    EXPECT_EQ(grab(w, QStringLiteral("window-disabled")), normal);
}

TEST_F(CommonsViewTest, WindowChildrenGoIntoTheContentGroupLaidOutVertically)
{
    QQmlComponent c(&engine);
    c.setData("import QtQuick\nimport Vantrelzym.Commons.Skins\n"
              "BaseWindowControl {\n"
              "  backgroundAlpha: 0.9\n"
              "  Rectangle { objectName: \"first\"; width: 30; height: 20; color: \"red\" }\n"
              "  Rectangle { objectName: \"second\"; width: 30; height: 20; color: \"blue\" }\n"
              "}\n",
              QUrl(QStringLiteral("qrc:/test/Window.qml")));
    auto *w = qobject_cast<BaseWindowControl *>(c.create());
    ASSERT_NE(w, nullptr) << c.errorString().toStdString();
    w->setParentItem(window.contentItem());
    EXPECT_EQ(w->BackgroundAlpha(), 0.9);
    QQuickItem *group = w->contentGroup();
    ASSERT_NE(group, nullptr);
    QQuickItem *first = w->partItem(QStringLiteral("first"));
    QQuickItem *second = w->partItem(QStringLiteral("second"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->parentItem(), group);
    EXPECT_EQ(second->parentItem(), group);
    EXPECT_EQ(second->y(), first->height() + CommonUIStyles::Instance()->BaseElementSpacing());
    const qreal padding = CommonUIStyles::Instance()->BaseContainerPadding();
    EXPECT_EQ(first->mapToItem(w, QPointF(0, 0)), QPointF(padding, padding));
    // The background stays behind the content, outside the group.
    QQuickItem *background = w->partItem(QStringLiteral("background"));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->parentItem(), w);
    EXPECT_EQ(w->implicitWidth(), 30 + 2 * padding);
    delete w;
}

TEST_F(CommonsViewTest, LabelDrawsOneShadowOffsetFromItsText)
{
    auto *label = factory->create<BaseLabelControl>(
        kSkins, QStringLiteral("BaseLabelControl"),
        {{QStringLiteral("text"), QStringLiteral("Connecting")}}, window.contentItem());
    ASSERT_NE(label, nullptr) << factory->errorString().toStdString();
    QQuickItem *text = label->partItem(QStringLiteral("labelText"));
    QQuickItem *shadow = label->partItem(QStringLiteral("dropShadow"));
    ASSERT_TRUE(text && shadow);
    EXPECT_EQ(shadow->property("text").toString(), QStringLiteral("Connecting"));
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("Connecting"));
    EXPECT_EQ(shadow->position() - text->position(), QPointF(1, 1));
    EXPECT_GT(text->implicitWidth(), 0);
    EXPECT_EQ(label->implicitWidth(), text->implicitWidth() + 1);
    EXPECT_LT(shadow->z(), 1);
    // The shadow is drawn first, under the text.
    const auto children = label->childItems();
    EXPECT_LT(children.indexOf(shadow), children.indexOf(text));
    grab(label, QStringLiteral("label"));
}

} // namespace
