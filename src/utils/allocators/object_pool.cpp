/*
 * Serves objects of one class from fixed-size slots, spread over sub-pools that each have their
 * own lock. A thread uses the sub-pool of its key; when that runs dry it borrows slots from a
 * well-stocked one, or else cuts up a new chunk. Released slots return to a free list and not to
 * the system. A registry lists the pools of the classes for reports.
 */
#include "utils/allocators/object_pool.h"

#include "common/util/immortal.h"
#include "utils/text/format.h"

#include <algorithm>

namespace VCX {
namespace {

constexpr std::size_t kChunkSize = 4096;
constexpr std::size_t kDonorThreshold = 1000;
constexpr std::size_t kBorrowedSlots = 200;

// Threads that never set a key share sub-pool 0.
thread_local unsigned threadPoolIndex = 0;

} // namespace

void setThreadPoolKey(unsigned key)
{
    threadPoolIndex = key % ClassPools::kSubPools;
}

ClassPools::ClassPools(const char* className, std::size_t objectSize)
    : m_className(className)
    , m_objectSize(objectSize)
{
    for (Pool& pool : m_pools)
        addChunk(pool);
    globalDebugPool().add(*this);
}

void* ClassPools::allocate(std::size_t size)
{
    // release makes the same test, so it must be given the size that was allocated, or the memory
    // goes back to the wrong place.
    if (!servesSize(size))
        return ::operator new(size);

    Pool& pool = m_pools[threadPoolIndex];
    // Read without the lock, so this is only a hint; emptiness is tested again below. borrowFor
    // must run before the lock is taken, since it locks this sub-pool itself.
    if (pool.available.load(std::memory_order_relaxed) == 0)
        borrowFor(pool);

    const std::lock_guard lock(pool.guard);
    if (pool.freeSlots.empty())
        addChunk(pool);
    void* slot = pool.freeSlots.back();
    pool.freeSlots.pop_back();
    pool.publishAvailable();
    ++pool.allocations;
    return slot;
}

void ClassPools::release(void* object, std::size_t size)
{
    if (!servesSize(size))
        return ::operator delete(object);

    // This is the releasing thread's sub-pool, not necessarily the one the slot came from, so the
    // allocations and frees of one sub-pool need not match.
    Pool& pool = m_pools[threadPoolIndex];
    const std::lock_guard lock(pool.guard);
    pool.freeSlots.push_back(object);
    pool.publishAvailable();
    ++pool.frees;
}

// The caller holds the sub-pool's guard, except in the constructor, where no other thread knows
// the pool yet.
void ClassPools::addChunk(Pool& pool) const
{
    // An object larger than 4096 bytes gets a chunk to itself. Objects of 48 bytes get 85 slots,
    // with 16 bytes left over.
    const std::size_t chunkSize = std::max(m_objectSize, kChunkSize);
    auto* chunk = static_cast<std::byte*>(::operator new(chunkSize));
    for (std::size_t at = 0; at + m_objectSize <= chunkSize; at += m_objectSize) {
        pool.freeSlots.push_back(chunk + at);
        ++pool.created;
    }
    pool.publishAvailable();
}

void ClassPools::borrowFor(Pool& borrower)
{
    for (Pool& donor : m_pools) {
        if (&donor == &borrower || donor.available.load(std::memory_order_relaxed) <= kDonorThreshold)
            continue;

        // Index order keeps two sub-pools that borrow from each other out of a deadlock.
        const std::lock_guard lower(std::min(&donor, &borrower)->guard);
        const std::lock_guard higher(std::max(&donor, &borrower)->guard);
        // Tested again under both locks, as the donor may have shrunk since. With more than 1000
        // slots before, it keeps at least 801.
        if (donor.freeSlots.size() <= kDonorThreshold)
            continue;

        const auto top = donor.freeSlots.rbegin();
        // Copies the donor's last 200 slots before the resize drops them there.
        borrower.freeSlots.insert(borrower.freeSlots.end(), top, top + kBorrowedSlots);
        donor.freeSlots.resize(donor.freeSlots.size() - kBorrowedSlots);
        donor.publishAvailable();
        borrower.publishAvailable();
        return;
    }
}

PoolStats ClassPools::stats(unsigned index)
{
    // An index out of range reads sub-pool 0.
    Pool& pool = m_pools[index < kSubPools ? index : 0];
    const std::lock_guard lock(pool.guard);
    return {static_cast<uint32_t>(pool.freeSlots.size()), pool.created, pool.allocations, pool.frees};
}

std::string ClassPools::printStats()
{
    std::string text;
    for (unsigned index = 0; index < kSubPools; ++index) {
        // Each sub-pool is locked on its own, so the text is not a snapshot of one moment.
        const PoolStats pool = stats(index);
        text +=
            formatText("Class: %s\n  Pool: %u\n  Obj Size: %zu\n  Obj Available: %u\n  Obj Allocd: %u\n"
                       "  Ttl Allocated: %u\n  Ttl Freed: %u\n\n",
                       m_className, index, m_objectSize, pool.available, pool.created, pool.allocations, pool.frees);
    }
    return text;
}

std::size_t ClassPools::idleBytes() const
{
    std::size_t slots = 0;
    // Takes no locks, so the sum is approximate while other threads allocate.
    for (const Pool& pool : m_pools)
        slots += pool.available.load(std::memory_order_relaxed);
    return slots * m_objectSize;
}

void DebugPool::add(ClassPools& pools)
{
    const std::lock_guard lock(m_mutex);
    // Inserted at the front, so reports begin with the class added last.
    m_classes.insert(m_classes.begin(), &pools);
}

std::vector<std::string> DebugPool::printStats()
{
    // The registry's lock is taken before the sub-pools' guards. Code that holds a guard must not
    // call the registry, or the two could deadlock.
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    for (ClassPools* pools : m_classes)
        texts.push_back(pools->printStats());
    return texts;
}

std::size_t DebugPool::idleBytes()
{
    const std::lock_guard lock(m_mutex);
    std::size_t bytes = 0;
    for (const ClassPools* pools : m_classes)
        bytes += pools->idleBytes();
    return bytes;
}

DebugPool& globalDebugPool()
{
    static Immortal<DebugPool> registry;
    return *registry;
}

} // namespace VCX
