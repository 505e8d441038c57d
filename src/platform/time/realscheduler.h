#pragma once

#include "scheduler.h"

#include <QElapsedTimer>

#include <unordered_map>

class QTimer;

namespace vz {

// Real time over one precise QTimer a task. The only place QTimer is used.
class RealScheduler final : public Scheduler {
public:
    RealScheduler();
    ~RealScheduler() override;

    qint64 now() const override;
    qint64 epochMs() const override;
    TaskId schedule(qint64 delayMs, std::function<void()> task) override;
    void cancel(TaskId id) override;

private:
    QElapsedTimer m_clock;
    TaskId m_next = 1;
    std::unordered_map<TaskId, QTimer *> m_timers;
};

} // namespace vz
