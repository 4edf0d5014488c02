#pragma once

// An allocator that serves one thread, the owner, from an arena locked in memory while secure allocation is switched
// on, and every other request from the heap. Any thread may call anything here, but only the owner may resize or free
// a block of the arena. Failure is a null result; an exhausted arena does not fall back to the heap.

#include <cstddef>

/// Makes the calling thread the owner and creates the arena, once in a process; see `BuddyAllocator` for the sizes.
/// False, and no change, when there is an arena already or it cannot be locked in memory.
bool secure_malloc_init(std::size_t arenaSize, std::size_t minUnit, std::size_t reserve);

/// Both return whether secure allocation was on. For any thread but the owner they do nothing and return false.
bool start_secure_allocation();
bool stop_secure_allocation();

std::size_t secure_arena_size();
/// Zeroes the contents of the arena. For the owner only.
void flush_secure_arena();
bool is_secured_ptr(const void* block);

void* secure_malloc(std::size_t size);
void* secure_calloc(std::size_t count, std::size_t size);
void secure_free(void* block);
std::size_t secure_malloc_usable_size(void* block);
/// A block stays where it came from, arena or heap.
void* secure_realloc(void* block, std::size_t size);
/// Moves the contents to a block allocated as by `secure_malloc`, and wipes the old one.
void* secure_realloc_clean(void* block, std::size_t oldSize, std::size_t size);

/// The usable bytes now handed out through these functions.
struct SecureAllocationTotals {
    std::size_t arena;
    std::size_t heap;
};

SecureAllocationTotals secureAllocationTotals();
