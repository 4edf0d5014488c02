#include "scheduler/dispatch_q.h"

#include "common/util/invariant.h"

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
        entry->m_next = nullptr;
        (m_tail ? m_tail->m_next : m_head) = entry;
        m_tail = entry;
        ++m_count;
    }
    m_semaphore.post();
}

QEntry* DispatchQ::qEntryGet(DispatchQ* other)
{
    m_threadWaiting = true;
    for (;;) {
        if (!m_semaphore.tryWait()) {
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
    m_semaphore.tryWait();
    return takeHead();
}

void DispatchQ::close()
{
    m_closed = true;
    wake();
}

QEntry* DispatchQ::takeHead()
{
    const std::lock_guard lock(m_mutex);
    QEntry* entry = m_head;
    if (!entry)
        return nullptr;
    m_head = entry->m_next;
    if (!m_head)
        m_tail = nullptr;
    --m_count;
    return entry;
}
