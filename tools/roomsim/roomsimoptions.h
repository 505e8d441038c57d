#pragma once

#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QStringList>

namespace vz {

// The command line of the room server:
//
//   roomsim --host ADDR [--rtmp-port 1935] [--rtmpt-port 80] [--http-port 8080]
//           [--room FILE] [--journal FILE] [--duration SECONDS] [--verbose]
//
// ADDR must be a loopback address (127.0.0.0/8 or ::1); a port of 0 picks a
// free one; without --duration it runs until SIGTERM or SIGINT.
struct RoomsimOptions {
    QHostAddress host;
    quint16 rtmpPort = 1935;
    quint16 rtmptPort = 80;
    quint16 httpPort = 8080;
    QString roomFile;
    QString journalFile;
    // 0: no limit.
    qint64 durationMs = 0;
    bool verbose = false;
    // --media-dir DIR: the files served under /media/; --media-rate NAME=BYTES_PER_SECOND
    // (repeatable) slows one file's download.
    QString mediaDirectory;
    QHash<QString, qint64> mediaRates;

    // `arguments` as QCoreApplication::arguments() gives them (program first).
    // Fills `error` and returns false for a wrong or missing value; `help`
    // is set for --help.
    bool parse(const QStringList &arguments, QString *error, bool *help = nullptr);
    static QString usage();
};

} // namespace vz
