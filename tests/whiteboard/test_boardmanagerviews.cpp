// The board manager's content in the skinned whiteboard window, on a phone and on a tablet: a
// shared video with strokes over its fitted picture and its controls, and a shared desktop with
// strokes, at its own size and fitted. The views are the ones the board manager makes. The
// video's picture draws only through the RHI, so its case runs on the X display (run-on-xvfb).
// Images go to build/artifacts/board-manager-<state>-<device>.png.
#include "boardparts.h"
#include "gateway/entities/streaminfo.h"
#include "gateway/entities/userdto.h"
#include "gateway/gateways/whiteboardgateway.h"
#include "platform/i18n/texts.h"
#include "platform/media/httpprogressivestream.h"
#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "room/components/overlaybasecomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/ui/mainmenuwindow.h"
#include "shell/properties/phoneproperties.h"
#include "shell/properties/tabletproperties.h"
#include "support/offscreenview.h"
#include "support/viewstyles.h"
#include "video/scriptedstream.h"
#include "whiteboard/strokelayeritem.h"
#include "whiteboard/video/desktopsharingcomponent.h"
#include "whiteboard/video/videoplayercomponent.h"
#include "whiteboard/video/videoplayercontrols.h"
#include "whiteboard/whiteboardcontroller.h"
#include "whiteboard/whiteboardwindow.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace vz;

namespace {

// Runs each case once per view device, on a bare room that SetUp builds around a skinned
// whiteboard window. The cases call the room's whiteboard controller directly and send strokes
// through the gateway singleton, then compare the stroke layer's position and scale with those of
// the player or desktop view. The desktop case also reads pixels back from the grabbed window.
// Much of the state sits in statics (room context, styles, default stream factory), so SetUp and
// TearDown have to mirror each other.
const QString kSkins = QStringLiteral("Vantrelzym.Whiteboard.Skins");
const QString One = QStringLiteral("_whiteboard");
const QString Two = QStringLiteral("_whiteboard_two");
using test::ViewDevice;

// The platform name alone is not enough: Qt Quick can run its software renderer on X too, and that
// one has no RHI. An unset variable reads as an empty byte array, which differs from "software"
// and so counts as able to draw.
bool drawsVideo()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           qgetenv("QT_QUICK_BACKEND") != "software";
}

// Two thick diagonals, red from (60, 60) and blue from (300, 80), in content units.
QJsonArray strokeCommands()
{
    // The start point appears twice, in the segment and again before its extent of 200 by 120. Red
    // therefore runs from (60, 60) to (260, 180), with its middle at (160, 120), the point the
    // desktop case samples.
    const auto draw = [](int counter, const QString &name, double x, double y, double colour) {
        return QJsonArray{
            QStringLiteral("whiteboard"), 0, QStringLiteral("draw"),
            QJsonArray{QStringLiteral("paint"),
                       QJsonArray{QJsonArray{QStringLiteral("point"), x, y, x + 200, y + 120}}, 0,
                       8, colour, counter, x, y, 200, 120, name}};
    };
    return QJsonArray{draw(0, QStringLiteral("a"), 60, 60, double(0xE03030)),
                      draw(1, QStringLiteral("b"), 300, 80, double(0x3050E0))};
}

