#pragma once

#include "scheduler.h"

#include <QAnimationDriver>

#include <map>
#include <utility>

namespace vz {

// Time that moves only when a test says so. Tasks keyed by (due, sequence) so
// that tasks due in the same millisecond run in scheduling order.
class VirtualScheduler final : public Scheduler {
public:
    explicit VirtualScheduler(qint64 epochStartMs = 1'700'000'000'000);

    qint64 now() const override { return m_now; }
    qint64 epochMs() const override { return m_epochStart + m_now; }
    TaskId schedule(qint64 delayMs, std::function<void()> task) override;
    void cancel(TaskId id) override;

    // Earliest due time of a pending task, or -1.
    qint64 nextDue() const;
    bool hasPending() const { return !m_tasks.empty(); }
    // Runs every task due at or before `t`, in order, and sets the clock to t.
    // Tasks scheduled by a running task that fall due by `t` run too.
    void runUntil(qint64 t);
    void setNow(qint64 t) { m_now = t; }

private:
    using Key = std::pair<qint64, TaskId>;
    std::map<Key, std::function<void()>> m_tasks;
    std::map<TaskId, qint64> m_dueById;
    qint64 m_now = 0;
    qint64 m_epochStart;
    TaskId m_next = 1;
};

// Animation driver on the virtual clock. Counts from its own start(), as
// QUnifiedTimer adds its own start time.
class VirtualAnimationDriver final : public QAnimationDriver {
public:
    explicit VirtualAnimationDriver(const VirtualScheduler &clock);
    qint64 elapsed() const override;
    void tick() { advance(); }

protected:
    void start() override;

private:
    const VirtualScheduler &m_clock;
    qint64 m_base = 0;
};

// Installs virtual time for its lifetime: the scheduler and the animation
// driver. advance(ms) steps to each due timer and each animation frame in turn.
class VirtualTime {
public:
    explicit VirtualTime(qint64 frameMs = 16);
    ~VirtualTime();
    VirtualTime(const VirtualTime &) = delete;
    VirtualTime &operator=(const VirtualTime &) = delete;

    qint64 now() const { return m_scheduler.now(); }
    void advance(qint64 ms);
    // Advances until no timer is pending or `limitMs` passed; returns the time advanced.
    qint64 runAll(qint64 limitMs = 600'000);
    VirtualScheduler &scheduler() { return m_scheduler; }
    // True while any animation is registered with the driver (an endless one keeps it on).
    bool animationsRunning() const { return m_driver.isRunning(); }

    // Delivers queued calls (animation starts and stops are queued in Qt) and deferred deletes.
    static void flushPosted();

private:
    VirtualScheduler m_scheduler;
    VirtualAnimationDriver m_driver;
    qint64 m_frame;
    Scheduler *m_previous;
};

} // namespace vz
