/*
 * Runs the worker threads behind each factory. start() gives every Worker record a thread, whose
 * loop takes jobs from the subclass's nextJob, runs one step of each and deletes those that do not
 * continue. A null job ends the loop, which stop() brings about by closing the queues before it
 * joins. The usage slot in the record tells the worker whether the step has charged its own time.
 */
#include "scheduler/thread_factory_base.h"

#include "common/util/invariant.h"
#include "server_core/metadata.h"
#include "utils/debug_log.h"

#include <sys/resource.h>

#include <csignal>

std::atomic<int32_t> corvo_curtime = 0;

namespace {

/// The XSLT library recurses as deep as its documents are.
constexpr std::size_t kWorkerStackBytes = 16 << 20;
constexpr int kWorkerPriority = -2;

std::atomic<double> totalCpuSeconds = 0;

/// One worker's share in totalCpuSeconds.
class CpuClockAccount {
public:
    void update()
    {
        constexpr int32_t kIntervalSeconds = 3;
        const int32_t now = corvo_curtime;
        // The interval must be exceeded, not just reached: with the last mark at 100, a clock of
        // 103 still returns here and 104 goes on.
        if (now - m_clock <= kIntervalSeconds)
            return;
        const double cpuSeconds = static_cast<double>(ThreadState::getRUsageLong()) / 1000;
        totalCpuSeconds += cpuSeconds - m_cpuSeconds;
        m_cpuSeconds = cpuSeconds;
        m_clock = now;
    }

private:
    int32_t m_clock = corvo_curtime;
    double m_cpuSeconds = 0;
};

/// While it lives, new threads start deaf to every signal but their own faults. The others are the host's.
class BlockedSignals {
public:
    // A thread inherits the signal mask of its creator, so the mask is changed around the
    // creation. The destructor restores it even when start() returns early.
    BlockedSignals()
    {
        sigset_t blocked;
        sigfillset(&blocked);
        for (const int fault : {SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV})
            sigdelset(&blocked, fault);
        pthread_sigmask(SIG_BLOCK, &blocked, &m_before);
    }
    ~BlockedSignals() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }

private:
    sigset_t m_before;
};

std::optional<pthread_t> createThread(void* (*routine)(void*), void* argument)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kWorkerStackBytes);
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, routine, argument);
    pthread_attr_destroy(&attributes);
    return error ? std::nullopt : std::optional(thread);
}

} // namespace

double get_tsi_rusage()
{
    return totalCpuSeconds;
}

ThreadFactoryBase::ThreadFactoryBase(int workers)
{
    FRAG_ASSERT(workers > 0);
    for (int index = 0; index < workers; ++index)
        m_workers.push_back({this, index});
}

bool ThreadFactoryBase::start()
{
    const BlockedSignals blockedSignals;
    for (Worker& worker : m_workers) {
        // The thread keeps the address of its record for as long as it runs, so m_workers must not
        // grow or move after this.
        worker.thread = createThread(extDispatchQLoop, &worker);
        if (!worker.thread)
            return false;
    }
    return true;
}

void ThreadFactoryBase::stop()
{
    closeQueues();
    for (Worker& worker : m_workers) {
        if (worker.thread)
            pthread_join(*worker.thread, nullptr);
        // Forgetting the handle keeps a second stop() from joining the same thread twice.
        worker.thread.reset();
    }
}

std::optional<int> ThreadFactoryBase::findWorker(pthread_t thread) const
{
    for (const Worker& worker : m_workers) {
        if (worker.thread && pthread_equal(*worker.thread, thread))
            return worker.index;
    }
    return std::nullopt;
}

void ThreadFactoryBase::setUpdateUsage(int worker, long milliseconds)
{
    FRAG_ASSERT(worker >= 0 && worker < numThreads());
    m_workers[static_cast<std::size_t>(worker)].usage = milliseconds;
}

long ThreadFactoryBase::getUpdateUsage(int worker) const
{
    FRAG_ASSERT(worker >= 0 && worker < numThreads());
    return m_workers[static_cast<std::size_t>(worker)].usage;
}

void* ThreadFactoryBase::extDispatchQLoop(void* startRecord)
{
    const auto& worker = *static_cast<const Worker*>(startRecord);
    // On Linux this affects the calling thread alone. The result is ignored, so a worker that
    // lacks the privilege keeps its old priority.
    setpriority(PRIO_PROCESS, 0, kWorkerPriority);
    // Worker 0 gets key 1, so no worker passes key 0.
    VCX::setThreadPoolKey(worker.index + 1);
    worker.factory->dispatchQLoop(worker.index);
    return nullptr;
}

void ThreadFactoryBase::dispatchQLoop(int worker)
{
    DEBUG_DETAIL(THREADFACTORY, "thread # %d in thread factory %p starting\n", worker, static_cast<void*>(this));
    CpuClockAccount account;
    while (ThreadState* job = nextJob(worker)) {
        runJob(job, worker);
        account.update();
    }
    DEBUG_DETAIL(THREADFACTORY, "thread # %d exiting\n", worker);
}

void ThreadFactoryBase::runJob(ThreadState* job, int worker)
{
    pinMetadata();
    // Cleared before every step, so that any other value afterwards can only come from the step
    // that has just run.
    setUpdateUsage(worker, kNotCharged);
    // After kJobContinues another thread may already be running or deleting the job, so the
    // pointer must not be used again here.
    if (runStep(*job, worker) != kJobContinues)
        delete job;
}
