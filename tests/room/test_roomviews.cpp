// The room's skinned views rendered offscreen at a phone size (390 x 844) and a tablet size
// (1024 x 768): the pop-up with a message and with a content, the main menu window with its
// meter, audio entry, tooltip and badges, and the whole room view with its menu open and a
// generic pop-up on top. Images go to build/artifacts; checks are on geometry and flat fills.
#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "room/components/edgestrip.h"
#include "room/components/overlaybasecomponent.h"
#include "room/components/popupcomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/storage/appstoragemanager.h"
#include "room/ui/mainmenuwindow.h"
#include "room/ui/tooltipcontrol.h"
#include "shell/commons/commonuistyles.h"
#include "shell/properties/phoneproperties.h"
#include "shell/properties/tabletproperties.h"
#include "streaming/microphone.h"
#include "streaming/streamingcontroller.h"
#include "streaming/streamingdevicesmanager.h"
#include "support/offscreenview.h"
#include "support/viewstyles.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vz;

namespace {

const QString kSkins = QStringLiteral("Vantrelzym.Room.Skins");

using test::colourDistance;
using test::kViewDevices;
using test::sceneRect;
using test::ViewDevice;

class RoomViewsTest : public ::testing::TestWithParam<ViewDevice> {
protected:
    void SetUp() override
    {
        const ViewDevice &d = GetParam();
        RoomContext::resetForTesting();
        OverlayBaseComponent::forgetAllSources();
        AppStorageManager::Instance().setStorageDirectory(storage.path());
        profile.reset(d.phone ? static_cast<DeviceProperties *>(new PhoneProperties)
                              : static_cast<DeviceProperties *>(new TabletProperties));
        RoomContext::setCurrentDeviceProperties(profile.get());
        test::applyStartupStyles(*profile, d.size);

        ASSERT_TRUE(test::showWindow(window, d, QColor(0x59, 0x59, 0x5B)));
    }
    void TearDown() override
    {
        test::resetStyles();
        RoomContext::setCurrentDeviceProperties(nullptr);
        StreamingDevicesManager::Instance()->setMicrophones({}, false);
        OverlayBaseComponent::forgetAllSources();
    }

    template <class T>
    T *make(const QString &type, QQuickItem *parent = nullptr, const QString &uri = kSkins)
    {
        T *view = factory->create<T>(uri, type, {}, parent ? parent : window.contentItem());
        EXPECT_NE(view, nullptr) << factory->errorString().toStdString();
        return view;
    }

    void settle() { test::settleWindow(vt, window); }
    QImage grab(const QString &what) { return test::grabWindow(vt, window, what, GetParam()); }

    PopUpComponent *openGenericPopUp(QQuickItem *owner, const QString &title,
                                     const QString &message)
    {
        auto *popup = make<PopUpComponent>(QStringLiteral("PopUpComponent"), owner);
        popup->setParentItem(nullptr); // made unplaced, as the room's openers do
        popup->setModalBlockOutAlpha(0.9);
        popup->setMessageTitle(title);
        popup->setMessageText(message);
        popup->setShowOKButton(true);
        popup->setOkButtonText(QStringLiteral("Stop sharing"));
        popup->setShowCancelButton(true);
        popup->setCancelButtonText(QStringLiteral("Cancel"));
        popup->open(owner, PopUpComponent::GENERIC_MESSAGE_POPUP, true);
        vt.advance(250);
        settle();
        return popup;
    }

    VirtualTime vt{16};
    QTemporaryDir storage;
    std::unique_ptr<DeviceProperties> profile;
    QQmlEngine engine;
    QQuickWindow window;
    ViewFactory *factory = ViewFactory::forEngine(&engine);
};

} // namespace

