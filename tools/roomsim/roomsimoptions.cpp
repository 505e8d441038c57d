#include "roomsimoptions.h"

#include <cmath>

namespace vz {

namespace {

bool port(const QString &text, quint16 &out)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    out = quint16(value);
    return true;
}

} // namespace

QString RoomsimOptions::usage()
{
    return QStringLiteral(
        "usage: roomsim --host ADDR [--rtmp-port 1935] [--rtmpt-port 80] [--http-port 8080]\n"
        "               [--room FILE] [--journal FILE] [--duration SECONDS] [--verbose]\n"
        "A scripted media server and join web service on a loopback address (127.0.0.0/8\n"
        "or ::1). Without --room it serves one demo room; a port of 0 picks a free one.\n"
        "It runs until SIGTERM or SIGINT, or for --duration seconds.\n");
}

bool RoomsimOptions::parse(const QStringList &arguments, QString *error, bool *help)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    bool hostGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &name = arguments.at(i);
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            if (help)
                *help = true;
            return true;
        }
        if (name == QLatin1String("--verbose")) {
            verbose = true;
            continue;
        }
        if (i + 1 >= arguments.size())
            return fail(name + QStringLiteral(": needs a value (or is unknown)"));
        const QString value = arguments.at(++i);
        if (name == QLatin1String("--host")) {
            QHostAddress address;
            if (!address.setAddress(value))
                return fail(QStringLiteral("--host: %1 is not an IP address").arg(value));
            if (!address.isLoopback())
                return fail(QStringLiteral("--host: %1 is not a loopback address (127.0.0.0/8 "
                                           "or ::1); this server serves nothing else")
                                .arg(value));
            host = address;
            hostGiven = true;
        } else if (name == QLatin1String("--rtmp-port")) {
            if (!port(value, rtmpPort))
                return fail(QStringLiteral("--rtmp-port: %1 is not a port").arg(value));
        } else if (name == QLatin1String("--rtmpt-port")) {
            if (!port(value, rtmptPort))
                return fail(QStringLiteral("--rtmpt-port: %1 is not a port").arg(value));
        } else if (name == QLatin1String("--http-port")) {
            if (!port(value, httpPort))
                return fail(QStringLiteral("--http-port: %1 is not a port").arg(value));
        } else if (name == QLatin1String("--room")) {
            roomFile = value;
        } else if (name == QLatin1String("--journal")) {
            journalFile = value;
        } else if (name == QLatin1String("--media-dir")) {
            mediaDirectory = value;
        } else if (name == QLatin1String("--media-rate")) {
            const qsizetype eq = value.lastIndexOf(u'=');
            bool ok = false;
            const qint64 rate = eq > 0 ? value.mid(eq + 1).toLongLong(&ok) : 0;
            if (!ok || rate <= 0)
                return fail(
                    QStringLiteral("--media-rate: %1 is not NAME=BYTES_PER_SECOND").arg(value));
            mediaRates.insert(value.left(eq), rate);
        } else if (name == QLatin1String("--duration")) {
            bool ok = false;
            const double seconds = value.toDouble(&ok);
            if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > 7 * 24 * 3600)
                return fail(QStringLiteral("--duration: %1 is not a number of seconds").arg(value));
            durationMs = qint64(std::ceil(seconds * 1000));
        } else {
            return fail(name + QStringLiteral(": unknown option"));
        }
    }
    if (!hostGiven)
        return fail(QStringLiteral("--host is required"));
    return true;
}

} // namespace vz
