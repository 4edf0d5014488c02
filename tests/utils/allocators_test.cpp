/*
 * Tests a buddy allocator, a secure arena that serves one owning thread, and a debug allocator
 * that tracks blocks and reports misuse. The buddy tests build their own arenas, while the others
 * work on state shared by the process. Those therefore check their totals or leak list after
 * freeing, and the order of their steps matters.
 */
#include "utils/allocators/buddy_allocator.h"
#include "utils/allocators/debug_allocator.h"
#include "utils/allocators/secure_allocation.h"
#include "utils/system/stack_trace.h"

#include <cstring>
#include <gmock/gmock.h>
#include <random>
#include <sstream>
#include <thread>

using testing::MatchesRegex;
using VCX::Utils::DebugAllocator;
using VCX::Utils::DebugAllocatorCmgr;

TEST(BuddyAllocator, SplitsTowardsTheTopAndResizesByOrder)
{
    BuddyAllocator buddy(1024, 64, 0);
    void* smallest = buddy.cmm_malloc(0);
    // Even a request for 0 bytes takes a smallest block of 64, and splitting hands out the upper
    // half each time: 1024 - 64 = 960.
    EXPECT_EQ(smallest, &buddy.arena()[960]);
    EXPECT_EQ(buddy.cmm_realloc(smallest, 1), smallest);
    // 513 rounds up to 1024, which is not free while the first block is out.
    EXPECT_EQ(buddy.cmm_malloc(513), nullptr);
    EXPECT_EQ(buddy.cmm_malloc(SIZE_MAX), nullptr);

    void* block = std::strcpy(static_cast<char*>(buddy.cmm_malloc(256)), "kept");
    // 200 still rounds up to 256, so the block stays in place. 1000 would need the whole arena;
    // that call returns null and leaves the old block valid, as the next resize shows.
    EXPECT_EQ(buddy.cmm_realloc(block, 200), block);
    EXPECT_EQ(buddy.cmm_realloc(block, 1000), nullptr);
    block = buddy.cmm_realloc(block, 100);
    EXPECT_EQ(buddy.cmm_usable_size(block), 128u);
    EXPECT_STREQ(static_cast<char*>(block), "kept");

    // With a reserve of 1, a request for 64 needs 65 bytes and moves up to a block of 128.
    BuddyAllocator withReserve(1024, 64, 1);
    EXPECT_EQ(withReserve.cmm_usable_size(withReserve.cmm_malloc(64)), 128u);
}

TEST(BuddyAllocator, BlocksNeverOverlapAndMergeBackIntoOne)
{
    BuddyAllocator buddy(1 << 14, 16, 0);
    std::span<char> blocks[60];
    std::mt19937 random(1);
    for (int step = 0; step < 20000; ++step) {
        // Each slot fills its block with its own index, so a block that overlapped another would
        // show a foreign byte when checked before its release.
        const char slot = static_cast<char>(random() % std::size(blocks));
        std::span<char>& block = blocks[static_cast<int>(slot)];
        if (block.data()) {
            ASSERT_EQ(std::ranges::count(block, slot), std::ssize(block));
            buddy.cmm_free(std::exchange(block, {}).data());
        } else if (void* memory = buddy.cmm_malloc(random() % 900)) {
            block = {static_cast<char*>(memory), buddy.cmm_usable_size(memory)};
            std::ranges::fill(block, slot);
        }
    }
    // Wiping clears the bytes but not the bookkeeping: the blocks still belong to their slots and
    // are freed below. The full-size request then succeeds only if all of them have merged.
    buddy.wipe();
    for (const std::span<char> block : blocks) {
        EXPECT_EQ(std::ranges::count(block, 0), std::ssize(block));
        if (block.data())
            buddy.cmm_free(block.data());
    }
    EXPECT_EQ(buddy.cmm_malloc(1 << 14), buddy.arena().data());
}

