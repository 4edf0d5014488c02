#pragma once

#include "scheduler/q_entry.h"
#include "server_core/semaphore.h"

#include <atomic>
#include <mutex>
#include <vector>

/// A first-in, first-out queue of jobs that workers sleep on. Any thread may put; nothing is allocated.
/// Deferred jobs wait in a line of their own until there is no other. The queue owns what it holds.
class DispatchQ {
public:
    DispatchQ() = default;
    ~DispatchQ();

    /// Appends the entry and wakes one waiter.
    void qEntryPut(QEntry* entry);

    /// The next entry of this queue, else of `other` if there is one; else sleeps until this queue is put to or
    /// woken. Null when the queue has been closed and is empty.
    QEntry* qEntryGet(DispatchQ* other = nullptr);

    /// The next entry, or null; never sleeps.
    QEntry* tryGet();

    /// Makes a sleeping worker look at its queues again.
    void wake();

    /// Lets the workers leave qEntryGet once there is nothing to take.
    void close();

    int count() const { return m_count; }
    /// Set from the moment a worker asks for an entry until it has one of this queue's own.
    bool isThreadWaiting() const { return m_threadWaiting; }

    /// Whether `test` holds for some queued entry. It runs under the queue's lock.
    template <typename Test>
    bool anyEntry(Test test) const
    {
        const std::lock_guard lock(m_mutex);
        for (const Line& line : {m_ready, m_deferred}) {
            for (const QEntry* entry = line.head; entry; entry = entry->m_next) {
                if (test(*entry))
                    return true;
            }
        }
        return false;
    }

private:
    struct Line {
        QEntry* head = nullptr;
        QEntry* tail = nullptr;
    };

    QEntry* takeHead();

    mutable std::mutex m_mutex;
    Line m_ready;
    Line m_deferred;
    Semaphore m_semaphore; ///< One count for each put and each wake(), or for all those of a WakeUpBatch.
    std::atomic<int> m_count = 0;
    std::atomic<bool> m_threadWaiting = false;
    std::atomic<bool> m_closed = false;
};

/// While it lives, the puts of its thread wake nobody; its end wakes one worker of each queue concerned. A worker
/// woken sooner would take the processor for one job, sleep, and be woken again for the next. Batches do not nest.
class WakeUpBatch {
public:
    WakeUpBatch();
    WakeUpBatch(const WakeUpBatch&) = delete;
    ~WakeUpBatch();

private:
    friend DispatchQ;
    std::vector<DispatchQ*> m_queues;
};