TEST_P(RoomViewsTest, PopUpWithAMessage)
{
    auto *owner = new QQuickItem(window.contentItem());
    owner->setSize(window.size());
    PopUpComponent *popup = openGenericPopUp(
        owner, QStringLiteral("Shared desktop"),
        QStringLiteral("Another participant is sharing a desktop on this board. Stop it?"));
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->parentItem(), owner);

    QQuickItem *box = popup->partItem(QStringLiteral("contentContainer"));
    QQuickItem *message = popup->partItem(QStringLiteral("lblMessage"));
    QQuickItem *ok = popup->partItem(QStringLiteral("okButton"));
    QQuickItem *cancel = popup->partItem(QStringLiteral("cancelButton"));
    ASSERT_TRUE(box && message && ok && cancel);
    const QRectF b = sceneRect(box);
    EXPECT_DOUBLE_EQ(b.width(), window.width() * 0.5) << "PopupWidthFactor of the owner's width";
    EXPECT_NEAR(b.center().x(), window.width() / 2.0, 1);
    EXPECT_NEAR(b.center().y(), window.height() / 2.0, 1);
    EXPECT_GT(message->height(), 0);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_TRUE(b.contains(sceneRect(ok)));
    EXPECT_GT(sceneRect(ok).top(), sceneRect(message).bottom());

    const QImage image = grab(QStringLiteral("popup-message"));
    // The block-out: the window's grey under black at 0.9.
    const QColor expected(qRound(0x59 * 0.1), qRound(0x59 * 0.1), qRound(0x5B * 0.1));
    EXPECT_LE(colourDistance(image.pixelColor(3, 3), expected), 3);
    // The box's white background inside the box, right of its title bar.
    const QPoint inside = (b.bottomLeft() + QPointF(4, -4)).toPoint();
    EXPECT_LE(colourDistance(image.pixelColor(inside), Qt::white), 8);
}

TEST_P(RoomViewsTest, PopUpWithACustomContent)
{
    auto *owner = new QQuickItem(window.contentItem());
    owner->setSize(window.size());
    auto *popup = make<PopUpComponent>(QStringLiteral("PopUpComponent"), owner);
    popup->setParentItem(nullptr);
    popup->setMessageTitle(QStringLiteral("Help"));
    popup->setMessageText(QStringLiteral("not shown: the content replaces the message"));
    popup->setShowOKButton(true);
    popup->setOkButtonText(QStringLiteral("OK"));

    // A content as a feature makes one: a QML item of the size the opener gives it.
    QQmlComponent maker(&engine);
    maker.setData("import QtQuick\n"
                  "Rectangle { color: \"#eaf4fa\"; radius: 6\n"
                  "  Text { anchors.centerIn: parent; text: \"Swipe sideways to change window\";"
                  "         font.pixelSize: 18; color: \"#333333\" } }\n",
                  QUrl(QStringLiteral("qrc:/test/Content.qml")));
    auto *content = qobject_cast<QQuickItem *>(maker.create());
    ASSERT_NE(content, nullptr) << maker.errorString().toStdString();
    const qreal width = std::round(window.width() * profile->BigPopupWidthFactor());
    const qreal height = std::round(window.height() * profile->BigPopupHeightFactor());
    content->setSize(QSizeF(width, height));
    popup->addContent(content);
    popup->open(owner, PopUpComponent::HELP_POPUP, true, true);
    vt.advance(250);
    settle();

    QQuickItem *box = popup->partItem(QStringLiteral("contentContainer"));
    QQuickItem *message = popup->partItem(QStringLiteral("lblMessage"));
    QQuickItem *holder = popup->partItem(QStringLiteral("customContentContainer"));
    ASSERT_TRUE(box && message && holder);
    EXPECT_DOUBLE_EQ(box->width(), width) << "as wide as the content";
    EXPECT_EQ(message->height(), 0);
    EXPECT_EQ(content->parentItem(), holder);
    EXPECT_DOUBLE_EQ(holder->height(), height);
    EXPECT_TRUE(sceneRect(box).contains(sceneRect(content)));
    grab(QStringLiteral("popup-content"));

    popup->close();
    vt.advance(250);
    EXPECT_EQ(content->parentItem(), nullptr) << "the content is let go";
    delete content;
}

