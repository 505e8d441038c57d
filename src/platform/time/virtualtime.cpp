#include "virtualtime.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace vz {

VirtualScheduler::VirtualScheduler(qint64 epochStartMs) : m_epochStart(epochStartMs) {}

TaskId VirtualScheduler::schedule(qint64 delayMs, std::function<void()> task)
{
    const TaskId id = m_next++;
    const qint64 due = m_now + std::max<qint64>(0, delayMs);
    m_tasks.emplace(Key{due, id}, std::move(task));
    m_dueById.emplace(id, due);
    return id;
}

void VirtualScheduler::cancel(TaskId id)
{
    auto it = m_dueById.find(id);
    if (it == m_dueById.end())
        return;
    m_tasks.erase(Key{it->second, id});
    m_dueById.erase(it);
}

qint64 VirtualScheduler::nextDue() const
{
    return m_tasks.empty() ? -1 : m_tasks.begin()->first.first;
}

void VirtualScheduler::runUntil(qint64 t)
{
    while (!m_tasks.empty() && m_tasks.begin()->first.first <= t) {
        auto it = m_tasks.begin();
        const auto [due, id] = it->first;
        std::function<void()> task = std::move(it->second);
        m_tasks.erase(it);
        m_dueById.erase(id);
        m_now = std::max(m_now, due);
        task();
    }
    m_now = std::max(m_now, t);
}

VirtualAnimationDriver::VirtualAnimationDriver(const VirtualScheduler &clock) : m_clock(clock) {}

qint64 VirtualAnimationDriver::elapsed() const
{
    return isRunning() ? m_clock.now() - m_base : 0;
}

void VirtualAnimationDriver::start()
{
    m_base = m_clock.now();
    QAnimationDriver::start();
}

VirtualTime::VirtualTime(qint64 frameMs)
    : m_driver(m_scheduler), m_frame(std::max<qint64>(1, frameMs)), m_previous(nullptr)
{
    m_previous = &Scheduler::current();
    Scheduler::setCurrent(&m_scheduler);
    m_driver.install();
}

VirtualTime::~VirtualTime()
{
    flushPosted();
    m_driver.uninstall();
    Scheduler::setCurrent(nullptr);
}

void VirtualTime::flushPosted()
{
    if (!QCoreApplication::instance())
        return;
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void VirtualTime::advance(qint64 ms)
{
    const qint64 target = m_scheduler.now() + std::max<qint64>(0, ms);
    flushPosted();
    for (;;) {
        qint64 step = target;
        const qint64 due = m_scheduler.nextDue();
        if (due >= 0 && due < step)
            step = due;
        if (m_driver.isRunning())
            step = std::min(step, m_scheduler.now() + m_frame);
        step = std::max(step, m_scheduler.now());

        m_scheduler.runUntil(step);
        if (m_driver.isRunning())
            m_driver.tick();
        flushPosted();
        if (m_scheduler.now() >= target) {
            // Tasks scheduled for "now" by the last step still run before we return.
            const qint64 again = m_scheduler.nextDue();
            if (again >= 0 && again <= target)
                continue;
            break;
        }
    }
}

qint64 VirtualTime::runAll(qint64 limitMs)
{
    const qint64 start = m_scheduler.now();
    while (m_scheduler.hasPending() && m_scheduler.now() - start < limitMs) {
        const qint64 due = m_scheduler.nextDue();
        advance(std::max<qint64>(0, due - m_scheduler.now()));
    }
    return m_scheduler.now() - start;
}

} // namespace vz
