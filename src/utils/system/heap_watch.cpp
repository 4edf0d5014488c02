#include "utils/system/heap_watch.h"

#include "utils/allocators/object_pool.h"

#include <malloc.h>

// Pools keep what earlier pages have given back. Were that counted as in use, each page could add to it.
int64_t heapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<int64_t>(heap.uordblks + heap.hblkhd - VCX::globalDebugPool().idleBytes());
}

bool HeapWatch::exceeded()
{
    if (m_exceeded || coarseTime() < m_nextReading)
        return m_exceeded;

    const int64_t reading = heapInUse();
    m_nextReading = coarseTime() + kInterval;
    if (!m_firstReading)
        m_firstReading = reading;
    m_exceeded = reading - *m_firstReading > kMaxGrowth;
    return m_exceeded;
}
