// The room UI's skinned views offscreen at a phone size (390 x 844) and a tablet size
// (1024 x 768): the help, iOS-warning and exit contents in the room's pop-up, and the room
// view with each column in front. Images go to build/artifacts; checks are on geometry, the
// rows' taps and flat fills.
#include "platform/time/virtualtime.h"
#include "platform/ui/uiitem.h"
#include "platform/ui/viewfactory.h"
#include "room/components/closeroomcheckevent.h"
#include "room/components/exitroomcomponent.h"
#include "room/components/helpcomponent.h"
#include "room/components/ioswarningcomponent.h"
#include "room/components/overlaybasecomponent.h"
#include "room/components/popupcomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/columnnavigation.h"
#include "room/controllers/swipegestureevent.h"
#include "room/controllers/swipegesturesource.h"
#include "room/controllers/uicontroller.h"
#include "room/storage/appstoragemanager.h"
#include "room/storage/showonstartupcheck.h"
#include "room/ui/mainmenuwindow.h"
#include "room/windows/baselayoutwindow.h"
#include "shell/commons/commonuistyles.h"
#include "shell/properties/phoneproperties.h"
#include "shell/properties/tabletproperties.h"
#include "support/offscreenview.h"
#include "support/testenv.h"
#include "support/viewstyles.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vz;
using vz::test::kViewDevices;
using vz::test::sceneRect;
using vz::test::ViewDevice;

namespace {

const QString kSkins = QStringLiteral("Vantrelzym.Room.Skins");

class RoomUiViewsTest : public ::testing::TestWithParam<ViewDevice> {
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
        OverlayBaseComponent::forgetAllSources();
    }

    template <class T> T *make(const QString &type, QQuickItem *parent = nullptr)
    {
        T *view = factory->create<T>(kSkins, type, {}, parent);
        EXPECT_NE(view, nullptr) << factory->errorString().toStdString();
        return view;
    }

    QImage grab(const QString &what)
    {
        vt.advance(50);
        const QImage image = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        image.save(test::artifactsDir() +
                   QStringLiteral("/%1-%2.png").arg(what, QLatin1String(GetParam().name)));
        return image;
    }

    // A pop-up on the window showing `content`, sized as the opener sizes it.
    PopUpComponent *showInPopUp(QQuickItem *content, bool big, const QString &title)
    {
        auto *owner = new QQuickItem(window.contentItem());
        owner->setSize(window.size());
        auto *popup = make<PopUpComponent>(QStringLiteral("PopUpComponent"));
        popup->setParent(owner);
        popup->setMessageTitle(title);
        popup->setShowOKButton(true);
        popup->setOkButtonText(QStringLiteral("OK"));
        content->setWidth(owner->width() * (big ? profile->BigPopupWidthFactor()
                                                : profile->SmallPopupWidthFactor()));
        content->setHeight(owner->height() * (big ? profile->BigPopupHeightFactor()
                                                  : profile->SmallPopupHeightFactor()));
        popup->addContent(content);
        popup->open(owner, PopUpComponent::HELP_POPUP, true);
        vt.advance(250);
        window.grabWindow();
        return popup;
    }

    // A tap in the middle of an item, in scene coordinates.
    void tap(QQuickItem *item)
    {
        const QPoint at = sceneRect(item).center().toPoint();
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at);
        vt.advance(20);
    }

    VirtualTime vt{16};
    QTemporaryDir storage;
    std::unique_ptr<DeviceProperties> profile;
    QQmlEngine engine;
    QQuickWindow window;
    ViewFactory *factory = ViewFactory::forEngine(&engine);
};

} // namespace

TEST_P(RoomUiViewsTest, HelpContentInItsPopUp)
{
    auto *help = make<HelpComponent>(QStringLiteral("HelpComponent"));
    ASSERT_NE(help, nullptr);
    help->setShowOnStartupChecked(true);
    QList<bool> raised;
    help->on<ShowOnStartupCheck>(ShowOnStartupCheck::EVENT_SHOWONSTART,
                                 [&](ShowOnStartupCheck &e) { raised << e.Checked(); });
    PopUpComponent *popup = showInPopUp(help, true, QStringLiteral("Welcome to the room"));
    for (const char *name : {"helpMainMenu", "helpVideoMenu", "helpSwipe", "showHelpContainer",
                             "showHelpCheckbox", "showHelpText"})
        EXPECT_NE(help->partItem(QLatin1String(name)), nullptr) << name;
    EXPECT_DOUBLE_EQ(popup->PopupWidth(), help->width()) << "the box is as wide as the content";
    QQuickItem *row = help->partItem(QStringLiteral("showHelpContainer"));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(sceneRect(help).contains(sceneRect(row)));
    grab(QStringLiteral("popup-help"));

    // Two taps on the row: false, then true.
    tap(row);
    tap(row);
    EXPECT_EQ(raised, (QList<bool>{false, true}));
}

