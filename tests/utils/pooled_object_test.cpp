#include "utils/allocators/pooled_object.h"

#include <barrier>
#include <gmock/gmock.h>
#include <memory>
#include <thread>

namespace {

/// A class, and so a set of pools, for each test.
template <int Test>
struct Item : VCX::PooledObject<Item<Test>> {
    virtual ~Item() = default;
    char bytes[56];
};
constexpr uint32_t kItemsPerChunk = 4096 / sizeof(Item<0>);

template <class T>
std::vector<std::unique_ptr<T>> makeItems(std::size_t count)
{
    std::vector<std::unique_ptr<T>> items(count);
    std::ranges::generate(items, [] { return std::make_unique<T>(); });
    return items;
}

class PooledObject : public testing::Test {
    void SetUp() override
    {
        if (VCX::kPoolsBypassed)
            GTEST_SKIP() << "objects come from the global allocator in this build";
    }
};

} // namespace

TEST_F(PooledObject, ReusesTheLastSlotAndLeavesOtherSizesAlone)
{
    struct Larger : Item<1> {
        char more[100];
    };
    const auto addressOfANewItem = [] { return reinterpret_cast<uintptr_t>(std::make_unique<Item<1>>().get()); };
    EXPECT_EQ(addressOfANewItem(), addressOfANewItem());
    std::unique_ptr<Item<1>>(std::make_unique<Larger>()).reset();

    EXPECT_THAT(VCX::globalDebugPool().printStats().front(),
                testing::StartsWith("Class: " + std::string(typeid(Item<1>).name())
                                    + "\n  Pool: 0\n  Obj Size: 64\n  Obj Available: 64\n  Obj Allocd: 64\n"
                                      "  Ttl Allocated: 2\n  Ttl Freed: 2\n\nClass: "));
}

TEST_F(PooledObject, BorrowsOnlyFromASubPoolWithMoreThanAThousand)
{
    using T = Item<2>;
    const auto releaseInto = [](unsigned key, auto items) {
        VCX::setThreadPoolKey(key);
        items.clear();
        VCX::setThreadPoolKey(0);
    };
    const auto drain = [] { return makeItems<T>(T::mempool().stats(0).available); };

    releaseInto(3 + VCX::ClassPools::kSubPools, makeItems<T>(1000 - kItemsPerChunk));
    const auto drained = drain();
    auto fromNewChunk = makeItems<T>(1);
    EXPECT_EQ(T::mempool().stats(0).available, kItemsPerChunk - 1);
    EXPECT_EQ(T::mempool().stats(3).available, 1000u);

    releaseInto(3, std::move(fromNewChunk));
    const auto drainedAgain = drain();
    const auto borrowed = makeItems<T>(1);
    EXPECT_EQ(T::mempool().stats(0).available, 199u);
    EXPECT_EQ(T::mempool().stats(3).available, 801u);
}

TEST_F(PooledObject, ThreadsThatFreeEachOthersObjectsLoseNoSlot)
{
    using T = Item<3>;
    constexpr unsigned kThreads = 8;
    std::vector<std::unique_ptr<T>> batches[kThreads];
    std::barrier everyone(kThreads);
    const auto work = [&](unsigned self) {
        VCX::setThreadPoolKey(self);
        for (unsigned round = 0; round < 20; ++round) {
            batches[self] = makeItems<T>((self + round) % 2 ? 2500 : 100);
            everyone.arrive_and_wait();
            batches[(self + 1) % kThreads].clear();
            everyone.arrive_and_wait();
        }
    };
    std::vector<std::jthread> threads;
    for (unsigned self = 0; self < kThreads; ++self)
        threads.emplace_back(work, self);
    threads.clear();

    int64_t missing = 0;
    for (unsigned pool = 0; pool < VCX::ClassPools::kSubPools; ++pool)
        missing += int64_t{T::mempool().stats(pool).created} - T::mempool().stats(pool).available;
    EXPECT_EQ(missing, 0);
}

#ifdef FRAG_ADDRESS_SANITIZER
TEST(PooledObjectDeathTest, DoesNotHideAUseAfterFree)
{
    auto item = std::make_unique<Item<4>>();
    volatile char* volatile bytes = item->bytes;
    item.reset();
    EXPECT_DEATH(bytes[0] = 1, "heap-use-after-free");
}
#endif
