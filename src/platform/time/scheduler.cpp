#include "scheduler.h"

#include "realscheduler.h"

namespace vz {

namespace {
Scheduler *g_current = nullptr;

Scheduler &realScheduler()
{
    static RealScheduler *real = new RealScheduler; // lives for the whole process
    return *real;
}
} // namespace

Scheduler::~Scheduler() = default;

Scheduler &Scheduler::current()
{
    return g_current ? *g_current : realScheduler();
}

void Scheduler::setCurrent(Scheduler *scheduler)
{
    g_current = scheduler;
}

} // namespace vz
