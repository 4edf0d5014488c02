#pragma once

#include <cstddef>
#include <span>
#include <vector>

/// Hands out blocks of a private, anonymous mapping, in sizes that are powers of two. It has no lock.
///
/// Order 0 is the whole arena, and each further order halves the block size. Blocks are numbered as a binary tree: the
/// arena is 1, and the halves of block i are 2i and 2i + 1.
class BuddyAllocator {
public:
    /// Both sizes are powers of two, and `minUnit` holds two pointers. `reserve` is added to every request.
    BuddyAllocator(std::size_t arenaSize, std::size_t minUnit, std::size_t reserve);
    ~BuddyAllocator();

    BuddyAllocator(const BuddyAllocator&) = delete;
    BuddyAllocator& operator=(const BuddyAllocator&) = delete;

    std::span<std::byte> arena() const { return m_arena; }
    bool contains(const void* block) const;

    /// Null when no free block is large enough.
    void* cmm_malloc(std::size_t size);
    void cmm_free(void* block);
    std::size_t cmm_usable_size(const void* block) const;
    /// Keeps the block while `size` needs just its order. On failure returns null, and the block stays.
    void* cmm_realloc(void* block, std::size_t size);

    /// Zeroes every byte of the arena but the links of its free blocks.
    void wipe();

private:
    /// The first bytes of a free block.
    struct FreeBlock {
        FreeBlock* next;
        FreeBlock** pointedFrom;
    };

    std::size_t blockSize(int order) const { return m_arena.size() >> order; }
    int smallestOrder() const { return static_cast<int>(m_freeLists.size()) - 1; }
    std::size_t indexOf(const void* block, int order) const;
    std::byte* addressOf(std::size_t index, int order) const;
    int orderOf(const void* block) const;
    void addFreeBlock(std::size_t index, int order);
    void removeFreeBlock(std::size_t index, int order);
    void wipe(std::size_t index, int order);

    std::span<std::byte> m_arena;
    std::size_t m_reserve;
    std::vector<FreeBlock*> m_freeLists; ///< By order.
    std::vector<bool> m_exists;          ///< By index: the block is a unit, free or allocated.
    std::vector<bool> m_allocated;
};
