#pragma once

#include "scheduler/thread_state.h"

#include <pthread.h>

#include <optional>
#include <vector>

/// The host's clock in seconds. While it advances, the workers add up the process's CPU time for get_tsi_rusage.
extern std::atomic<int32_t> corvo_curtime;

/// The CPU seconds that the workers have added up.
double get_tsi_rusage();

/// A set of worker threads, each of which takes jobs, runs their steps, charges their CPU time and deletes the
/// finished ones. A subclass says where the jobs come from.
class ThreadFactoryBase {
public:
    virtual ~ThreadFactoryBase() = default;

    /// Creates the workers, with asynchronous signals blocked. False when one cannot be created: stop() the rest.
    [[nodiscard]] bool start();
    /// For tests: lets the workers empty their queues, and joins them. It must precede destruction.
    void stop();

    int numThreads() const { return static_cast<int>(m_workers.size()); }
    /// The index of the worker that is this thread.
    std::optional<int> findWorker(pthread_t thread) const;

    /// A step that has charged its own time says so here; its worker then leaves the job alone unless it is finished.
    /// Only for the worker's own thread.
    void setUpdateUsage(int worker, long milliseconds);
    long getUpdateUsage(int worker) const;

protected:
    static constexpr long kNotCharged = -1;

    explicit ThreadFactoryBase(int workers);

    /// Sleeps until there is a job for the worker. Null ends the worker.
    virtual ThreadState* nextJob(int worker) = 0;
    /// Runs the job's step and charges it. Returns the step's result.
    virtual int runStep(ThreadState& job, int worker) = 0;
    /// Makes nextJob return null when there is nothing to take.
    virtual void closeQueues() = 0;

    /// One turn of a dispatch loop.
    void runJob(ThreadState* job, int worker);

private:
    struct Worker {
        ThreadFactoryBase* factory = nullptr;
        int index = 0;
        std::optional<pthread_t> thread;
        long usage = kNotCharged;
    };

    static void* extDispatchQLoop(void* startRecord);
    void dispatchQLoop(int worker);

    std::vector<Worker> m_workers;
};
