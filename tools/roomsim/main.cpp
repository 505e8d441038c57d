// The local room server: a scripted media server (RTMP and RTMPT) and join web
// service on a loopback address, for the demo and the end-to-end tests.
#include "platform/time/timer.h"
#include "roomsim/controlinput.h"
#include "roomsim/journal.h"
#include "roomsim/roomfile.h"
#include "roomsim/roomserver.h"
#include "roomsim/roomsimoptions.h"
#include "roomsim/signalwatcher.h"
#include "roomsim/simroom.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>

using namespace vz;

namespace {

void print(const QString &line, FILE *to = stdout)
{
    std::fputs(line.toLocal8Bit().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

QString endpoint(const QHostAddress &address, quint16 port)
{
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
                             : address.toString();
    return host + QLatin1Char(':') + QString::number(port);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("roomsim"));
    // From the start, so that a stop request is never lost; it takes effect
    // once the event loop runs.
    SignalWatcher watcher;
    QObject::connect(&watcher, &SignalWatcher::signalled, &app,
                     [](int) { QCoreApplication::quit(); });

    RoomsimOptions options;
    QString error;
    bool help = false;
    if (!options.parse(QCoreApplication::arguments(), &error, &help)) {
        print(QStringLiteral("roomsim: ") + error, stderr);
        print(RoomsimOptions::usage(), stderr);
        return 2;
    }
    if (help) {
        print(RoomsimOptions::usage());
        return 0;
    }
    if (!options.verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    QList<RoomDefinition> rooms;
    if (options.roomFile.isEmpty()) {
        rooms = RoomFile::demo();
    } else {
        const RoomFile::Result read = RoomFile::load(options.roomFile);
        if (!read.ok()) {
            print(QStringLiteral("roomsim: ") + read.error, stderr);
            return 2;
        }
        rooms = read.rooms;
    }

    Journal journal;
    if (!options.journalFile.isEmpty() && !journal.open(options.journalFile, &error)) {
        print(QStringLiteral("roomsim: --journal %1: %2").arg(options.journalFile, error), stderr);
        return 2;
    }

    int status = 0;
    {
        RoomServer server(rooms, &journal);
        server.media().setDirectory(options.mediaDirectory);
        for (auto rate = options.mediaRates.cbegin(); rate != options.mediaRates.cend(); ++rate)
            server.media().setRate(rate.key(), rate.value());
        if (!server.listen(options.host, options.rtmpPort, options.rtmptPort, options.httpPort,
                           &error)) {
            print(QStringLiteral("roomsim: ") + error, stderr);
            return 1;
        }

        // Control lines from a person running the demo (or a test).
        ControlInput control(server, 0);

        if (options.durationMs > 0)
            Timer::callLater(options.durationMs, &app, [] { QCoreApplication::quit(); });

        print(QStringLiteral("Join service: ") + server.joinServiceBase());
        for (const SimRoom *room : server.rooms()) {
            print(QStringLiteral("Launch link: ") + server.launchLink(*room));
            print(QStringLiteral("Link: ") + server.link(*room));
            print(QStringLiteral("Room path: ") + room->definition().path());
        }
        print(QStringLiteral("Ready: rtmp=%1 rtmpt=%2 http=%3")
                  .arg(endpoint(server.address(), server.rtmpPort()),
                       endpoint(server.address(), server.rtmptPort()),
                       endpoint(server.address(), server.httpPort())));

        status = app.exec();
        server.shutdown();
    }
    journal.close();
    return status;
}
