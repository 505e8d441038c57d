#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vz::media {

// The one media worker thread: decode, encode and capture conversion run here, everything
// else stays on the GUI thread. Both directions are bounded: a job that finds the queue full
// is refused (the caller decides what that costs: a video inter frame waits for the next
// keyframe, sound is kept up to the hard limit), and a result that finds too many results
// waiting for the GUI thread is dropped when it may be.
class MediaWorker {
public:
    // Jobs the queue takes before it refuses droppable ones, and before it refuses any.
    static constexpr int kSoftQueueLimit = 64;
    static constexpr int kHardQueueLimit = 512;
    // Results that may wait for the GUI thread before droppable ones are dropped.
    static constexpr int kMaxPendingResults = 64;

    enum class Kind { Droppable, Kept };

    static MediaWorker &instance();

    // Queues `job` for the worker thread; false when it was refused.
    bool post(std::function<void()> job, Kind kind = Kind::Kept);

    // From the worker thread: runs `fn` on the GUI thread unless `receiver` (when given) is
    // gone by then; a droppable result is dropped (false) when too many wait.
    bool deliver(QObject *receiver, std::function<void()> fn, Kind kind = Kind::Kept);

    // Blocks until every queued job has run (tests, shutdown). Results are then posted; the
    // caller's event loop delivers them.
    void drain();

    int queuedJobs() const;
    int pendingResults() const { return m_pendingResults.load(); }

    ~MediaWorker();

private:
    MediaWorker();
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    std::atomic<int> m_pendingResults{0};
    std::thread m_thread;
};

} // namespace vz::media