TEST(SecureAllocation, OnlyTheOwnerIsServedFromTheArenaAndOnlyWhileSwitchedOn)
{
    ASSERT_TRUE(secure_malloc_init(4096, 64, 0));
    EXPECT_FALSE(secure_malloc_init(8192, 64, 0));
    EXPECT_EQ(secure_arena_size(), 4096u);

    void* block = std::strcpy(static_cast<char*>(secure_malloc(10)), "secret");
    EXPECT_FALSE(is_secured_ptr(block));
    // The false result is no failure, since the blocks that follow do come from the arena.
    EXPECT_FALSE(start_secure_allocation());
    // The block moves from the heap into the arena and then grows. 100 rounds up to 128, and a
    // total of exactly 128 shows that the intermediate block was given back.
    block = secure_realloc(secure_realloc_clean(block, 10, 20), 100);
    EXPECT_TRUE(is_secured_ptr(block));
    EXPECT_STREQ(static_cast<char*>(block), "secret");
    EXPECT_EQ(secureAllocationTotals().arena, 128u);
    EXPECT_EQ(secure_malloc(4096), nullptr);
    // The product wraps around to 0, so it must be refused before any size is passed on.
    EXPECT_EQ(secure_calloc(SIZE_MAX / 2 + 1, 2), nullptr);

    std::jthread([] {
        // A stop from another thread leaves the owner's setting alone, as the owner's own stop
        // below still returns true.
        EXPECT_FALSE(stop_secure_allocation());
        void* other = secure_calloc(2, 5);
        EXPECT_FALSE(is_secured_ptr(other));
        secure_free(other);
    }).join();

    EXPECT_TRUE(stop_secure_allocation());
    // An arena block can be freed after the switch is off.
    secure_free(block);
    secure_free(nullptr);
    EXPECT_EQ(secureAllocationTotals().arena + secureAllocationTotals().heap, 0u);
}

TEST(DebugAllocator, ReportsLeaksAndMisuse)
{
    const auto leaks = [] {
        std::ostringstream text;
        DebugAllocator::dumpmem(text);
        return text.str();
    };
    testing::internal::CaptureStderr();
    void* block = DebugAllocator::allocate(3);
    EXPECT_EQ(std::memcmp(block, "\xCC\xCC\xCC", 3), 0);
    EXPECT_THAT(leaks(), MatchesRegex("\nLeaks found:\n    0x[0-9a-f]+: 3 bytes\n"));

    DebugAllocator::log_new(block, 3);
    // Each of these steps adds one line to stderr, apart from the first proper release of the
    // block: logging a known address, freeing an untracked one, and freeing the same one twice.
    DebugAllocator::deallocate(std::malloc(1));
    DebugAllocator::deallocate(block);
    DebugAllocator::deallocate(block);
    EXPECT_EQ(leaks(), "");
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                MatchesRegex("Warning: overwriting already allocaed spot in memorymap\n"
                             "WARNING: operator delete\\[\\]: Location 0x[0-9a-f]+ not found\n"
                             "ERROR: Double free: 0x[0-9a-f]+\n"));
}

TEST(DebugAllocator, TheReportJoinsItsCallbacksAndEscapesMarkup)
{
    DebugAllocatorCmgr& report = DebugAllocatorCmgr::instance();
    EXPECT_EQ(report.printStats(), "");
    report.addCallback([](std::ostream& stream) { stream << "<a & "; });
    report.addCallback([](std::ostream& stream) { print_trace({}, ">", stream); });
    // The callbacks' outputs are joined without a separator and escaped together. The empty trace
    // leaves just the heading and its rule, and the prefix ">" is escaped on both lines.
    EXPECT_THAT(report.printStats(),
                MatchesRegex("&lt;a &amp; &gt;return {5}function {3}symbol {64}source {19}\n"
                             "&gt;-{10} -{10} -{69} -{25}\n"));
}
