#include "utils/allocators/secure_allocation.h"
#include "utils/containers/omb_hash.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace std::literals;

TEST(OmbHash, RandomChangesAgreeWithAMapAndLeakNothing)
{
    const std::size_t heapBefore = secureAllocationTotals().heap;
    OmbHash table = omb_hash_new(nullptr, 3);
    std::map<std::string, std::string> expected;
    std::mt19937 random(1);
    for (int step = 0; step < 20000; ++step) {
        const std::string key = std::to_string(random() % 200) + std::string(random() % 2, '\0');
        const bool filling = step / 2000 % 2 == 1;
        if (random() % 10 < (filling ? 9u : 1u)) {
            omb_hash_insert(*table, key, expected[key] = std::string(random() % 40, 'v'));
            ASSERT_EQ(omb_hash_find(*table, key), expected[key]);
        } else {
            expected.erase(key);
            omb_hash_remove(*table, key);
            ASSERT_EQ(omb_hash_find(*table, key), std::nullopt);
        }
        ASSERT_EQ(omb_hash_size(*table), expected.size());
    }

    std::map<std::string, std::string> visited;
    for (omb_hash_iter at = omb_hash_begin(*table); !omb_hash_is_end(at); omb_hash_next(at))
        EXPECT_TRUE(visited.emplace(omb_hash_key(at), omb_hash_value(at)).second);
    EXPECT_EQ(visited, expected);

    table.reset();
    EXPECT_EQ(secureAllocationTotals().heap, heapBefore);
}

TEST(OmbHash, GrowsWhenFullAndShrinksWhenAQuarterFull)
{
    const OmbHash table = omb_hash_new(nullptr, 4);
    std::vector<uint32_t> sizes;
    for (int key = 0; key < 9; ++key) {
        omb_hash_insert(*table, std::to_string(key), "");
        sizes.push_back(omb_hash_bucket_count(*table));
    }
    for (int key = 0; key < 9; ++key) {
        omb_hash_remove(*table, std::to_string(key));
        sizes.push_back(omb_hash_bucket_count(*table));
    }
    EXPECT_EQ(sizes, (std::vector<uint32_t>{4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16, 8, 8, 4, 4, 4}));
    EXPECT_TRUE(omb_hash_is_end(omb_hash_begin(*table)));
}

TEST(OmbHash, CopiesStopAtTheCallersLimit)
{
    const OmbHash table = omb_hash_new([](std::string_view, uint32_t) { return 0u; }, 4);
    omb_hash_insert(*table, "old", "value");
    omb_hash_insert(*table, "newest", "");

    char buffer[3];
    EXPECT_EQ(omb_hash_find_dup(*table, "old", 2), "va");
    EXPECT_EQ(omb_hash_find_copy(*table, "absent", buffer), 0u);
    EXPECT_EQ(omb_hash_find_copy(*table, "old", buffer), 5u);
    EXPECT_EQ(std::string_view(buffer, 3), "val");
    EXPECT_EQ(omb_hash_key_copy(omb_hash_begin(*table), buffer), 6u);
    EXPECT_EQ(std::string_view(buffer, 3), "new");
}
