/*
 * Runs posted jobs one at a time, in order, on a single thread and hands results to the GUI thread
 * through the application's event loop. One mutex guards the queue and the busy and stop flags,
 * while waiting results are counted in an atomic.
 */
#include "mediaworker.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace vz::media {

MediaWorker &MediaWorker::instance()
{
    static MediaWorker worker;
    return worker;
}

// m_thread is the last member declared, so the mutex, conditions and flags exist before run()
// touches them.
MediaWorker::MediaWorker() : m_thread([this] { run(); }) {}

// The job in progress is finished and joined; jobs still queued are destroyed without running.
MediaWorker::~MediaWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool MediaWorker::post(std::function<void()> job, Kind kind)
{
    {
        std::lock_guard lock(m_mutex);
        // With 64 jobs waiting a droppable one is refused, while a kept one is accepted until 512
        // wait. The running job is not counted.
        const int limit = kind == Kind::Droppable ? kSoftQueueLimit : kHardQueueLimit;
        if (m_stop || int(m_jobs.size()) >= limit)
            return false;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    return true;
}

bool MediaWorker::deliver(QObject *receiver, std::function<void()> fn, Kind kind)
{
    // After the application object is gone (a job finishing at exit) nothing can receive.
    if (!QCoreApplication::instance())
        return false;
    if (kind == Kind::Droppable && m_pendingResults.load() >= kMaxPendingResults)
        return false;
    ++m_pendingResults;
    QPointer<QObject> guard(receiver);
    // Tells "no receiver was given" apart from "the receiver has died", since the guard is null in
    // both cases.
    const bool guarded = receiver != nullptr;
    // Posted to the application object: a call posted to the receiver itself would vanish with
    // it and never give its count back.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, guard, guarded, fn = std::move(fn)] {
            --m_pendingResults;
            if (!guarded || guard)
                fn();
        },
        Qt::QueuedConnection);
    return true;
}

// Must not be called from a job: m_busy stays true until that job returns, so the wait would never
// end.
void MediaWorker::drain()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

int MediaWorker::queuedJobs() const
{
    std::lock_guard lock(m_mutex);
    return int(m_jobs.size());
}

void MediaWorker::run()
{
    for (;;) {
        // Scoped to one round, so the job's captures are released before m_busy is cleared and
        // drain() can return.
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_busy = false;
            if (m_jobs.empty())
                m_idle.notify_all();
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_stop)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
        }
        // Called without the lock, so a job may itself post or deliver.
        job();
    }
}

} // namespace vz::media
