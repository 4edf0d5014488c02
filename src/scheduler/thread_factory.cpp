#include "scheduler/thread_factory.h"

ThreadFactory* pSyncTF = nullptr;

int ThreadFactory::runStep(ThreadState& job, int worker)
{
    const int result = job.run(worker);
    // A job that continues is with another worker by now, and may be gone.
    if (result != kJobContinues && getUpdateUsage(worker) == kNotCharged)
        job.updateCurrentRUsage();
    return result;
}
