// Start-up only: the application object takes over once it exists.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("VantrelZym"));
    // The first argument is the launch link; the shell picks it up once it exists.
    const QString launchLink = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral("import QtQuick\nWindow { width: 390; height: 844; visible: "
                                      "true; title: \"VantrelZym\" }\n"));
    Q_UNUSED(launchLink);
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
