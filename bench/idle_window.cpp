// The yardstick of the idle benchmark: the smallest Qt Quick window, a filled rectangle and
// one line of text, on the same display and scene graph as the client.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral("import QtQuick\n"
                                      "Window {\n"
                                      "    visible: true; width: 390; height: 844\n"
                                      "    Rectangle { anchors.fill: parent; color: '#59595b' }\n"
                                      "    Text { anchors.centerIn: parent; text: 'idle' }\n"
                                      "}\n"));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
