/*
 * Keeps jobs in two linked lines, threaded through the entries themselves, and lets workers sleep
 * on a semaphore. The mutex guards the lines, while the count and the flags are atomics that are
 * read without it. A semaphore count is only a reason to look: takeHead decides whether there is a
 * job, so a surplus count costs one more turn of the loop.
 */
#include "scheduler/dispatch_q.h"

#include "common/util/invariant.h"

#include <algorithm>
#include <utility>

namespace {

thread_local WakeUpBatch* openBatch = nullptr;

} // namespace

WakeUpBatch::WakeUpBatch()
{
    FRAG_ASSERT(openBatch == nullptr);
    openBatch = this;
}

WakeUpBatch::~WakeUpBatch()
{
    // Must come first: while the batch is open, wake() only notes the queue and posts nothing.
    openBatch = nullptr;
    for (DispatchQ* queue : m_queues)
        queue->wake();
}

DispatchQ::~DispatchQ()
{
    while (const QEntry* entry = takeHead())
        delete entry;
}

void DispatchQ::qEntryPut(QEntry* entry)
{
    FRAG_ASSERT(entry != nullptr);
    {
        const std::lock_guard lock(m_mutex);
        // The mark is cleared as it is read, so an entry that is put again goes to the ready line
        // unless it is marked anew.
        Line& line = std::exchange(entry->m_deferred, false) ? m_deferred : m_ready;
        entry->m_next = nullptr;
        (line.tail ? line.tail->m_next : line.head) = entry;
        line.tail = entry;
        ++m_count;
    }
    wake();
}

QEntry* DispatchQ::qEntryGet(DispatchQ* other)
{
    // Set before either queue is looked at. DispatchQs depends on this order to lose no wake-up
    // for its shared queue.
    m_threadWaiting = true;
    for (;;) {
        // The count matters while a batch is open: with 2 jobs put and the semaphore still at 0,
        // the worker takes one without sleeping.
        if (!m_semaphore.tryWait() && m_count == 0) {
            if (QEntry* entry = other ? other->tryGet() : nullptr)
                return entry;
            m_semaphore.wait();
        }
        if (QEntry* entry = takeHead()) {
            m_threadWaiting = false;
            return entry;
        }
        if (m_closed) {
            wake(); // the next of the queue's workers
            return nullptr;
        }
    }
}

QEntry* DispatchQ::tryGet()
{
    if (m_count == 0)
        return nullptr;
    // Uses up the count that came with the entry, if it has been posted, so that it does not wake
    // a worker for nothing later.
    m_semaphore.tryWait();
    return takeHead();
}

void DispatchQ::wake()
{
    if (!openBatch)
        m_semaphore.post();
    else if (std::ranges::count(openBatch->m_queues, this) == 0)
        openBatch->m_queues.push_back(this);
}

void DispatchQ::close()
{
    m_closed = true;
    wake();
}

QEntry* DispatchQ::takeHead()
{
    const std::lock_guard lock(m_mutex);
    Line& line = m_ready.head ? m_ready : m_deferred;
    QEntry* entry = line.head;
    if (!entry)
        return nullptr;
    line.head = entry->m_next;
    // The next put looks at the tail to see whether the line is empty, so it must not point to an
    // entry that has left.
    if (!line.head)
        line.tail = nullptr;
    --m_count;
    return entry;
}
