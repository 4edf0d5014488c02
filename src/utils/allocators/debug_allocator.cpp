/*
 * Wraps malloc and free with a map of block sizes by address. Freeing empties a map entry but does
 * not remove it, which is how a second free is told from an address that was never recorded.
 * Separately, a registry guarded by a mutex joins the reports of its callbacks.
 */
#include "utils/allocators/debug_allocator.h"

#include "common/util/immortal.h"
#include "utils/text/markup_escape.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

namespace VCX::Utils {
namespace {

constexpr int kNewFill = 0xCC;
constexpr int kFreedFill = 0xDD;

} // namespace

DebugAllocator::MemoryMap& DebugAllocator::memmap()
{
    static Immortal<MemoryMap> blocks;
    return *blocks;
}

void* DebugAllocator::allocate(std::size_t size)
{
    void* block = std::malloc(size);
    if (block)
        log_new(block, size);
    return block;
}

void DebugAllocator::deallocate(void* block)
{
    // log_delete is also true for an unknown address, so such a block is still passed to free.
    if (block && log_delete(block))
        std::free(block);
}

void DebugAllocator::log_new(void* block, std::size_t size)
{
    // A new address gets an empty entry, and malloc may reuse a freed one, whose entry is empty
    // too. Only a live entry causes the warning.
    std::optional<std::size_t>& recorded = memmap()[block];
    if (recorded)
        std::cerr << "Warning: overwriting already allocaed spot in memorymap\n";
    recorded = size;
    std::memset(block, kNewFill, size);
}

bool DebugAllocator::log_delete(void* block)
{
    const auto entry = memmap().find(block);
    if (entry == memmap().end()) {
        std::cerr << "WARNING: operator delete[]: Location " << block << " not found\n";
        return true;
    }
    if (!entry->second) {
        std::cerr << "ERROR: Double free: " << block << "\n";
        return false;
    }
    // Has to come before the reset, which drops the size, and before the caller frees the memory.
    std::memset(block, kFreedFill, *entry->second);
    entry->second.reset();
    return true;
}

void DebugAllocator::dumpmem(std::ostream& stream)
{
    const char* heading = "\nLeaks found:\n";
    for (const auto& [block, size] : memmap()) {
        // The exchange leaves an empty heading, so it is printed once, and not at all without live
        // blocks.
        if (size)
            stream << std::exchange(heading, "") << "    " << block << ": " << *size << " bytes\n";
    }
}

DebugAllocatorCmgr& DebugAllocatorCmgr::instance()
{
    static Immortal<DebugAllocatorCmgr> registry;
    return *registry;
}

void DebugAllocatorCmgr::addCallback(Callback callback)
{
    const std::lock_guard lock(m_mutex);
    m_callbacks.push_back(callback);
}

std::string DebugAllocatorCmgr::printStats()
{
    std::ostringstream report;
    // Held while the callbacks run, so a callback must not call addCallback or printStats.
    const std::lock_guard lock(m_mutex);
    for (const Callback callback : m_callbacks)
        callback(report);
    return escapeMarkup(report.str(), EscapedQuotes::None);
}

} // namespace VCX::Utils
