/*
 * Manages the arena as a binary tree of blocks, described by two bit vectors. A block that exists
 * and is not allocated is free; one that does not exist is either split or part of a larger block.
 * Allocation splits a free block down to the wanted order, and freeing merges buddies back up. The
 * free lists run through the free blocks themselves, so their first bytes belong to the allocator.
 */
#include "utils/allocators/buddy_allocator.h"

#include "common/util/invariant.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <new>
#include <sys/mman.h>

namespace {

constexpr std::size_t kWholeArena = 1;

std::size_t buddyOf(std::size_t index)
{
    // Siblings differ in the last bit: 6 and 7 are buddies. The arena, 1, gets 0, an index that
    // never exists, which ends the merging in cmm_free.
    return index ^ 1;
}

} // namespace

BuddyAllocator::BuddyAllocator(std::size_t arenaSize, std::size_t minUnit, std::size_t reserve)
    : m_reserve(reserve)
{
    FRAG_ASSERT(std::has_single_bit(arenaSize) && std::has_single_bit(minUnit));
    FRAG_ASSERT(minUnit >= sizeof(FreeBlock) && minUnit <= arenaSize);
    // An arena of 1024 with units of 64 has 16 units: bit_width(16) = 5 orders, and 32 bits for
    // the indexes 1 to 31.
    m_freeLists.resize(std::bit_width(arenaSize / minUnit));
    m_exists.resize(2 * (arenaSize / minUnit));
    m_allocated.resize(m_exists.size());

    void* mapping = mmap(nullptr, arenaSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    FRAG_ASSERT(mapping != MAP_FAILED);
    m_arena = {static_cast<std::byte*>(mapping), arenaSize};
    addFreeBlock(kWholeArena, 0);
}

BuddyAllocator::~BuddyAllocator()
{
    munmap(m_arena.data(), m_arena.size());
}

bool BuddyAllocator::contains(const void* block) const
{
    // std::less orders unrelated pointers too, which the built-in operator does not promise.
    const std::less<const void*> before;
    return !before(block, m_arena.data()) && before(block, m_arena.data() + m_arena.size());
}

void* BuddyAllocator::cmm_malloc(std::size_t size)
{
    // Subtracting keeps size + m_reserve from overflowing. Passing this test also means that order
    // 0 fits, so the search below stops there at the latest.
    if (size > m_arena.size() || m_reserve > m_arena.size() - size)
        return nullptr;
    int wanted = smallestOrder();
    while (blockSize(wanted) < size + m_reserve)
        --wanted;

    int order = wanted;
    while (order >= 0 && !m_freeLists[order])
        --order;
    if (order < 0)
        return nullptr;

    std::size_t index = indexOf(m_freeLists[order], order);
    removeFreeBlock(index, order);
    // The lower half becomes free and the upper half is split on. Going from order 0 to 3 frees
    // blocks 2, 6 and 14 and hands out 15.
    while (order < wanted) {
        addFreeBlock(2 * index, ++order);
        index = 2 * index + 1;
    }
    m_exists[index] = m_allocated[index] = true;
    return addressOf(index, order);
}

void BuddyAllocator::cmm_free(void* block)
{
    int order = orderOf(block);
    std::size_t index = indexOf(block, order);
    FRAG_ASSERT(m_allocated[index]);
    m_exists[index] = m_allocated[index] = false;

    // A buddy that is itself split does not exist, so merging stops there. Freeing 15 while 14, 6
    // and 2 are free restores block 1.
    for (; m_exists[buddyOf(index)] && !m_allocated[buddyOf(index)]; index /= 2, --order)
        removeFreeBlock(buddyOf(index), order);
    addFreeBlock(index, order);
}

std::size_t BuddyAllocator::cmm_usable_size(const void* block) const
{
    return blockSize(orderOf(block));
}

void* BuddyAllocator::cmm_realloc(void* block, std::size_t size)
{
    const int order = orderOf(block);
    const std::size_t usable = blockSize(order);
    // A block of 128 stays for sizes 65 to 128 and moves for 64, unless it is already of the
    // smallest order.
    if (size <= usable && (size > usable / 2 || order == smallestOrder()))
        return block;

    void* moved = cmm_malloc(size);
    if (moved) {
        std::memcpy(moved, block, std::min(usable, size));
        // Freed after the copy, because the list links overwrite its first bytes.
        cmm_free(block);
    }
    return moved;
}

void BuddyAllocator::wipe()
{
    wipe(kWholeArena, 0);
}

void BuddyAllocator::wipe(std::size_t index, int order)
{
    if (!m_exists[index]) {
        wipe(2 * index, order + 1);
        wipe(2 * index + 1, order + 1);
        return;
    }
    const std::size_t kept = m_allocated[index] ? 0 : sizeof(FreeBlock);
    std::memset(addressOf(index, order) + kept, 0, blockSize(order) - kept);
}

std::size_t BuddyAllocator::indexOf(const void* block, int order) const
{
    FRAG_ASSERT(contains(block));
    const std::size_t offset = static_cast<const std::byte*>(block) - m_arena.data();
    FRAG_ASSERT(offset % blockSize(order) == 0);
    // With 1024 bytes and order 3, offset 896 gives 8 + 896 / 128 = 15.
    return (kWholeArena << order) + offset / blockSize(order);
}

std::byte* BuddyAllocator::addressOf(std::size_t index, int order) const
{
    return &m_arena[(index - (kWholeArena << order)) * blockSize(order)];
}

int BuddyAllocator::orderOf(const void* block) const
{
    int order = smallestOrder();
    // Starts at the smallest unit at this address and climbs to the block that exists. Only a
    // first half shares its parent's address, so an odd index on the way means that the pointer is
    // not the start of a block.
    for (std::size_t index = indexOf(block, order); !m_exists[index]; index /= 2, --order)
        FRAG_ASSERT(index % 2 == 0);
    return order;
}

void BuddyAllocator::addFreeBlock(std::size_t index, int order)
{
    FRAG_ASSERT(!m_exists[index]);
    m_exists[index] = true;
    FreeBlock*& head = m_freeLists[order];
    // pointedFrom is the address of whatever points to this block, the list head or the previous
    // block's `next`. m_freeLists must therefore not be resized once blocks are listed.
    auto* block = ::new (addressOf(index, order)) FreeBlock{head, &head};
    if (head)
        head->pointedFrom = &block->next;
    head = block;
}

void BuddyAllocator::removeFreeBlock(std::size_t index, int order)
{
    auto* block = reinterpret_cast<FreeBlock*>(addressOf(index, order));
    FRAG_ASSERT(m_exists[index] && *block->pointedFrom == block);
    m_exists[index] = false;
    *block->pointedFrom = block->next;
    if (block->next)
        block->next->pointedFrom = block->pointedFrom;
}
