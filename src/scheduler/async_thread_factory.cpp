/*
 * Runs jobs on a fixed set of workers, each with a queue and a configuration of its own. runStep
 * binds a job to the worker that took it before the step runs, so a job put again returns to that
 * worker's queue while the worker is active. This is why amIAlone searches one queue only. At the
 * end closeQueues lets the workers leave, and runLeftoverJobs empties the queues on the calling
 * thread.
 */
#include "scheduler/async_thread_factory.h"

#include "common/util/invariant.h"
#include "utils/debug_log.h"

#include <utility>

NewAsyncThreadFactory* pMainTF = nullptr;
NewAsyncThreadFactory* pBackgroundTF = nullptr;

NewAsyncThreadFactory::NewAsyncThreadFactory(int workers, const TsiConfig& config)
    : ThreadFactoryBase(workers)
    , m_queues(workers)
    , m_configs(static_cast<std::size_t>(workers), config)
{
}

const TsiConfig& NewAsyncThreadFactory::getTDTsiConfig(int worker) const
{
    FRAG_ASSERT(worker >= 0 && worker < numThreads());
    return m_configs[static_cast<std::size_t>(worker)];
}

void NewAsyncThreadFactory::updateThreadData(TsiConfig config, int worker)
{
    FRAG_ASSERT(worker >= 0 && worker < numThreads());
    m_configs[static_cast<std::size_t>(worker)] = std::move(config);
}

bool NewAsyncThreadFactory::amIAlone(const ThreadState& job, Step exceptStep) const
{
    // A job without a root job counts as alone, whatever is queued.
    const ThreadState* root = job.rootJob();
    return !root || !m_queues.queue(job.getQueueId()).anyEntry([&](const QEntry& entry) {
        return entry.getCallback() != exceptStep && static_cast<const ThreadState&>(entry).rootJob() == root;
    });
}

int NewAsyncThreadFactory::runStep(ThreadState& job, int worker)
{
    DEBUG_DETAIL(THREADFACTORY, "NewAsyncThreadFactory::dispatchQLoop(%p): (%s) Thread %d Pulled job\n",
                 static_cast<void*>(this),
                 job.m_icapInfo ? std::to_string(job.m_icapInfo->requestNumber).c_str() : "none", worker);
    job.setQueueId(worker);
    const int result = job.run(ThreadState::kNoSyncThread);
    // Whoever holds the job now can only queue it for this worker, so it is still alive.
    if (getUpdateUsage(worker) == kNotCharged)
        job.updateCurrentRUsage();
    return result;
}

void NewAsyncThreadFactory::closeQueues()
{
    // The shared queue needs no closing, because no worker sleeps on it. Jobs still in it when the
    // workers leave are run by runLeftoverJobs.
    for (int worker = 0; worker < numThreads(); ++worker)
        m_queues.queue(worker).close();
}

void NewAsyncThreadFactory::runLeftoverJobs()
{
    // A leftover job may queue another one on a queue that this pass has already left, so the
    // passes go on until one finds nothing.
    for (bool ranOne = true; std::exchange(ranOne, false);) {
        for (int index = 0; index <= m_queues.sharedIndex(); ++index) {
            while (QEntry* job = m_queues.queue(index).tryGet()) {
                // The shared queue's index equals the number of workers: with 4 of them it is 4,
                // and 4 % 4 = 0 runs its jobs as worker 0.
                runJob(static_cast<ThreadState*>(job), index % numThreads());
                ranOne = true;
            }
        }
    }
}