class BoardManagerViews : public ::testing::TestWithParam<ViewDevice> {
protected:
    void SetUp() override
    {
        const ViewDevice &d = GetParam();
        // These statics outlive a case, so they are cleared here as well as in TearDown, and a
        // case starts alike whichever ran before it.
        RoomContext::resetForTesting();
        OverlayBaseComponent::forgetAllSources();
        Texts::Instance()->setLocale(QStringLiteral("en_US"));
        // The two branches have different pointer types, so both are cast to the base to give the
        // conditional one type.
        profile.reset(d.phone ? static_cast<DeviceProperties *>(new PhoneProperties)
                              : static_cast<DeviceProperties *>(new TabletProperties));
        // The context gets a plain pointer while the fixture keeps ownership, so TearDown has to
        // take it back before profile is destroyed.
        RoomContext::setCurrentDeviceProperties(profile.get());
        // The video case relies on this user being a teacher when it expects the player's controls
        // to be shown.
        RoomContext::setCurrentUser(std::make_shared<UserDTO>(
            QJsonObject{{QStringLiteral("clientId"), QStringLiteral("c-1")},
                        {QStringLiteral("isTeacher"), true},
                        {QStringLiteral("isAllowedToWriteInWhiteboard"), true}}));
        test::applyStartupStyles(*profile, d.size);
        // A fatal failure here skips the case's body, but googletest still calls TearDown, which
        // therefore has to cope with a room that was never made.
        ASSERT_TRUE(test::showWindow(window, d, QColor(0x59, 0x59, 0x5B)));
        // The caller gets ownership of the stream and the fixture keeps only a plain pointer for
        // scripting it. A further call overwrites that pointer, so it refers to the latest stream
        // made.
        VideoPlayerComponent::setDefaultStreamFactory([this] {
            auto s = std::make_unique<test::ScriptedStream>(log);
            stream = s.get();
            return s;
        });

        // A bare room whose whiteboard window is the skinned one; the board manager makes its
        // players and desktop views in the room's engine.
        room = std::make_unique<RoomComponent>();
        // An object constructed in C++ has no QML context of its own; with the root context set,
        // the engine can be found from the room.
        QQmlEngine::setContextForObject(room.get(), engine.rootContext());
        room->setParentItem(window.contentItem());
        room->setSize(window.size());
        auto *menu = test::boardPart<MainMenuWindow>(room.get(), QStringLiteral("mainMenuWindow"));
        test::boardPart<QQuickItem>(menu, QStringLiteral("titleRow"))->setHeight(60);
        test::boardPart<QQuickItem>(menu, QStringLiteral("notifications"));
        QQuickItem *container =
            test::boardPart<QQuickItem>(room.get(), QStringLiteral("windowsContainer"));
        container->setSize(window.size());
        board = factory->create<WhiteboardWindow>(kSkins, QStringLiteral("WhiteboardWindow"), {},
                                                  container);
        ASSERT_NE(board, nullptr) << factory->errorString().toStdString();
        board->setObjectName(QStringLiteral("whiteboardWindow"));
        board->setSize(window.size());
        // Comes after the named parts and the board are in place under the room, and before the
        // controller is fetched from it.
        room->completeBare();
        boards = room->whiteboardController();
        ASSERT_NE(boards, nullptr);
        test::settleWindow(vt, window);
    }
    void TearDown() override
    {
        // The room goes first, while the properties, user and styles it was built with are still
        // set.
        room.reset();
        // The test's factory captured this fixture, so it must not stay installed once the fixture
        // is gone.
        VideoPlayerComponent::setDefaultStreamFactory(media::HttpProgressiveStream::factory());
        test::resetStyles();
        RoomContext::setCurrentDeviceProperties(nullptr);
        OverlayBaseComponent::forgetAllSources();
        RoomContext::resetForTesting();
    }
    void strokes()
    {
        // The commands name no board, so where they land depends on the current one. The desktop
        // case selects board two before calling this.
        for (const QJsonValue &command : strokeCommands())
            WhiteboardGateway::Instance().sendVarsToWhiteboard(command);
    }
    StrokeLayerItem *layer(const QString &id) const
    {
        // The cast gives null for a part of another class, so the cases assert on the layer before
        // they use it.
        return qobject_cast<StrokeLayerItem *>(
            board->boardPart(QStringLiteral("_strokes_container"), id));
    }
    QImage grab(const QString &what)
    {
        test::settleWindow(vt, window);
        return test::grabWindow(vt, window, QStringLiteral("board-manager-") + what, GetParam());
    }
    // The colour of the window at a point of a board's content container.
    QColor at(const QImage &image, const QString &id, QPointF point) const
    {
        const QPointF scene =
            board->boardPart(QStringLiteral("_data_container"), id)->mapToScene(point);
        // Scene positions are in logical units and the image is in device pixels. With a window
        // 400 wide and an image 800 wide the ratio is 2, and scene point (160, 120) reads pixel
        // (320, 240).
        const qreal dpr = image.width() / qreal(window.width());
        return image.pixelColor(int(scene.x() * dpr), int(scene.y() * dpr));
    }

    // Members are destroyed in reverse order, so the clock outlasts the engine, the window and the
    // room.
    VirtualTime vt{16};
    std::unique_ptr<DeviceProperties> profile;
    QQmlEngine engine;
    QQuickWindow window;
    // Its initialiser uses the engine, so it has to stay declared below it.
    ViewFactory *factory = ViewFactory::forEngine(&engine);
    std::unique_ptr<RoomComponent> room;
    // This pointer, boards and stream own nothing; use them only while the room is alive, between
    // SetUp and TearDown.
    WhiteboardWindow *board = nullptr;
    WhiteboardController *boards = nullptr;
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    test::ScriptedStream *stream = nullptr;
};

} // namespace

