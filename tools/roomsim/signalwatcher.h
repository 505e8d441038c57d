#pragma once

#include <QObject>

class QSocketNotifier;

namespace vz {

// Turns SIGTERM and SIGINT into a Qt signal on the event loop (the handler
// itself only writes a byte to a pipe). One watcher a process.
class SignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

    bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void signalled(int signalNumber);

private:
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace vz
