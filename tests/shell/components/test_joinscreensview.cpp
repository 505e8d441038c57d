// The join screens and message boxes rendered offscreen at a phone size (390 x 844) and a
// tablet size (1024 x 768): the name form with and without the access-code field, the error
// and the warning box. Images go to build/artifacts; checks are on geometry and flat fills.
#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "shell/commons/commonuistyles.h"
#include "shell/components/connectingcomponent.h"
#include "shell/components/errorwindowcontrol.h"
#include "shell/components/privacypolicywindow.h"
#include "shell/components/roomdescriptioncomponent.h"
#include "shell/components/warningwindowcontrol.h"
#include "shell/properties/phoneproperties.h"
#include "shell/properties/tabletproperties.h"
#include "support/offscreenview.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vz;

namespace {

const QString kSkins = QStringLiteral("Vantrelzym.Shell.Skins");

using test::colourDistance;
using test::kViewDevices;
using test::sceneRect;
using test::ViewDevice;

class JoinScreensViewTest : public ::testing::TestWithParam<ViewDevice> {
protected:
    void SetUp() override
    {
        const ViewDevice &d = GetParam();
        std::unique_ptr<DeviceProperties> profile(
            d.phone ? static_cast<DeviceProperties *>(new PhoneProperties)
                    : static_cast<DeviceProperties *>(new TabletProperties));
        const qreal m = std::min(d.size.width(), d.size.height());
        CommonUIStyles *styles = CommonUIStyles::Instance();
        styles->setBaseFontSize(std::ceil(m * profile->FontSizeFactor()));
        styles->setBaseElementSpacing(std::ceil(m * profile->ElementSpacingFactor()));
        ASSERT_TRUE(test::showWindow(window, d, QColor(CommonUIStyles::BackgroundSolid)));
    }
    void TearDown() override
    {
        CommonUIStyles *styles = CommonUIStyles::Instance();
        styles->setBaseFontSize(CommonUIStyles::InitialFontSize);
        styles->setBaseElementSpacing(CommonUIStyles::InitialElementSpacing);
    }

    template <class T> T *make(const QString &type, const QVariantMap &initial = {})
    {
        T *view = factory->create<T>(kSkins, type, initial, window.contentItem());
        EXPECT_NE(view, nullptr) << factory->errorString().toStdString();
        return view;
    }

    void settle() { test::settleWindow(vt, window); }
    QImage grab(const QString &what) { return test::grabWindow(vt, window, what, GetParam()); }

    RoomDescriptionComponent *nameForm(bool withAccessCode)
    {
        auto *form = make<RoomDescriptionComponent>(QStringLiteral("RoomDescriptionComponent"),
                                                    {{QStringLiteral("displayNameField"), true}});
        if (!form)
            return nullptr;
        form->setY(window.height() * 0.15);
        form->setDisplayTokenField(withAccessCode);
        form->setOkButtonText(QStringLiteral("Join"));
        form->fillRoomDetails({{"title", "Linear algebra, week 7"},
                               {"organizedBy", "Zez Marrow"},
                               {"date", "07/03/2024"},
                               {"startHour", "09:00"},
                               {"endHour", "10:30"},
                               {"timeZone", "GMT-03:00"}});
        settle();
        return form;
    }

    VirtualTime vt{16};
    QQmlEngine engine;
    QQuickWindow window;
    ViewFactory *factory = ViewFactory::forEngine(&engine);
};

} // namespace

TEST_P(JoinScreensViewTest, NameFormWithTheAccessCodeField)
{
    RoomDescriptionComponent *form = nameForm(true);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->width(), window.width()) << "spans its host's width";
    QQuickItem *panel = form->partItem(QStringLiteral("contentContainer"));
    QQuickItem *name = form->partItem(QStringLiteral("txtDisplayUserName"));
    QQuickItem *code = form->partItem(QStringLiteral("txtAccesCode"));
    QQuickItem *buttons = form->partItem(QStringLiteral("buttonsContainer"));
    ASSERT_TRUE(panel && name && code && buttons);
    EXPECT_NEAR(sceneRect(panel).center().x(), window.width() / 2.0, 1) << "centred";
    EXPECT_TRUE(name->isVisible());
    EXPECT_TRUE(code->isVisible());
    EXPECT_GT(sceneRect(code).top(), sceneRect(name).bottom());
    EXPECT_GT(sceneRect(buttons).top(), sceneRect(code).bottom());
    EXPECT_TRUE(sceneRect(panel).contains(sceneRect(buttons)));
    EXPECT_EQ(form->partItem(QStringLiteral("lblRoomTitle"))->property("text").toString(),
              "Linear algebra, week 7");
    grab(QStringLiteral("nameform-code"));

    // Blocked: the fields and buttons take no input and OK shows its loading look.
    form->BlockWindow(true);
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(form->partItem(QStringLiteral("cancelButton"))->isEnabled());
    EXPECT_TRUE(form->partItem(QStringLiteral("okButton"))->property("IsLoading").toBool());
}

