// The video view's skin on the X display for video (Xvfb, Mesa's software OpenGL): the test
// camera's preview drawn through the VideoOutput, on a phone and on a tablet.
#include "../platform/media/mediatesthelpers.h"
#include "platform/media/videocapture.h"
#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "streaming/camera.h"
#include "streaming/videoview.h"
#include "support/offscreenview.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace vz;
using test::kViewDevices;
using test::ViewDevice;

namespace {

const QString kSkins = QStringLiteral("Vantrelzym.Streaming.Skins");

// On an X display (tests/support/run-on-xvfb) the scene graph draws through the RHI; offscreen
// with the software renderer a VideoOutput draws nothing.
bool drawsVideo()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           qgetenv("QT_QUICK_BACKEND") != "software";
}

class VideoViewTest : public ::testing::TestWithParam<ViewDevice> {
protected:
    void SetUp() override
    {
        if (!drawsVideo())
            GTEST_SKIP() << "a VideoOutput draws only through the RHI (run-on-xvfb)";
        ASSERT_TRUE(test::showWindow(window, GetParam(), QColor(0x59, 0x59, 0x5B)));
    }

    VideoView *make()
    {
        auto *view = factory->create<VideoView>(kSkins, QStringLiteral("VideoView"), {},
                                                window.contentItem());
        EXPECT_NE(view, nullptr) << factory->errorString().toStdString();
        return view;
    }
    void run(qint64 ms)
    {
        test::advanceMedia(vt, ms, 20);
        test::settleWindow(vt, window);
    }

    VirtualTime vt{16};
    QQmlEngine engine;
    QQuickWindow window;
    ViewFactory *factory = ViewFactory::forEngine(&engine);
};

TEST_P(VideoViewTest, TestCameraPreview)
{
    VideoView *view = make();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->videoSink()) << "the skin's VideoOutput gives its sink";
    // A 4:3 picture area in the middle of the screen.
    const QSize screen = GetParam().size;
    const int width = std::min(screen.width() * 9 / 10, screen.height() * 4 / 5);
    view->setSize(QSizeF(width, width * 3 / 4));
    view->setPosition(QPointF((screen.width() - width) / 2, screen.height() / 4));

    Camera camera(0, QStringLiteral("Test camera (front)"), Camera::Position::Front);
    media::TestVideoCapture capture;
    camera.setCapture(&capture);
    camera.setMode(192, 144, 25);
    view->setCamera(&camera);
    EXPECT_TRUE(camera.isOpen()) << "the preview holds the camera";
    run(400);
    EXPECT_GE(view->picturesShown(), 5);
    EXPECT_EQ(view->pictureSize(), QSize(192, 144));
    ASSERT_TRUE(view->videoSink()->videoFrame().isValid());
    EXPECT_GE(media::TestVideoCapture::readFrameNumber(view->videoSink()->videoFrame()), 5);

    const QImage image = test::grabWindow(vt, window, QStringLiteral("videoview"), GetParam());
    // The frame number's bars across the top third of the picture: the first (bit 15) black,
    // the picture's background under them.
    const QRectF r = test::sceneRect(view);
    const qreal dpr = image.width() / qreal(window.width());
    auto at = [&](qreal fx, qreal fy) {
        return image.pixelColor(int((r.x() + fx * r.width()) * dpr),
                                int((r.y() + fy * r.height()) * dpr));
    };
    EXPECT_LT(at(0.03, 0.15).lightness(), 40) << "the most significant bar, black";
    EXPECT_LE(test::colourDistance(at(0.5, 0.9), QColor(40, 60, 110)), 24) << "the background";
    EXPECT_LE(test::colourDistance(image.pixelColor(2, 2), QColor(0x59, 0x59, 0x5B)), 4)
        << "the window outside the view";

    view->clear();
    EXPECT_FALSE(camera.isOpen()) << "closed when the preview goes";
    EXPECT_FALSE(view->hasPicture());
}

// A view slid out of its window (a phone's column out of view) keeps taking pictures without
// handing them to its sink, so the scene does not draw again for each; back in view, the
// sink shows the newest picture at once, even from a source that has stopped.
TEST_P(VideoViewTest, OffTheWindowThePicturesWaitForTheViewToComeBack)
{
    VideoView *view = make();
    ASSERT_TRUE(view && view->videoSink());
    view->setSize(QSizeF(160, 120));
    view->setPosition(QPointF(window.width() + 40, 20));

    Camera camera(0, QStringLiteral("Test camera (front)"), Camera::Position::Front);
    media::TestVideoCapture capture;
    camera.setCapture(&capture);
    camera.setMode(192, 144, 25);
    view->setCamera(&camera);
    run(400);
    EXPECT_FALSE(view->showsOnWindow());
    EXPECT_GE(view->picturesShown(), 5) << "pictures still arrive";
    EXPECT_FALSE(view->videoSink()->videoFrame().isValid()) << "none reached the sink";

    // The source goes; the view slides back, partly inside the window.
    view->setCamera(nullptr);
    const int last = media::TestVideoCapture::readFrameNumber(view->picture());
    view->setX(window.width() - 60);
    EXPECT_TRUE(view->showsOnWindow());
    // The move makes the window draw a frame of its own (not a grab): the hand-over rides on it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->videoSink()->videoFrame().isValid(); }, 5000));
    ASSERT_TRUE(view->videoSink()->videoFrame().isValid());
    EXPECT_EQ(media::TestVideoCapture::readFrameNumber(view->videoSink()->videoFrame()), last);
}

INSTANTIATE_TEST_SUITE_P(Devices, VideoViewTest, ::testing::ValuesIn(kViewDevices),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
