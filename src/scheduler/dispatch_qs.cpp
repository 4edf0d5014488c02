/*
 * Chooses the queue in which a job waits and the queues from which a worker takes. Placement reads
 * counts and waiting flags without a common lock, so its picture of the loads may be out of date
 * at once. For a bound job or an idle worker that does no harm to delivery, since the put itself
 * wakes the queue. A job in the shared queue wakes nobody by its put, so the waiting workers are
 * woken separately.
 */
#include "scheduler/dispatch_qs.h"

#include "common/util/invariant.h"
#include "utils/debug_log.h"

#include <string>

// With 4 workers there are 5 queues: 0 to 3 are the workers' own and 4 is the shared one.
DispatchQs::DispatchQs(int workers)
    : m_queues(static_cast<std::size_t>(workers) + 1)
    , m_active(workers)
{
}

void DispatchQs::qEntryPut(QEntry* entry)
{
    FRAG_ASSERT(entry != nullptr);
    const int worker = entry->getQueueId();
    if (worker == kUnbound)
        putUnbound(entry);
    else
        queue(worker >= 0 && worker < m_active ? worker : firstGeneralWorker()).qEntryPut(entry);
}

QEntry* DispatchQs::qEntryGet(int worker)
{
    // Worked out at each call, so a worker sees a change made by setActive when it next asks for a
    // job.
    return queue(worker).qEntryGet(worker >= firstGeneralWorker() ? &queue(sharedIndex()) : nullptr);
}

void DispatchQs::setActive(int count)
{
    FRAG_ASSERT(count > 0);
    if (count <= sharedIndex())
        m_active = count;
}

int DispatchQs::load(int index) const
{
    // Zero means idle: nothing is queued and the worker is asking. One queued job and a busy
    // worker give 1 + 1 = 2.
    return queue(index).count() + (queue(index).isThreadWaiting() ? 0 : 1);
}

void DispatchQs::putUnbound(QEntry* entry)
{
    for (int worker = firstGeneralWorker(); worker < m_active; ++worker) {
        if (load(worker) == 0) {
            printQueueStatus(entry, worker);
            // Binding and logging come before the put, because from then on the worker may run the
            // job and delete it.
            entry->setQueueId(worker);
            queue(worker).qEntryPut(entry);
            return;
        }
    }
    printQueueStatus(entry, sharedIndex());
    queue(sharedIndex()).qEntryPut(entry);
    wakeWorkersForSharedQueue();
}

// A worker that went idle since the scan may have looked at the shared queue too early. It sets its flag before it
// looks, and we read the flags after the put, so one of the two sees the other.
void DispatchQs::wakeWorkersForSharedQueue()
{
    // Goes beyond the active workers, since an inactive one still takes from the shared queue.
    for (int worker = firstGeneralWorker(); worker < sharedIndex(); ++worker) {
        if (queue(worker).isThreadWaiting())
            queue(worker).wake();
    }
}

void DispatchQs::printQueueStatus(const QEntry* entry, int chosen) const
{
    const auto loadsText = [this] {
        constexpr std::size_t kLongestText = 105;
        std::string text;
        // Gives a text such as "0:2:1": worker 0 idle, worker 1 busy with one job queued, and the
        // shared queue empty. That queue has no waiter of its own, so it shows 1 more than it
        // holds.
        for (int index = 0; index <= sharedIndex() && text.size() <= kLongestText; ++index) {
            if (index < m_active || index == sharedIndex())
                text.append(std::to_string(load(index))).push_back(':');
        }
        text.pop_back();
        return text;
    };
    DEBUG_TRACE(THREADFACTORY, "DispatchQ: %p assigned to queue %d.  put on queue %d (%s).  %d queues active\n",
                static_cast<const void*>(entry), entry->getQueueId(), chosen, loadsText().c_str(), m_active.load());
}
