#include "controlinput.h"

#include "roomsim/breakoutarea.h"
#include "roomsim/pollarea.h"
#include "roomsim/roomserver.h"
#include "roomsim/scriptedparticipantsarea.h"
#include "roomsim/simroom.h"

#include <QSocketNotifier>

#include <cstdio>
#include <functional>
#include <unistd.h>
#include <utility>

namespace vz {

namespace {

// A line longer than this is refused as a whole.
constexpr qsizetype kMaxLine = 64 * 1024;

} // namespace

ControlInput::ControlInput(RoomServer &server, int fd, QObject *parent)
    : QObject(parent), m_server(server), m_fd(fd)
{
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ControlInput::readable);
}

ControlInput::~ControlInput() = default;

QString ControlInput::run(RoomServer &server, const QByteArray &line)
{
    QString error;
    // The feature areas' own lines: a poll, a breakout session and its end, in every room.
    const QString text = QString::fromUtf8(line).simplified();
    using Action = std::function<bool(SimRoom &, QString *)>;
    const std::pair<QString, Action> areaLines[] = {
        {QStringLiteral("poll"),
         [](SimRoom &r, QString *why) {
             auto *a = r.area<PollArea>();
             return a && a->start(why);
         }},
        {QStringLiteral("breakout"),
         [](SimRoom &r, QString *why) {
             auto *a = r.area<BreakoutArea>();
             return a && a->start(why);
         }},
        {QStringLiteral("breakout stop"),
         [](SimRoom &r, QString *why) {
             auto *a = r.area<BreakoutArea>();
             return a && a->stop(why);
         }},
    };
    for (const auto &[word, action] : areaLines) {
        if (text != word)
            continue;
        bool done = false;
        for (SimRoom *room : server.rooms()) {
            QString why;
            if (action(*room, &why))
                done = true;
            else if (error.isEmpty())
                error = why;
        }
        return done ? QString() : (error.isEmpty() ? QStringLiteral("no room") : error);
    }
    const auto control = ScriptedParticipantsArea::parseControl(QString::fromUtf8(line), &error);
    if (!control)
        return error;
    bool done = false;
    for (SimRoom *room : server.rooms()) {
        if (auto *area = room->area<ScriptedParticipantsArea>()) {
            QString why;
            if (area->apply(*control, &why))
                done = true;
            else if (error.isEmpty())
                error = why;
        }
    }
    return done ? QString() : (error.isEmpty() ? QStringLiteral("no room") : error);
}

void ControlInput::readable()
{
    char buffer[4096];
    const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
    if (got <= 0) {
        // End of input (or an error): nothing more will come.
        m_notifier->setEnabled(false);
        return;
    }
    m_pending.append(buffer, got);
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (line.isEmpty())
            continue;
        const QString error = run(m_server, line);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "roomsim: control: %s\n", error.toLocal8Bit().constData());
            std::fflush(stderr);
        }
    }
    if (m_pending.size() > kMaxLine) {
        std::fprintf(stderr, "roomsim: control: a line too long, dropped\n");
        std::fflush(stderr);
        m_pending.clear();
    }
}

} // namespace vz
