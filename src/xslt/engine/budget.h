#pragma once

#include "utils/system/native_stack.h"
#include "xslt/engine/failure.h"

#include <xercesc/framework/MemoryManager.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace xslt {

using CpuTime = std::chrono::milliseconds;

/// The memory, CPU time and stack that the libraries may spend on one piece of work. It is their memory manager, so it
/// must outlive whatever they build with it; what they lose when an exception passes is freed with it.
/// One thread uses it at a time.
class Budget final : public xercesc::MemoryManager {
public:
    static constexpr std::size_t kMaxMemory = std::size_t{256} << 20;
    static constexpr const char* kCpuLimitText = "CPU bounds reached";
    static constexpr const char* kStackLimitText = "Processor's stack limit reached";
    static constexpr const char* kMemoryLimitText = "Processor's memory limit reached";

    /// The limits hold while a watch lives, for the thread that made it. Library objects cannot bear an exception in
    /// their constructors and destructors: make the watch after them.
    class Watch {
    public:
        Watch(Budget& budget, CpuTime cpuTime);
        ~Watch() { m_budget.m_watched = false; }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        Budget& m_budget;
    };

    Budget() = default;
    ~Budget() override;

    /// Throws a `Failure` once a limit is reached, with `cpuText` if it is the time. Cheap enough for any loop.
    void check(const char* cpuText = kCpuLimitText)
    {
        if (m_failure || stackIsHalfUsed() || --m_checksUntilClock <= 0)
            checkAll(cpuText);
    }

    /// Throws a `Failure` now and from every later check: the libraries swallow exceptions in places.
    void fail(const char* text);

    /// From now on what was built is only read, by any number of threads; nothing more is counted.
    void seal() { m_sealed = true; }
    /// Of the blocks that are alive, their headers included; what was allocated after `seal` is not counted.
    std::size_t bytesInUse() const { return m_used; }

    /// An object that is never destroyed, so it must own nothing but memory of this budget.
    template <class T, class... Arguments>
    T& make(Arguments&&... arguments)
    {
        return *new (allocate(sizeof(T))) T(std::forward<Arguments>(arguments)...);
    }

    void* allocate(XMLSize_t size) override;
    void deallocate(void* memory) override;
    MemoryManager* getExceptionMemoryManager() override;

private:
    /// Precedes each allocation, and links the live ones in a ring.
    struct alignas(std::max_align_t) Block {
        Block* previous;
        Block* next;
        std::size_t size;
    };

    bool timeIsUp();
    void checkAll(const char* cpuText);
    void checkLargeBlock(std::size_t size);

    Block m_ring{&m_ring, &m_ring, 0};
    std::size_t m_used = 0;
    bool m_sealed = false;

    bool m_watched = false;
    int m_exceptionsAtStart = 0; ///< Not 0 on a thread that the fault barrier once took out of an unwinding.
    const char* m_failure = nullptr;
    bool m_refusedBlock = false;
    int64_t m_checksUntilClock = 0;
    std::chrono::nanoseconds m_cpuDeadline{};
    std::chrono::nanoseconds m_earliestExpiry{}; ///< On the wall clock, which is far cheaper to read.
};

/// Does `work` under a watch of the budget, and returns what stopped it, if anything did.
template <class Work>
std::optional<Failure> attempt(Budget& budget, CpuTime cpuTime, Work work)
{
    try {
        const Budget::Watch watch(budget, cpuTime);
        work();
        budget.check();
        return std::nullopt;
    } catch (...) {
        return currentFailure();
    }
}

} // namespace xslt