TEST_P(JoinScreensViewTest, NameFormWithoutTheAccessCodeField)
{
    RoomDescriptionComponent *form = nameForm(false);
    ASSERT_NE(form, nullptr);
    QQuickItem *name = form->partItem(QStringLiteral("txtDisplayUserName"));
    QQuickItem *code = form->partItem(QStringLiteral("txtAccesCode"));
    QQuickItem *buttons = form->partItem(QStringLiteral("buttonsContainer"));
    ASSERT_TRUE(name && code && buttons);
    EXPECT_TRUE(name->isVisible());
    EXPECT_FALSE(code->isVisible());
    EXPECT_LT(sceneRect(buttons).top() - sceneRect(name).bottom(), code->height())
        << "the hidden field takes no space";
    grab(QStringLiteral("nameform"));

    int oks = 0;
    form->addEventListener(RoomDescriptionComponent::EVENT_ONOK, [&](Event &) { ++oks; });
    QQuickItem *ok = form->partItem(QStringLiteral("okButton"));
    const QPoint centre = ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2)).toPoint();
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
    EXPECT_EQ(oks, 1) << "a tap on OK raises onOk with the fields empty";
}

TEST_P(JoinScreensViewTest, ErrorAndWarningBoxes)
{
    auto *error = make<ErrorWindowControl>(QStringLiteral("ErrorWindowControl"));
    auto *warning = make<WarningWindowControl>(QStringLiteral("WarningWindowControl"));
    ASSERT_TRUE(error && warning);
    const qreal w = window.width() * 0.85;
    error->setWidth(w);
    error->setPosition(QPointF((window.width() - w) / 2, window.height() * 0.3));
    error->setErrorText(QStringLiteral("The connection to the room failed. Check the link."));
    warning->setWidth(w);
    warning->setPosition(QPointF((window.width() - w) / 2, window.height() * 0.55));
    warning->setWarningText(QStringLiteral("The meeting has not started yet."));
    settle();
    EXPECT_EQ(error->skinState(), "error");
    EXPECT_EQ(warning->skinState(), "warning");
    EXPECT_GT(error->height(), 0);
    QQuickItem *errorIcon = error->partItem(QStringLiteral("errorIcon"));
    QQuickItem *errorText = error->partItem(QStringLiteral("lblText"));
    ASSERT_TRUE(errorIcon && errorText);
    EXPECT_LT(sceneRect(errorIcon).right(), sceneRect(errorText).left()) << "icon, then text";
    EXPECT_TRUE(warning->partItem(QStringLiteral("warningIcon"))->isVisible());

    const QImage image = grab(QStringLiteral("messageboxes"));
    const QPointF errorFill = sceneRect(error).topLeft() + QPointF(error->width() - 4, 4);
    const QPointF warningFill = sceneRect(warning).topLeft() + QPointF(warning->width() - 4, 4);
    EXPECT_LE(colourDistance(image.pixelColor(errorFill.toPoint()),
                             QColor(CommonUIStyles::ErrorBackgroundColor)),
              6);
    EXPECT_LE(colourDistance(image.pixelColor(warningFill.toPoint()),
                             QColor(CommonUIStyles::WarningBackgroundColor)),
              6);

    // An empty text still shows the icon and an empty label.
    error->setErrorText(QString());
    vt.advance(20);
    EXPECT_TRUE(errorIcon->isVisible());
    EXPECT_EQ(errorText->property("text").toString(), "");
}

TEST_P(JoinScreensViewTest, PrivacyPolicyOverlayAndConnectingScreen)
{
    auto *connecting = make<ConnectingComponent>(QStringLiteral("ConnectingComponent"));
    ASSERT_NE(connecting, nullptr);
    connecting->setPosition(
        QPointF((window.width() - connecting->implicitWidth()) / 2, window.height() * 0.1));
    connecting->setSize(QSizeF(connecting->implicitWidth(), connecting->implicitHeight()));
    QQuickItem *loading = connecting->partItem(QStringLiteral("connectingLoading"));
    ASSERT_NE(loading, nullptr);
    EXPECT_GT(loading->width(), 0);

    auto *policy = make<PrivacyPolicyWindow>(QStringLiteral("PrivacyPolicyWindow"));
    ASSERT_NE(policy, nullptr);
    settle();
    EXPECT_EQ(policy->size(), QSizeF(window.size())) << "fills its host";
    QQuickItem *panel = policy->partItem(QStringLiteral("contentContainer"));
    QQuickItem *ok = policy->partItem(QStringLiteral("okButton"));
    ASSERT_TRUE(panel && ok);
    EXPECT_NEAR(sceneRect(panel).center().x(), window.width() / 2.0, 1);
    EXPECT_TRUE(sceneRect(panel).contains(sceneRect(ok)));
    grab(QStringLiteral("privacypolicy"));

    int oks = 0;
    policy->addEventListener(PrivacyPolicyWindow::EVENT_ONOK, [&](Event &) { ++oks; });
    const QPoint centre = ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2)).toPoint();
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
    EXPECT_EQ(oks, 1);
    // A tap on the block-out beside the panel does nothing.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(oks, 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, JoinScreensViewTest, ::testing::ValuesIn(kViewDevices),
                         [](const auto &info) { return std::string(info.param.name); });