TEST_P(BoardManagerViews, AVideoWithItsStrokes)
{
    if (!drawsVideo())
        GTEST_SKIP() << "a VideoOutput draws only through the RHI (run-on-xvfb)";
    boards->loadVideo(QJsonObject{{QStringLiteral("url"), QStringLiteral("http://h.test/v.mp4")},
                                  {QStringLiteral("currentTime"), 0},
                                  {QStringLiteral("key"), QStringLiteral("v.mp4")}});
    VideoPlayerComponent *player = boards->videoPlayer(One);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->partItem(QStringLiteral("videoHolder")), nullptr) << "the skinned player";
    // Set by the factory when the player asks for its stream; the script below cannot run without
    // it.
    ASSERT_TRUE(stream);
    stream->metaData(125);
    stream->download(1000, 1000);
    strokes();
    // The first frame comes after the strokes, so the checks below also cover strokes that were
    // there before the picture.
    stream->showFrame(QSize(640, 360));
    vt.advance(1000);
    ASSERT_NE(layer(One), nullptr);
    EXPECT_TRUE(layer(One)->isVisible());
    // The fitted scale depends on the device's size, so the layer is compared with the player's
    // own value and not with a fixed number.
    const double scale = player->CurrentVideoScale();
    EXPECT_DOUBLE_EQ(layer(One)->contentScale(), scale);
    EXPECT_TRUE(player->playerControls()->showPlayer()) << "shown to a teacher";
    // The strokes lie where the picture shows.
    const QQuickItem *holder = player->partItem(QStringLiteral("videoHolder"));
    EXPECT_EQ(layer(One)->position(), holder->mapToItem(player, QPointF()));
    grab(QStringLiteral("video"));

    // The video starts fitted, so the double tap takes it to scale 1; the desktop starts at 1 and
    // goes the other way.
    boards->doubleTap(); // its own size
    EXPECT_DOUBLE_EQ(player->CurrentVideoScale(), 1);
    QQuickItem *scroller = player->partItem(QStringLiteral("scroller"));
    ASSERT_NE(scroller, nullptr);
    // Wider than a phone's board: scrolled along, the strokes stay on the picture.
    if (scroller->property("contentWidth").toReal() > scroller->width()) {
        // Scrolling by 120 moves the content 120 to the left, hence the layer's x of -120. On a
        // board wide enough for the picture this step is passed over.
        scroller->setProperty("contentX", 120);
        EXPECT_DOUBLE_EQ(layer(One)->x(), -120);
    }
    EXPECT_EQ(layer(One)->position(), holder->mapToItem(player, QPointF()));
    grab(QStringLiteral("video-native"));
}

TEST_P(BoardManagerViews, ADesktopWithItsStrokesNativeAndFitted)
{
    QQmlComponent component(&engine);
    // Neither end of the gradient is close to the stroke's red, so a red sample comes from the
    // stroke and not from the picture. The size matches the one announced in the stream info
    // below.
    component.setData("import QtQuick\n"
                      "Rectangle { property size pictureSize: Qt.size(1600, 1000)\n"
                      "  gradient: Gradient { GradientStop { position: 0; color: 'steelblue' }\n"
                      "                       GradientStop { position: 1; color: 'orange' } } }\n",
                      QUrl());
    auto *picture = qobject_cast<QQuickItem *>(component.create());
    ASSERT_TRUE(picture) << component.errorString().toStdString();
    StreamInfo info;
    info.StreamPublishedName = QStringLiteral("d1");
    info.HasDesktopSharing = true;
    info.DesktopSharingWhiteboardId = Two;
    info.DesktopSharingWidth = 1600;
    info.DesktopSharingHeight = 1000;
    boards->notifyNewDesktopSharing(info, picture);
    // The sharing names its board in the info, but the strokes and the double tap do not, so board
    // two has to be the current one.
    boards->whiteboardSelected(Two);
    strokes();
    vt.advance(1000);
    DesktopSharingComponent *view = boards->desktopView(Two);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->partItem(QStringLiteral("videoHolder")), nullptr) << "the skinned view";
    EXPECT_DOUBLE_EQ(view->CurrentVideoScale(), 1);
    ASSERT_NE(layer(Two), nullptr);
    EXPECT_TRUE(layer(Two)->isVisible());
    const QImage native = grab(QStringLiteral("desktop"));
    // The red stroke's middle (content 160, 120) over the picture at its own size.
    const QPointF red = layer(Two)->position() + QPointF(160, 120);
    // A tolerance is used because the drawn pixel need not match the stroke's colour exactly.
    EXPECT_LT(test::colourDistance(at(native, Two, red), QColor(0xE0, 0x30, 0x30)), 60)
        << at(native, Two, red).name().toStdString();

    boards->doubleTap();
    vt.advance(1000);
    const double scale = view->CurrentVideoScale();
    EXPECT_LT(scale, 1);
    EXPECT_DOUBLE_EQ(layer(Two)->contentScale(), scale);
    // A fitted picture lies inside the board, so its layer cannot start at a negative position as
    // a scrolled one does.
    EXPECT_GE(layer(Two)->x(), 0);
    EXPECT_GE(layer(Two)->y(), 0);
    const QImage fitted = grab(QStringLiteral("desktop-fitted"));
    // Only the offset within the content is scaled; the layer's position is already in the board's
    // units. At a scale of 0.5 the offset (160, 120) would become (80, 60).
    const QPointF scaledRed = layer(Two)->position() + QPointF(160, 120) * scale;
    EXPECT_LT(test::colourDistance(at(fitted, Two, scaledRed), QColor(0xE0, 0x30, 0x30)), 60)
        << at(fitted, Two, scaledRed).name().toStdString();
    boards->notifyDesktopSharingRemoved(info);
}

// The device name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Devices, BoardManagerViews, ::testing::ValuesIn(test::kViewDevices),
                         [](const auto &info) { return std::string(info.param.name); });
