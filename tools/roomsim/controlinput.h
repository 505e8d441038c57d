#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

namespace vz {

class RoomServer;

// Control lines on standard input, for a person running the demo: each line is one command
// of ScriptedParticipantsArea::Control ("join", "leave", "raise", "invoke"), carried out in
// every room that can. A malformed line, or one that names nobody, is answered with an error
// on standard error and changes nothing.
class ControlInput : public QObject {
    Q_OBJECT
public:
    ControlInput(RoomServer &server, int fd, QObject *parent = nullptr);
    ~ControlInput() override;

    // Carries out one line; the error text, empty when it was carried out.
    static QString run(RoomServer &server, const QByteArray &line);

private:
    void readable();

    RoomServer &m_server;
    int m_fd;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_pending;
};

} // namespace vz
