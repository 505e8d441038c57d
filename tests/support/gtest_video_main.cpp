// The main of the test binaries that show video: VideoOutput draws only through the RHI, which
// the offscreen platform with the software scene graph does not give. With VZ_VIDEO_DISPLAY
// set (scripts/test starts one Xvfb display for them) the binary runs on that X display with
// Mesa's software OpenGL; without it, the tests skip.
#include "videoenv.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {
bool g_videoDisplay = false;
} // namespace

bool vz::test::videoDisplayAvailable()
{
    return g_videoDisplay;
}

int main(int argc, char **argv)
{
    const QByteArray display = qgetenv("VZ_VIDEO_DISPLAY");
    g_videoDisplay = !display.isEmpty();
    if (g_videoDisplay) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        qunsetenv("QT_QUICK_BACKEND");
        qputenv("QSG_RHI_BACKEND", "opengl");
        qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QSG_RENDER_LOOP", "basic");
    if (qEnvironmentVariableIsEmpty("QML_IMPORT_PATH"))
        qputenv("QML_IMPORT_PATH", VZ_QML_DIR);
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