TEST_P(RoomViewsTest, MainMenuWindowWithMeterEntryTooltipAndBadges)
{
    StreamingDevicesManager::Instance()->setMicrophones({QStringLiteral("Built-in")});
    auto *menu = make<MainMenuWindow>(QStringLiteral("MainMenuWindow"));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isVisible());
    const qreal H = window.height();
    settle();
    menu->initializeMenu(H);
    QQuickItem *titleRow = menu->partItem(QStringLiteral("titleRow"));
    ASSERT_NE(titleRow, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_DOUBLE_EQ(menu->y(), H - titleRow->height()) << "only the title row shows";
    EXPECT_DOUBLE_EQ(menu->width(), window.width());

    menu->showAudioFeedback();
    StreamingDevicesManager::Instance()->DefaultMic()->setActivityLevel(60);
    menu->addAudioSubscribersToMenu();
    menu->showNewChatMessageAnimation();
    menu->showNewDocumentAnimation();
    menu->showRecordingNotification();
    settle();
    // Opened as the room UI controller opens it: the whole menu above the bottom edge.
    menu->setY(H - menu->height());
    vt.advance(300);
    settle();

    QQuickItem *meter = menu->partItem(QStringLiteral("audioFeedbackControl"));
    QQuickItem *entry = menu->partItem(QStringLiteral("audioSubscribersContainer"));
    QQuickItem *row = menu->partItem(QStringLiteral("notifications"));
    ASSERT_TRUE(meter && entry && row);
    EXPECT_NEAR(meter->width(), menu->partItem(QStringLiteral("notificationsLeft"))->width() / 10,
                0.01);
    EXPECT_DOUBLE_EQ(meter->property("activity").toDouble(), 60);
    EXPECT_GT(entry->width(), 0);
    ASSERT_TRUE(menu->chatNotification() && menu->documentNotification());
    EXPECT_DOUBLE_EQ(menu->chatNotification()->width(), row->width() / 10);
    EXPECT_DOUBLE_EQ(menu->chatNotification()->height(), row->height());
    EXPECT_EQ(row->childItems().first(), menu->chatNotification());

    // The tooltip sits above its entry with its bottom edge p above the entry's top.
    TooltipControl *tip = menu->audioSubscribersTooltip();
    ASSERT_NE(tip, nullptr);
    const QRectF t = sceneRect(tip);
    const QRectF e = sceneRect(entry);
    const qreal p = CommonUIStyles::Instance()->BaseContainerPadding();
    EXPECT_NEAR(t.bottom(), e.top() - p, 0.5);
    EXPECT_GE(t.left(), 0);
    EXPECT_LE(t.right(), window.width());
    EXPECT_DOUBLE_EQ(tip->opacity(), 1);
    EXPECT_TRUE(menu->partItem(QStringLiteral("recordingNotification"))->isVisible());
    for (const char *name :
         {"mainMenuRecordingIcon", "mainMenuExitIcon", "mainMenuHelpIcon", "mainMenuConfigIcon",
          "mainMenuParticipantsIcon", "mainMenuRaiseHandIcon"}) {
        QQuickItem *item = menu->partItem(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(QRectF(0, 0, window.width(), window.height()).contains(sceneRect(item)))
            << name << " on screen";
    }
    grab(QStringLiteral("mainmenu"));

    vt.advance(5500);
    EXPECT_DOUBLE_EQ(tip->opacity(), 0) << "faded out 5000 ms after its placement";
}

TEST_P(RoomViewsTest, RoomViewWithItsMenuOpenAndAGenericPopUp)
{
    auto *room = make<RoomComponent>(QStringLiteral("RoomComponent"));
    ASSERT_NE(room, nullptr);
    const qreal W = window.width();
    const qreal H = window.height();
    EXPECT_EQ(room->size(), QSizeF(W, H));
    ASSERT_TRUE(room->chatWindow() && room->videoWindow() && room->whiteboardWindow());
    ASSERT_TRUE(room->mainMenuWindow() && room->recordingComponent() && room->mainMenuBlackOut());
    ASSERT_TRUE(room->documentsListWindow() && room->whiteboardSelectionComponent() &&
                room->participantsListWindow() && room->pollVotingWindow() &&
                room->permissionSettings() && room->whiteboardOptions());
    ASSERT_NE(room->streamingController(), nullptr);
    EXPECT_EQ(room->stackedParts().size(), 12) << "every stacked part exists";
    const QList<QQuickItem *> stacked = room->stackedParts();
    for (int i = 1; i < stacked.size(); ++i)
        EXPECT_LT(stacked[i - 1]->z(), stacked[i]->z());

    // Laid out as the room UI controller's first layout does it.
    settle();
    MainMenuWindow *menu = room->mainMenuWindow();
    menu->initializeMenu(H);
    room->streamingController()->initialize(GetParam().phone);
    const qreal p = CommonUIStyles::Instance()->BaseContainerPadding();
    const qreal m = RoomContext::VideosMinWidth() + 4 * p;
    room->leftColumn()->setWidth(W);
    room->centerColumn()->setWidth(GetParam().phone ? W : m);
    room->rightColumn()->setWidth(GetParam().phone ? W : W - m);
    room->windowsContainer()->setX(-W);
    EXPECT_DOUBLE_EQ(room->videoWindow()->width(), room->centerColumn()->width())
        << "a window takes its column's width";

    room->setLogo(QStringLiteral("qrc:/Vantrelzym/Room/Ui/images/participants.png"));
    menu->addAudioSubscribersToMenu();
    menu->showNewChatMessageAnimation();
    menu->showRecordingNotification();
    // The menu opened: whole menu on screen, the darkening view at 0.8 behind it.
    room->mainMenuBlackOut()->setVisible(true);
    room->mainMenuBlackOut()->setOpacity(0.8);
    settle();
    menu->setY(H - menu->height());
    vt.advance(300);
    settle();
    const QImage menuOnly = grab(QStringLiteral("room-menu"));
    EXPECT_LT(menuOnly.pixelColor(int(W / 2), 5).lightness(), 60) << "the room is darkened";

    PopUpComponent *popup =
        openGenericPopUp(room, QStringLiteral("Recording"),
                         QStringLiteral("The recording could not be started. Please try again."));
    ASSERT_EQ(popup->parentItem(), room);
    EXPECT_GT(popup->z(), stacked.last()->z()) << "pop-ups show above every part";
    EXPECT_TRUE(RoomContext::IsShowingPopUp());
    EXPECT_DOUBLE_EQ(popup->partItem(QStringLiteral("contentContainer"))->width(), W * 0.5);
    grab(QStringLiteral("room"));
}

// A room at rest, laid out, with its menu closed and nothing being shown: no animation runs
// (an endless one would redraw the window every frame while the user only watches).
TEST_P(RoomViewsTest, NoAnimationRunsInARoomAtRest)
{
    auto *room = make<RoomComponent>(QStringLiteral("RoomComponent"));
    ASSERT_NE(room, nullptr);
    settle();
    room->mainMenuWindow()->initializeMenu(window.height());
    room->streamingController()->initialize(GetParam().phone);
    room->mainMenuWindow()->showRecordingNotification();
    vt.advance(2000);
    settle();
    EXPECT_FALSE(vt.animationsRunning());
}

TEST_P(RoomViewsTest, EdgeStripReturnsToRestWhenItsGrabIsTaken)
{
    auto *room = make<RoomComponent>(QStringLiteral("RoomComponent"));
    ASSERT_NE(room, nullptr);
    EdgeStrip *strip = room->swapHandlerRightView();
    ASSERT_NE(strip, nullptr);
    const qreal rest = RoomComponent::edgeStripRestWidth();
    EXPECT_DOUBLE_EQ(strip->width(), rest);
    EXPECT_DOUBLE_EQ(strip->x(), window.width() - rest);

    const QPoint onStrip(window.width() - int(rest / 2), window.height() / 3);
    QTest::mousePress(&window, Qt::LeftButton, {}, onStrip);
    EXPECT_TRUE(strip->isPressed());
    EXPECT_DOUBLE_EQ(strip->x(), 0);
    EXPECT_DOUBLE_EQ(strip->width(), window.width());
    // Another handler takes the grab (a cancelled touch does the same).
    strip->ungrabMouse();
    EXPECT_FALSE(strip->isPressed());
    EXPECT_DOUBLE_EQ(strip->width(), rest);
    EXPECT_DOUBLE_EQ(strip->x(), window.width() - rest);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, onStrip);
    EXPECT_DOUBLE_EQ(strip->width(), rest);
}

INSTANTIATE_TEST_SUITE_P(Devices, RoomViewsTest, ::testing::ValuesIn(kViewDevices),
                         [](const auto &info) { return std::string(info.param.name); });
