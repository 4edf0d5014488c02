/*
 * Serves one thread from a locked arena and the others from the heap, with a running byte total
 * for each source. The arena is published twice: in an atomic that any thread may read to ask
 * about size or membership, and in a thread-local pointer set for the owner alone. New blocks
 * follow the switch, but freeing and resizing go by the block's address, so the owner may hold
 * both kinds while the switch changes.
 */
#include "utils/allocators/secure_allocation.h"

#include "utils/allocators/buddy_allocator.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <openssl/crypto.h>
#include <sys/mman.h>
#include <utility>

namespace {

/// Never destroyed.
std::atomic<BuddyAllocator*> sharedArena = nullptr;
/// Set on the owner thread only, like the switch.
thread_local BuddyAllocator* ownedArena = nullptr;
thread_local bool switchedOn = false;

std::atomic<std::size_t> arenaTotal = 0;
std::atomic<std::size_t> heapTotal = 0;

bool isOwnArenaBlock(const void* block)
{
    return ownedArena && ownedArena->contains(block);
}

std::atomic<std::size_t>& totalFor(const void* block)
{
    return isOwnArenaBlock(block) ? arenaTotal : heapTotal;
}

void* counted(void* block)
{
    // Counts the usable size, not the requested one, because `secure_free` can ask for it again
    // and subtract the same amount.
    totalFor(block) += secure_malloc_usable_size(block);
    return block;
}

bool switchTo(bool on)
{
    // For other threads the test ends before the exchange, so `switchedOn` cannot become true
    // without the `ownedArena` that `secure_malloc` then uses.
    return ownedArena && std::exchange(switchedOn, on);
}

} // namespace

bool secure_malloc_init(std::size_t arenaSize, std::size_t minUnit, std::size_t reserve)
{
    if (sharedArena)
        return false;
    auto arena = std::make_unique<BuddyAllocator>(arenaSize, minUnit, reserve);
    BuddyAllocator* none = nullptr;
    // The pages are locked before the arena is published, and the exchange picks one winner if
    // several threads passed the check above.
    if (mlock(arena->arena().data(), arenaSize) != 0 || !sharedArena.compare_exchange_strong(none, arena.get()))
        return false;
    ownedArena = arena.release();
    return true;
}

bool start_secure_allocation()
{
    return switchTo(true);
}

bool stop_secure_allocation()
{
    return switchTo(false);
}

std::size_t secure_arena_size()
{
    const BuddyAllocator* arena = sharedArena;
    return arena ? arena->arena().size() : 0;
}

void flush_secure_arena()
{
    if (ownedArena)
        ownedArena->wipe();
}

bool is_secured_ptr(const void* block)
{
    const BuddyAllocator* arena = sharedArena;
    return arena && arena->contains(block);
}

void* secure_malloc(std::size_t size)
{
    return counted(switchedOn ? ownedArena->cmm_malloc(size) : std::malloc(size));
}

void* secure_calloc(std::size_t count, std::size_t size)
{
    if (!switchedOn)
        return counted(std::calloc(count, size));
    std::size_t bytes = 0;
    void* block = __builtin_mul_overflow(count, size, &bytes) ? nullptr : secure_malloc(bytes);
    return block ? std::memset(block, 0, bytes) : nullptr;
}

void secure_free(void* block)
{
    totalFor(block) -= secure_malloc_usable_size(block);
    if (isOwnArenaBlock(block))
        ownedArena->cmm_free(block);
    else
        std::free(block);
}

std::size_t secure_malloc_usable_size(void* block)
{
    return isOwnArenaBlock(block) ? ownedArena->cmm_usable_size(block) : malloc_usable_size(block);
}

void* secure_realloc(void* block, std::size_t size)
{
    std::atomic<std::size_t>& total = totalFor(block);
    // Must be read before the resize, which may give the block up. A failed resize leaves the
    // block in use, so its size stays counted.
    const std::size_t oldSize = secure_malloc_usable_size(block);
    // Asked for nothing, `realloc` would free the block and answer as if it had failed.
    size = std::max<std::size_t>(size, 1);
    void* resized = isOwnArenaBlock(block) ? ownedArena->cmm_realloc(block, size) : std::realloc(block, size);
    if (resized)
        total -= oldSize;
    return counted(resized);
}

void* secure_realloc_clean(void* block, std::size_t oldSize, std::size_t size)
{
    void* moved = secure_malloc(size);
    if (moved && block) {
        std::memcpy(moved, block, std::min(oldSize, size));
        // Wipes the whole old size, even when fewer bytes were copied. If the allocation failed,
        // the old block is left as it was.
        OPENSSL_cleanse(block, oldSize);
        secure_free(block);
    }
    return moved;
}

SecureAllocationTotals secureAllocationTotals()
{
    return {arenaTotal, heapTotal};
}