TEST_P(RoomUiViewsTest, IosWarningContentInItsPopUp)
{
    auto *warning = make<IosWarningComponent>(QStringLiteral("IosWarningComponent"));
    ASSERT_NE(warning, nullptr);
    showInPopUp(warning, true, QStringLiteral("Before you broadcast"));
    for (const char *name : {"iconContainer", "warningIcon", "recIcon", "firstParagraph",
                             "secondParagraph", "dontShowWarningAgainContainer",
                             "dontShowWarningAgainCheckbox", "dontShowWarningAgainText"})
        EXPECT_NE(warning->partItem(QLatin1String(name)), nullptr) << name;
    grab(QStringLiteral("popup-ioswarning"));
    tap(warning->partItem(QStringLiteral("dontShowWarningAgainContainer")));
    EXPECT_TRUE(warning->DontShowIosWarningAgainChecked());
}

TEST_P(RoomUiViewsTest, ExitContentInItsPopUp)
{
    auto *exit = make<ExitRoomComponent>(QStringLiteral("ExitRoomComponent"));
    ASSERT_NE(exit, nullptr);
    QList<bool> raised;
    exit->on<CloseRoomCheckEvent>(CloseRoomCheckEvent::EVENT_CLOSEROOMCHECK,
                                  [&](CloseRoomCheckEvent &e) { raised << e.Checked(); });
    showInPopUp(exit, false, QStringLiteral("Leave the room?"));
    QQuickItem *row = exit->partItem(QStringLiteral("closeRoomContainer"));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isVisible());
    grab(QStringLiteral("popup-exit"));
    tap(row);
    tap(row);
    EXPECT_EQ(raised, (QList<bool>{true, false}));

    exit->setCloseRoomShown(false);
    EXPECT_FALSE(row->isVisible());
}

TEST_P(RoomUiViewsTest, RoomWithEachColumnInFront)
{
    RoomContext::setVideosMinWidth(window.width() / 4.0);
    auto *room = make<RoomComponent>(QStringLiteral("RoomComponent"), window.contentItem());
    ASSERT_NE(room, nullptr);
    UIController *ui = room->uiController();
    ASSERT_NE(ui, nullptr);
    ui->initializeRoomLayout();
    auto settle = [&] {
        vt.advance(400);
        window.grabWindow();
    };
    settle();
    const qreal W = window.width();
    // The window in front: on the screen from its left edge, and which windows are focused.
    auto expectFront = [&](BaseLayoutWindow *front, qreal width, const char *what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(room->centerWindow(), front);
        const QRectF r = sceneRect(front);
        EXPECT_NEAR(r.left(), 0, 0.5);
        EXPECT_NEAR(r.width(), width, 0.5);
        EXPECT_TRUE(front->IsOnFocus() || !GetParam().phone);
        grab(QStringLiteral("room-%1").arg(QLatin1String(what)));
    };

    if (GetParam().phone) {
        expectFront(room->videoWindow(), W, "video");
        ui->moveWindowColumnsLeft();
        settle();
        expectFront(room->whiteboardWindow(), W, "whiteboard");
        ui->moveWindowColumnsLeft();
        settle();
        expectFront(room->chatWindow(), W, "chat");
        return;
    }
    // A tablet starts with the video window beside the board.
    const qreal m = ui->getMinWindowWidth(QStringLiteral("videoWindow"), W);
    expectFront(room->videoWindow(), m, "video-and-whiteboard");
    EXPECT_NEAR(sceneRect(room->whiteboardWindow()).left(), m, 0.5);
    EXPECT_NEAR(sceneRect(room->whiteboardWindow()).right(), W, 0.5);
    ui->moveWindowColumnsRight();
    settle();
    expectFront(room->videoWindow(), W, "video");
    ui->setFocusOnChatWindow();
    settle();
    expectFront(room->chatWindow(), W, "chat");
    ui->initializeRoomLayout();
    ui->moveWindowColumnsLeft();
    settle();
    expectFront(room->whiteboardWindow(), W, "whiteboard");
}

