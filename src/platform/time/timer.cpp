#include "timer.h"

namespace vz {

Timer::Timer(QObject *parent) : QObject(parent) {}

Timer::Timer(qint64 intervalMs, bool repeating, QObject *parent)
    : QObject(parent), m_interval(intervalMs), m_repeating(repeating)
{}

Timer::~Timer()
{
    stop();
}

void Timer::start()
{
    stop();
    m_count = 0;
    arm();
}

void Timer::start(qint64 intervalMs)
{
    m_interval = intervalMs;
    start();
}

void Timer::stop()
{
    if (m_task != 0 && m_scheduler)
        m_scheduler->cancel(m_task);
    m_task = 0;
    m_scheduler = nullptr;
}

void Timer::arm()
{
    m_scheduler = &Scheduler::current();
    QPointer<Timer> self(this);
    m_task = m_scheduler->schedule(m_interval, [self]() {
        if (!self)
            return;
        self->m_task = 0;
        ++self->m_count;
        if (self->m_repeating)
            self->arm();
        Q_EMIT self->timeout();
    });
}

TaskId Timer::callLater(qint64 ms, QObject *context, std::function<void()> fn)
{
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    return Scheduler::current().schedule(ms, [guard, hasContext, fn = std::move(fn)]() {
        if (hasContext && !guard)
            return;
        fn();
    });
}

void Timer::cancel(TaskId id)
{
    if (id != 0)
        Scheduler::current().cancel(id);
}

} // namespace vz
