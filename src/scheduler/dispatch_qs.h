#pragma once

#include "scheduler/dispatch_q.h"

#include <vector>

/// The queues of an asynchronous factory, one for each worker and a shared one, and the rule that places a job.
class DispatchQs {
public:
    explicit DispatchQs(int workers);

    /// A bound job goes to its worker; if that is not active, to worker 1 (0 when it is the only one).
    /// An unbound job is bound to the first idle worker; if there is none it goes to the shared queue.
    /// While several workers are active, worker 0 is kept for the jobs that are bound to it.
    void qEntryPut(QEntry* entry);

    /// The worker's next job, sleeping if need be. Null when the queues have been closed.
    QEntry* qEntryGet(int worker);

    /// Has placement use the first `count` workers only. More than there are changes nothing.
    void setActive(int count);

    /// A worker's queue, or the shared one at sharedIndex().
    DispatchQ& queue(int index) { return m_queues[static_cast<std::size_t>(index)]; }
    const DispatchQ& queue(int index) const { return m_queues[static_cast<std::size_t>(index)]; }
    int sharedIndex() const { return static_cast<int>(m_queues.size()) - 1; }

private:
    /// The lowest worker that takes unbound jobs.
    int firstGeneralWorker() const { return m_active > 1 ? 1 : 0; }
    int load(int index) const;
    void putUnbound(QEntry* entry);
    void wakeWorkersForSharedQueue();
    void printQueueStatus(const QEntry* entry, int chosen) const;

    std::vector<DispatchQ> m_queues;
    std::atomic<int> m_active;
};