// The skinned room driven with the mouse, as on the desktop: a drag moves the columns, a click
// on the menu's title bar opens the menu and a click on the blackout closes it.
TEST_P(RoomUiViewsTest, MouseDragsAndClicksOnTheSkinnedRoom)
{
    RoomContext::setVideosMinWidth(window.width() / 4.0);
    auto *room = make<RoomComponent>(QStringLiteral("RoomComponent"), window.contentItem());
    ASSERT_NE(room, nullptr);
    UIController *ui = room->uiController();
    ui->initializeRoomLayout();
    vt.advance(400);
    window.grabWindow();
    const QSize size = window.size();

    auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 4; ++i) {
            vt.advance(30);
            QTest::mouseMove(&window, from + (to - from) * i / 4);
        }
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, to);
        vt.advance(400);
        window.grabWindow();
    };
    // Over the video window, towards the left: the board comes to the front.
    const QPoint onVideo = sceneRect(room->videoWindow()).center().toPoint();
    drag(onVideo, onVideo - QPoint(size.width() / 3, 0));
    EXPECT_EQ(room->centerWindow(), room->whiteboardWindow());
    EXPECT_NEAR(sceneRect(room->whiteboardWindow()).left(), 0, 0.5);

    MainMenuWindow *menu = room->mainMenuWindow();
    QQuickItem *title = menu->partItem(QStringLiteral("menuTitle"));
    ASSERT_NE(title, nullptr);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, sceneRect(title).center().toPoint());
    EXPECT_TRUE(RoomContext::IsMainMenuVisible());
    vt.advance(300);
    EXPECT_NEAR(menu->y() + menu->height(), size.height(), 0.5) << "the whole menu shows";
    grab(QStringLiteral("room-menu-open"));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(size.width() / 2, 20));
    EXPECT_FALSE(RoomContext::IsMainMenuVisible());
}

// Closed, the menu shows its whole title bar at the bottom edge, and every close brings it back
// exactly where the entry put it.
TEST_P(RoomUiViewsTest, TheClosedMenuReturnsToItsEntryPosition)
{
    auto *room = make<RoomComponent>(QStringLiteral("RoomComponent"), window.contentItem());
    ASSERT_NE(room, nullptr);
    room->uiController()->initializeRoomLayout();
    vt.advance(400);
    window.grabWindow();
    MainMenuWindow *menu = room->mainMenuWindow();
    QQuickItem *title = menu->partItem(QStringLiteral("menuTitle"));
    ASSERT_NE(title, nullptr);
    const qreal atEntry = menu->y();
    const qreal H = window.height();
    EXPECT_LE(sceneRect(title).bottom(), H + 0.5) << "the label is not cut off";
    for (int round = 1; round <= 3; ++round) {
        room->uiController()->showMainMenu();
        vt.advance(400);
        ASSERT_TRUE(RoomContext::IsMainMenuVisible());
        EXPECT_NEAR(menu->y() + menu->height(), H, 0.5) << "round " << round;
        room->uiController()->showMainMenu();
        vt.advance(400);
        ASSERT_FALSE(RoomContext::IsMainMenuVisible());
        EXPECT_DOUBLE_EQ(menu->y(), atEntry) << "round " << round;
        EXPECT_LE(sceneRect(title).bottom(), H + 0.5) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, RoomUiViewsTest, ::testing::ValuesIn(kViewDevices),
                         [](const auto &info) { return std::string(info.param.name); });

// Mouse drags on a window as the desktop client gets them: strokes over the room swipe,
// strokes over another screen above it, or while the room is hidden, do not.
TEST(RoomUiWindowStrokes, OnlyTheRoomsOwnStrokesSwipe)
{
    VirtualTime vt{16};
    QQuickWindow window;
    window.resize(600, 400);
    auto *room = new UiItem(window.contentItem());
    room->setSize({600, 400});
    auto *column = new UiItem(room);
    column->setFlag(QQuickItem::ItemHasContents);
    column->setSize({600, 400});
    auto *overlay = new QQuickItem(window.contentItem());
    overlay->setFlag(QQuickItem::ItemHasContents);
    overlay->setPosition({300, 0});
    overlay->setSize({300, 400});
    SwipeGestureSource source(room);
    QStringList swipes;
    room->addEventListener(SwipeGestureEvent::EVENT_GESTURESWIPE, [&](Event &e) {
        swipes << QString::number(static_cast<SwipeGestureEvent &>(e).offsetX());
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 4; ++i) {
            vt.advance(20);
            QTest::mouseMove(&window, from + (to - from) * i / 4);
        }
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, to);
    };
    drag({250, 200}, {50, 200});
    EXPECT_EQ(swipes, QStringList{"-1"}) << "a mouse drag over the room is a swipe";
    drag({500, 200}, {320, 200});
    EXPECT_EQ(swipes.size(), 1) << "the other screen above the room takes its own strokes";
    room->setVisible(false);
    drag({250, 200}, {50, 200});
    EXPECT_EQ(swipes.size(), 1) << "a hidden room swipes nothing";
    room->setVisible(true);
    QTest::mousePress(&window, Qt::RightButton, Qt::NoModifier, {250, 200});
    QTest::mouseRelease(&window, Qt::RightButton, Qt::NoModifier, {50, 200});
    EXPECT_EQ(swipes.size(), 1) << "only the left button drags";
    drag({50, 200}, {250, 200});
    EXPECT_EQ(swipes, (QStringList{"-1", "1"}));
}
