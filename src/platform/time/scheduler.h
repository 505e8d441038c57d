#pragma once

#include <QtGlobal>

#include <cstdint>
#include <functional>

namespace vz {

using TaskId = std::uint64_t;

// The one source of time in the client. Every timer, delayed call and clock
// read goes through the current scheduler, so tests can swap in virtual time.
class Scheduler {
public:
    virtual ~Scheduler();

    // Monotonic milliseconds since the scheduler started.
    virtual qint64 now() const = 0;
    // Wall-clock milliseconds since the Unix epoch (server dates are compared with it).
    virtual qint64 epochMs() const = 0;
    // Runs `task` once after `delayMs` (clamped to >= 0). Tasks due in the same
    // millisecond run in the order they were scheduled.
    virtual TaskId schedule(qint64 delayMs, std::function<void()> task) = 0;
    // Cancelling an unknown or already-run task does nothing.
    virtual void cancel(TaskId id) = 0;

    static Scheduler &current();
    // nullptr restores the real scheduler.
    static void setCurrent(Scheduler *scheduler);
};

} // namespace vz
