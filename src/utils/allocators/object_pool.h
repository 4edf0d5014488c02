#pragma once

// The memory behind `VCX::PooledObject`. Every function here may be called from any thread.

#include "common/util/spin_lock.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#define FRAG_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FRAG_ADDRESS_SANITIZER 1
#endif
#endif

namespace VCX {

/// Under AddressSanitizer objects come from the global allocator, so that no pool hides a leak or a use after free.
#ifdef FRAG_ADDRESS_SANITIZER
constexpr bool kPoolsBypassed = true;
#else
constexpr bool kPoolsBypassed = false;
#endif

/// Chooses the calling thread's sub-pool of every class: `key` modulo their number. A worker passes its index + 1;
/// a thread that never calls this uses sub-pool 0.
void setThreadPoolKey(unsigned key);

struct PoolStats {
    uint32_t available = 0;   ///< Free slots held.
    uint32_t created = 0;     ///< Slots carved out of chunks.
    uint32_t allocations = 0; ///< Slots handed out.
    uint32_t frees = 0;       ///< Slots given back.
};

/// The sub-pools of one class. Memory is never returned to the system, and an instance is never destroyed.
class ClassPools {
public:
    static constexpr unsigned kSubPools = 6;

    /// Registers the pools with `globalDebugPool`.
    ClassPools(const char* className, std::size_t objectSize);
    ~ClassPools() = delete;

    /// A slot of the calling thread's sub-pool; memory from the global allocator when `size` is not the class's.
    void* allocate(std::size_t size);
    /// The slot goes to the calling thread's sub-pool, wherever it came from.
    void release(void* object, std::size_t size);

    /// An index beyond the last means sub-pool 0.
    PoolStats stats(unsigned index);
    /// One block of the cache-manager report for each sub-pool.
    std::string printStats();
    /// Of the free slots.
    std::size_t idleBytes() const;

private:
    struct Pool {
        SpinLock guard;
        std::vector<void*> freeSlots;
        /// `freeSlots.size()`, for threads that look for a donor without taking the lock.
        std::atomic<std::size_t> available = 0;
        uint32_t created = 0;
        uint32_t allocations = 0;
        uint32_t frees = 0;

        void publishAvailable() { available.store(freeSlots.size(), std::memory_order_relaxed); }
    };

    bool servesSize(std::size_t size) const { return !kPoolsBypassed && size == m_objectSize; }
    void addChunk(Pool& pool) const;
    void borrowFor(Pool& borrower);

    const char* m_className;
    std::size_t m_objectSize;
    std::array<Pool, kSubPools> m_pools;
};

/// Every pooled class that has been used so far.
class DebugPool {
public:
    void add(ClassPools& pools);
    /// The `printStats` text of each class, from the most recently first used to the earliest.
    std::vector<std::string> printStats();
    /// Of the free slots of all classes.
    std::size_t idleBytes();

private:
    std::mutex m_mutex;
    std::vector<ClassPools*> m_classes;
};

DebugPool& globalDebugPool();

} // namespace VCX
