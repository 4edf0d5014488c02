#pragma once

#include "scheduler/dispatch_q.h"
#include "scheduler/thread_factory_base.h"

/// Workers that share one queue, for steps that block. A job keeps its place on the main factory meanwhile.
class ThreadFactory final : public ThreadFactoryBase {
public:
    explicit ThreadFactory(int workers)
        : ThreadFactoryBase(workers)
    {
    }

    void qEntryPut(ThreadState* job) { m_queue.qEntryPut(job); }

private:
    ThreadState* nextJob(int) override { return static_cast<ThreadState*>(m_queue.qEntryGet()); }
    int runStep(ThreadState& job, int worker) override;
    void closeQueues() override { m_queue.close(); }

    DispatchQ m_queue;
};

/// The synchronous factory; null unless the runtime is running.
extern ThreadFactory* pSyncTF;
