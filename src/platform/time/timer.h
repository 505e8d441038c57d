#pragma once

#include "scheduler.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace vz {

// A one-shot or repeating timer on the current scheduler. A repeating timer
// re-arms itself before it emits, so stopping it inside the handler works.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject *parent = nullptr);
    Timer(qint64 intervalMs, bool repeating, QObject *parent = nullptr);
    ~Timer() override;

    qint64 interval() const { return m_interval; }
    void setInterval(qint64 ms) { m_interval = ms; }
    bool isRepeating() const { return m_repeating; }
    void setRepeating(bool repeating) { m_repeating = repeating; }
    bool isActive() const { return m_task != 0; }
    // How many times it fired since the last start().
    int currentCount() const { return m_count; }

    // (Re)starts the timer from now.
    void start();
    void start(qint64 intervalMs);
    void stop();

    // Runs `fn` once after `ms` unless `context` has been destroyed by then.
    // The returned id can be given to cancel().
    static TaskId callLater(qint64 ms, QObject *context, std::function<void()> fn);
    static void cancel(TaskId id);
    static qint64 now() { return Scheduler::current().now(); }
    static qint64 epochMs() { return Scheduler::current().epochMs(); }

Q_SIGNALS:
    void timeout();

private:
    void arm();

    qint64 m_interval = 0;
    bool m_repeating = false;
    int m_count = 0;
    TaskId m_task = 0;
    Scheduler *m_scheduler = nullptr;
};

} // namespace vz
