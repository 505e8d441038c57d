// Start-up only: the application object takes over once it exists.
#include "platform/i18n/texts.h"
#include "shell/commons/commonuistyles.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("VantrelZym"));
    // The first argument is the launch link; the shell picks it up once it exists.
    const QString launchLink = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    vz::Texts::Instance()->setLocale(vz::Texts::defaultLocale());
    // Placeholder sizes until the application object sizes the look from the screen.
    auto *styles = vz::CommonUIStyles::Instance();
    styles->setBaseFontSize(18);
    styles->setBaseElementSpacing(10);
    styles->setBaseElementScale(1);

    QQmlApplicationEngine engine;
    // Qt 6.4 does not look for QML modules in the resources by itself.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("launchLink"), launchLink}});
    engine.load(QUrl(QStringLiteral("qrc:/Vantrelzym/App/Main.qml")));
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
