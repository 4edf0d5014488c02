#pragma once

#include <cstddef>
#include <iosfwd>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace VCX::Utils {

/// An allocator that remembers every block, fills new and freed blocks with patterns, and complains on standard error
/// about a block freed twice or never allocated. It has no lock: it serves one thread at a time.
class DebugAllocator {
public:
    /// The size of each block by its address; nothing for a block that has been freed.
    using MemoryMap = std::map<void*, std::optional<std::size_t>>;

    static void* allocate(std::size_t size);
    /// A block that has been freed already is reported and left alone.
    static void deallocate(void* block);

    static void log_new(void* block, std::size_t size);
    /// False for a block that has been freed already.
    static bool log_delete(void* block);

    /// Lists the blocks that are still live, if there are any.
    static void dumpmem(std::ostream& stream);
    static MemoryMap& memmap();
};

/// The allocator report of the cache manager: the joined output of the registered callbacks. For any thread.
class DebugAllocatorCmgr {
public:
    using Callback = void (*)(std::ostream&);

    static DebugAllocatorCmgr& instance();

    void addCallback(Callback callback);
    /// With '<', '>' and '&' written as entities.
    std::string printStats();

private:
    std::mutex m_mutex;
    std::vector<Callback> m_callbacks;
};

} // namespace VCX::Utils
