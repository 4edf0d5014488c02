#pragma once

#include "scheduler/dispatch_qs.h"
#include "scheduler/thread_factory_base.h"
#include "server_core/tsi_config.h"

/// Workers with a queue each, for steps that never block. A job stays with the worker that first ran it, so the
/// steps of one request tree need no lock between them.
class NewAsyncThreadFactory final : public ThreadFactoryBase {
public:
    /// Each worker gets its own copy of `config`.
    NewAsyncThreadFactory(int workers, const TsiConfig& config);

    void qEntryPut(ThreadState* job) { m_queues.qEntryPut(job); }
    void setActiveThreads(int count) { m_queues.setActive(count); }

    /// A worker's configuration. Only for that worker's thread.
    const TsiConfig& getTDTsiConfig(int worker) const;
    void updateThreadData(TsiConfig config, int worker);

    /// Whether no other job of the same request tree waits for the job's worker, those about to run `exceptStep`
    /// aside. Only for that worker's thread.
    bool amIAlone(const ThreadState& job, Step exceptStep) const;

    /// After stop(): runs on the calling thread what the workers queued for each other as they ended.
    void runLeftoverJobs();

private:
    ThreadState* nextJob(int worker) override { return static_cast<ThreadState*>(m_queues.qEntryGet(worker)); }
    int runStep(ThreadState& job, int worker) override;
    void closeQueues() override;

    DispatchQs m_queues;
    std::vector<TsiConfig> m_configs;
};

/// The factory that runs every request, and the one for background work; null unless the runtime is running.
extern NewAsyncThreadFactory* pMainTF;
extern NewAsyncThreadFactory* pBackgroundTF;
