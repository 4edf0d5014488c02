/*
 * Limits the memory, CPU time and stack of library work by standing in as its memory manager. A
 * watch sets the deadlines; checks and large allocations then compare the use with them and throw
 * a `Failure`. The first failure sticks and is raised again by later checks. Live blocks form a
 * ring, from which the destructor frees what the libraries left behind.
 */
#include "xslt/engine/budget.h"

#include "utils/system/clock.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <cstdlib>
#include <ctime>
#include <exception>
#include <new>
#include <utility>

namespace xslt {
namespace {

// Allocations use up this count too: after 10 of them, the sixth check already does the full test.
constexpr int kChecksPerClockReading = 16;

/// The libraries survive a refusal of their large buffers, but not of every small object.
constexpr std::size_t kLargeBlock = 32 * 1024;

} // namespace

Budget::Watch::Watch(Budget& budget, CpuTime cpuTime)
    : m_budget(budget)
{
    budget.m_watched = true;
    budget.m_exceptionsAtStart = std::uncaught_exceptions();
    budget.m_checksUntilClock = 0;
    budget.m_cpuDeadline = readClock(CLOCK_THREAD_CPUTIME_ID) + cpuTime;
    budget.m_earliestExpiry = coarseTime() + cpuTime;
}

// Frees without running destructors. Blocks allocated after `seal` are not in the ring and must be
// deallocated one by one.
Budget::~Budget()
{
    for (Block* block = m_ring.next; block != &m_ring;)
        std::free(std::exchange(block, block->next));
}

// Throws only if no unwinding has begun since the watch was made: an exception leaving a
// destructor during unwinding would end the process. The failure is kept, so a later check throws
// it.
void Budget::fail(const char* text)
{
    if (!m_failure)
        m_failure = text;
    if (m_watched && std::uncaught_exceptions() == m_exceptionsAtStart)
        throw Failure{m_failure};
}

// A thread's CPU time cannot outrun the wall clock, so the costly clock is read only at the
// earliest possible expiry. With 100 ms allowed and 30 used after 100 on the wall, the next
// reading is due at 170.
bool Budget::timeIsUp()
{
    const auto now = coarseTime();
    if (now < m_earliestExpiry)
        return false;
    m_earliestExpiry = now + (m_cpuDeadline - readClock(CLOCK_THREAD_CPUTIME_ID));
    return m_earliestExpiry <= now;
}

void Budget::checkAll(const char* cpuText)
{
    m_checksUntilClock = kChecksPerClockReading;
    if (!m_watched)
        return;
    if (m_failure)
        fail(m_failure);
    else if (stackIsHalfUsed())
        fail(kStackLimitText);
    else if (m_used > kMaxMemory)
        fail(kMemoryLimitText);
    else if (timeIsUp())
        fail(cpuText);
}

// Some loops of the libraries call nothing of ours but this.
void Budget::checkLargeBlock(std::size_t size)
{
    // The size is tested alone first, since the sum could wrap around for a huge one.
    const bool tooLarge = size > kMaxMemory || m_used + size > kMaxMemory;
    if (!tooLarge && !timeIsUp())
        return;
    // Set before `fail` throws. Later large blocks then pass unchecked, so only one is refused.
    m_refusedBlock = true;
    fail(tooLarge ? kMemoryLimitText : kCpuLimitText);
}

void* Budget::allocate(XMLSize_t size)
{
    if (size >= kLargeBlock && m_watched && !m_refusedBlock)
        checkLargeBlock(size);

    // The bound on the size keeps the header's addition from overflowing.
    auto* block = static_cast<Block*>(size > PTRDIFF_MAX ? nullptr : std::malloc(sizeof(Block) + size));
    if (!block)
        throw std::bad_alloc();
    *block = {block, block, sizeof(Block) + size};
    // A sealed budget is shared by threads, so new blocks stay linked to themselves and leave the
    // ring and the counters alone.
    if (!m_sealed) {
        block->previous = &m_ring;
        block->next = std::exchange(m_ring.next, block);
        block->next->previous = block;
        m_used += block->size;
        --m_checksUntilClock; // Much work can hide between two checks, but it shows here.
    }
    return block + 1;
}

void Budget::deallocate(void* memory)
{
    if (!memory)
        return;
    Block* block = static_cast<Block*>(memory) - 1;
    // For a block linked only to itself, this writes to nothing but that block.
    block->previous->next = block->next;
    block->next->previous = block->previous;
    if (!m_sealed)
        m_used -= block->size;
    std::free(block);
}

// An exception can outlive this budget, so its memory comes from the global manager.
xercesc::MemoryManager* Budget::getExceptionMemoryManager()
{
    return xercesc::XMLPlatformUtils::fgMemoryManager;
}

} // namespace xslt
