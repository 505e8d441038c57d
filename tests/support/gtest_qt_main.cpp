// The main of every test binary: a Qt application on the offscreen platform,
// with the basic render loop (the threaded one installs its own animation
// driver and crashes in grabWindow), then GoogleTest.
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {
void setDefault(const char *name, const QByteArray &value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}
} // namespace

int main(int argc, char **argv)
{
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("QSG_RENDER_LOOP", "basic");
    setDefault("QT_QUICK_BACKEND", "software");
    setDefault("QML_IMPORT_PATH", VZ_QML_DIR);
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
