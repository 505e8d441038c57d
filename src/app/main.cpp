// Start-up only: settings, the single running instance, then the application object takes over.
#include "shell/app/main.h"
#include "platform/media/audiomixer.h"
#include "platform/media/mediapublisher.h"
#include "platform/time/timer.h"
#include "shell/app/launcharguments.h"
#include "shell/app/roomcomponentshellroom.h"
#include "shell/app/singleinstance.h"
#include "shell/commons/appfont.h"
#include "shell/context/appcontext.h"
#include "shell/context/settings.h"
#include "streaming/capturebackend.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

Q_LOGGING_CATEGORY(lcStart, "vz.start")

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("VantrelZym"));
    QCoreApplication::setOrganizationName(QStringLiteral("VantrelZym"));
    // The runtime directory holds the single-instance socket; set up once, quietly.
    vz::SingleInstance::prepareRuntimeDirectory();

    vz::Settings::Arguments arguments;
    {
        // A client already running for this user takes the link, and this start ends. The
        // hand-over needs no display: only a first start opens a window.
        QCoreApplication handOver(argc, argv);
        arguments = vz::Settings::load(handOver.arguments().mid(1));
        vz::SingleInstance instance;
        if (instance.handOverAndWait(arguments.positional))
            return 0;
    }

    QGuiApplication app(argc, argv);
    vz::AppFont::install();
    for (const QString &problem : arguments.problems)
        qCWarning(lcStart).noquote() << problem;
    vz::AppContext::applySettings(arguments.settings);
    vz::CaptureBackend::install(vz::CaptureBackend::sourceNamed(arguments.settings.captureSource));
    vz::media::MediaPublisher::setDefaultProfile(arguments.settings.encoderProfile);
    vz::media::AudioMixer::instance().setDeviceOutput(true);

    vz::SingleInstance instance;
    instance.listen();

    vz::Main::setRoomMaker(&vz::RoomComponentShellRoom::make);
    QQmlApplicationEngine engine;
    // Qt 6.4 does not look for QML modules in the resources by itself.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Vantrelzym/App/AppWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    auto *main = window ? window->findChild<vz::Main *>() : nullptr;
    if (!main) {
        qCCritical(lcStart) << "the window holds no application object";
        return 1;
    }

    // The launch, then every re-invocation, reaches the application object's onInvoke.
    main->onInvoke(arguments.positional);
    QObject::connect(&instance, &vz::SingleInstance::invoked, main,
                     [main, window](const QStringList &invocation) {
                         main->onInvoke(invocation);
                         window->raise();
                         window->requestActivate();
                     });
    // Complete once the window and its views exist and the event loop runs.
    vz::Timer::callLater(0, main, [main] { main->applicationComplete(); });
    return app.exec();
}
