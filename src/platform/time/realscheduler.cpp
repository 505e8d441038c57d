#include "realscheduler.h"

#include <QDateTime>
#include <QTimer>

#include <limits>

namespace vz {

RealScheduler::RealScheduler()
{
    m_clock.start();
}

RealScheduler::~RealScheduler()
{
    for (auto &[id, timer] : m_timers)
        delete timer;
}

qint64 RealScheduler::now() const
{
    return m_clock.elapsed();
}

qint64 RealScheduler::epochMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

TaskId RealScheduler::schedule(qint64 delayMs, std::function<void()> task)
{
    const TaskId id = m_next++;
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, task = std::move(task)]() {
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            return;
        QTimer *t = it->second;
        m_timers.erase(it);
        t->deleteLater();
        task();
    });
    m_timers.emplace(id, timer);
    timer->start(
        static_cast<int>(qBound<qint64>(0, delayMs, qint64(std::numeric_limits<int>::max()))));
    return id;
}

void RealScheduler::cancel(TaskId id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    m_timers.erase(it);
}

} // namespace vz
