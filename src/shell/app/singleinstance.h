#pragma once

#include "platform/time/timer.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace vz {

// One running client per user. A second start hands its arguments (a launch link) to the
// running client and ends; the running client treats them as a re-invocation (Main::onInvoke).
//
// The two meet on a local socket inside the user's runtime directory, which only that user can
// reach. The message is one JSON array of texts behind a 4-byte big-endian length, at most
// MAX_MESSAGE_BYTES; the running client answers one byte "K" once it has taken the arguments.
// Nothing of the message is logged (a link carries a token).
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 MAX_MESSAGE_BYTES = 64 * 1024;
    static constexpr qint64 DEFAULT_HANDOVER_TIMEOUT_MS = 3000;

    explicit SingleInstance(const QString &serverName = defaultServerName(),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket path of the current user's client.
    static QString defaultServerName();

    // Gives the process a runtime directory as a desktop session does, once, before anything
    // asks for it: where XDG_RUNTIME_DIR is unset, a directory of this user's alone (mode 0700)
    // under the temporary directory becomes it. Returns the directory, or empty when none
    // could be made (the socket then lies in the temporary directory).
    static QString prepareRuntimeDirectory();

    // Tries to give `arguments` to a running client. `done(true)` once it took them,
    // `done(false)` when none is running or it did not answer within `timeoutMs`. Runs later,
    // never inside this call.
    void handOver(const QStringList &arguments, std::function<void(bool)> done,
                  qint64 timeoutMs = DEFAULT_HANDOVER_TIMEOUT_MS);
    // handOver() that waits in a local event loop (before the application's own loop runs).
    bool handOverAndWait(const QStringList &arguments,
                         qint64 timeoutMs = DEFAULT_HANDOVER_TIMEOUT_MS);

    // Becomes the running client: later starts reach invoked(). A socket left behind by a
    // client that died is replaced. False when the socket cannot be made.
    bool listen();
    bool isListening() const;
    const QString &serverName() const { return m_serverName; }

    // The message for `arguments`, and the arguments in a message (none when malformed).
    static QByteArray encode(const QStringList &arguments);
    static bool decode(const QByteArray &message, QStringList *arguments);

Q_SIGNALS:
    // Another start handed over its arguments.
    void invoked(const QStringList &arguments);

private:
    void acceptConnections();
    void readFrom(QLocalSocket *socket);

    QString m_serverName;
    QLocalServer *m_server = nullptr;
};

} // namespace vz
