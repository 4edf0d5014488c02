#pragma once

#include "utils/system/clock.h"

#include <chrono>
#include <cstdint>
#include <optional>

/// Bytes of the C library's heap in use, less the free slots that the object pools keep for later.
int64_t heapInUse();

/// Notices when the heap in use has grown by more than one page may take. A process works on one page at a time, so
/// this covers whatever the page holds: values, trees, output, messages and the texts of its fetches.
///
/// The heap is measured only now and then, and not at all for a page that ends quickly, so the bound is a rough one.
/// With an allocator other than the C library's, a sanitizer's for one, nothing is ever noticed.
class HeapWatch {
public:
    static constexpr int64_t kMaxGrowth = int64_t{512} << 20;

    /// Once true, it stays true. Cheap enough to ask at every operation.
    bool exceeded();

private:
    static constexpr std::chrono::milliseconds kInterval{50};

    std::chrono::nanoseconds m_nextReading = coarseTime() + kInterval;
    std::optional<int64_t> m_firstReading;
    bool m_exceeded = false;
};
