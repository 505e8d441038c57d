// The shared video player's skins on the X display for video (Xvfb, Mesa's software OpenGL):
// the picture with its controls playing, paused and half downloaded, and the shared desktop
// native and fitted, on a phone and on a tablet. Images go to build/artifacts.
#include "gateway/entities/userdto.h"
#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "room/context/roomcontext.h"
#include "scriptedstream.h"
#include "support/offscreenview.h"
#include "whiteboard/video/desktopsharingcomponent.h"
#include "whiteboard/video/videoplayercomponent.h"
#include "whiteboard/video/videoplayercontrols.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace vz;
using test::ViewDevice;

namespace {

const QString kSkins = QStringLiteral("Vantrelzym.Whiteboard.Skins");

bool drawsVideo()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           qgetenv("QT_QUICK_BACKEND") != "software";
}

class VideoPlayerViews : public ::testing::TestWithParam<ViewDevice> {
protected:
    void SetUp() override
    {
        if (!drawsVideo())
            GTEST_SKIP() << "a VideoOutput draws only through the RHI (run-on-xvfb)";
        RoomContext::resetForTesting();
        RoomContext::setCurrentUser(std::make_shared<UserDTO>(
            QJsonObject{{QStringLiteral("clientId"), QStringLiteral("c-1")},
                        {QStringLiteral("isTeacher"), true}}));
        ASSERT_TRUE(test::showWindow(window, GetParam(), QColor(0x59, 0x59, 0x5B)));
    }
    void TearDown() override { RoomContext::resetForTesting(); }

    // The board: the window less a top bar.
    QRectF board() const { return QRectF(0, 60, window.width(), window.height() - 60); }
    template <class T> T *make(const QString &type)
    {
        auto *view = factory->create<T>(kSkins, type, {}, window.contentItem());
        EXPECT_NE(view, nullptr) << factory->errorString().toStdString();
        if (view) {
            view->setPosition(board().topLeft());
            view->setSize(board().size());
        }
        return view;
    }
    QImage grab(const QString &what)
    {
        test::settleWindow(vt, window);
        return test::grabWindow(vt, window, what, GetParam());
    }

    VirtualTime vt{16};
    QQmlEngine engine;
    QQuickWindow window;
    ViewFactory *factory = ViewFactory::forEngine(&engine);
};

TEST_P(VideoPlayerViews, PlayingPausedAndHalfDownloaded)
{
    auto log = std::make_shared<QStringList>();
    test::ScriptedStream *stream = nullptr;
    auto *player = make<VideoPlayerComponent>(QStringLiteral("VideoPlayerComponent"));
    auto *controls = make<VideoPlayerControls>(QStringLiteral("VideoPlayerControls"));
    ASSERT_TRUE(player && controls);
    controls->setZ(20);
    player->setStreamFactory([&] {
        auto s = std::make_unique<test::ScriptedStream>(log);
        stream = s.get();
        return s;
    });
    player->setPlayerControls(controls);
    player->showVideo(QVariantMap{{QStringLiteral("url"), QStringLiteral("http://h.test/v.mp4")}});
    ASSERT_TRUE(stream);
    ASSERT_TRUE(stream->sink()) << "the skin's VideoOutput takes the pictures";
    stream->metaData(125.7);
    stream->download(1000, 1000);
    stream->showFrame(QSize(640, 360));
    EXPECT_DOUBLE_EQ(player->CurrentVideoScale(),
                     std::min(board().width() / 640, board().height() / 360));
    controls->show();
    player->playVideo(30);
    stream->clock(42);
    vt.advance(600);
    EXPECT_TRUE(controls->isVideoPlaying());
    EXPECT_EQ(controls->timeText(), QStringLiteral("00:00:42"));
    const QImage playing = grab(QStringLiteral("video-player-playing"));
    // The picture's first bar (white) shows at the holder's left edge, centred vertically.
    const QRectF holder = test::sceneRect(player->partItem(QStringLiteral("videoHolder")));
    const qreal dpr = playing.width() / qreal(window.width());
    const QColor left = playing.pixelColor(int((holder.x() + holder.width() / 32) * dpr),
                                           int((holder.y() + holder.height() / 4) * dpr));
    EXPECT_LT(test::colourDistance(left, Qt::white), 40) << left.name().toStdString();

    player->pauseVideo(42);
    EXPECT_FALSE(controls->isVideoPlaying());
    grab(QStringLiteral("video-player-paused"));

    stream->download(500, 1000);
    controls->forceMuteVideo(true);
    vt.advance(100);
    // A fresh stream to the overlay restarts nothing, so the bar shows what the stream says.
    EXPECT_DOUBLE_EQ(controls->bufferProgress(), 1) << "the bar stopped once complete";
    auto *half = make<VideoPlayerControls>(QStringLiteral("VideoPlayerControls"));
    half->setZ(21);
    half->setStream(stream);
    half->setTotalVideoTime(125.7);
    half->adjustTracker(20);
    half->show();
    controls->quickHide();
    vt.advance(100);
    EXPECT_DOUBLE_EQ(half->bufferProgress(), 0.5);
    grab(QStringLiteral("video-player-halfdownloaded"));
    player->removeVideo();
}

TEST_P(VideoPlayerViews, DesktopNativeAndFitted)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "Rectangle { property size pictureSize: Qt.size(800, 600)\n"
                      "  gradient: Gradient { GradientStop { position: 0; color: 'steelblue' }\n"
                      "                       GradientStop { position: 1; color: 'orange' } } }\n",
                      QUrl());
    std::unique_ptr<QQuickItem> picture(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(picture) << component.errorString().toStdString();
    auto *view = factory->create<DesktopSharingComponent>(
        kSkins, QStringLiteral("DesktopSharingComponent"), {}, window.contentItem());
    ASSERT_TRUE(view) << factory->errorString().toStdString();
    view->setPosition(board().topLeft());
    view->attachVideo(picture.get(), 800, 600);
    view->setHeight(board().height());
    view->setWidth(board().width()); // the board's layout: the first sizing is native
    EXPECT_EQ(view->holderWidth(), 800);
    EXPECT_DOUBLE_EQ(view->CurrentVideoScale(), 1);
    grab(QStringLiteral("desktop-native"));
    view->adjustVideoSize(); // double tap
    const double scale = std::min(board().width() / 800, board().height() / 600);
    EXPECT_DOUBLE_EQ(view->CurrentVideoScale(), scale);
    EXPECT_DOUBLE_EQ(picture->width(), 800 * scale);
    grab(QStringLiteral("desktop-fitted"));
    view->detachVideo();
    EXPECT_EQ(picture->parentItem(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Devices, VideoPlayerViews, ::testing::ValuesIn(test::kViewDevices),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
