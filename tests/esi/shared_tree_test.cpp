/*
 * Checks that a parsed tree can be used again: by several threads at once, and from the cache for
 * a later request with other values. It also compares the size recorded for a cached tree with the
 * heap that it holds. The first test runs the tree directly through runOnce, whose job, request
 * and processor are new on each call, so the threads share only the tree; the others go through a
 * TestHost.
 */
#include "esi/esi_request_manager.h"
#include "esi/parser/esi_parser.h"
#include "esi/second_engine_test.h"
#include "support/tree_shapes.h"

#include <thread>

namespace pages {
namespace {

using namespace VCX::ESI;

/// Runs a tree without includes as a page of its own, on the calling thread.
std::string runOnce(const RootParseNode& root)
{
    ThreadState job;
    job.m_icapInfo = std::make_unique<icapInfo>();
    ESIRequestManager request;
    request.init(nullptr, job, TransType::NewProcessor);

    // Declared before the processor that is built on it, as the request is, so both are destroyed
    // after it.
    ESIFeatures features;
    ESIProcessor processor(request, root, features);
    processor.process(*processor.createContextStack());
    return processor.detatchOutputStream()->toString();
}

TEST(SharedTree, RunsOnManyThreadsAtOnce)
{
    PyEmulInit();
    // The assignment makes l ['ax', 'b'], the throw discards "no", and f turns 'ax' into AX12,
    // since adding 1 and 2 to a text appends them. Were the assignment to change the list literal
    // inside the tree, the next run would start from 'ax' and print AXX12.
    const std::string page = function("f", returning("$upper($(ARGS{0})) + 1 + 2")) + assign("l", "['a', 'b']")
        + assign("d", "{k: 'x'}") + assign("l{0}", "$(l{0}) + $(d{k})")
        + loop("$(l)", attempt("no<esi:throw/>", "<$f($(item))>")) + show("['ab' matches '(b)', $(MATCHES{1})]");
    TsiDebug messages(nullptr);
    const auto root = parsePage(BufferStack(page), {}, messages).root;

    // Declared after the root, so it is destroyed first: its threads join there, before the tree
    // goes.
    std::vector<std::jthread> threads(4);
    for (std::jthread& thread : threads) {
        thread = std::jthread([&] {
            for (int run = 0; run < 300; ++run)
                ASSERT_EQ(runOnce(*root), "<AX12><B12>[1, 'b']");
        });
    }
}

TEST_F(SecondEngine, ATreeIsOfferedAtTheMemoryThatItHolds)
{
    if (!test::kHeapIsMeasured)
        GTEST_SKIP() << "The heap of a sanitizer is not measured";
    test::TestHost host;
    host.metadata = m_setting.metadata;
    for (const auto& [name, page] : test::treeShapes()) {
        const test::CacheFootprint footprint = test::measureCachedObjects(host, page);
        // For a recorded size of 1000, the held size must be above 700 and below 1400.
        EXPECT_GT(footprint.held, footprint.recorded * 7 / 10) << name;
        EXPECT_LT(footprint.held, footprint.recorded * 7 / 5) << name;
    }
}

TEST_F(SecondEngine, ACachedTreeServesEachRequestAfresh)
{
    test::TestHost host;
    host.origin = m_setting.origin;
    host.metadata = m_setting.metadata;
    host.cachesTrees = true;
    const auto serve = [&](const std::string& page, const std::string& visitor) {
        return host.serve({page}, {.headers = {"Cookie: name=" + visitor}});
    };
    constexpr uint32_t kFromCache = 0x40000;
    constexpr uint32_t kSecondEngine = 0x10000000;

    // The cookie reaches the body through the variable v, which the included /echo prints, so a
    // value kept from the first visitor would show up as "ann" in the second response.
    const std::string page = assign("v", "$(HTTP_COOKIE{name})") + include("/echo");
    const test::Response first = serve(page, "ann");
    EXPECT_EQ(first.body, "ann");
    // One offer is for the page and one for the fragment; the second request makes none.
    EXPECT_EQ(first.cacheOffers, 2);
    EXPECT_EQ(first.featureBits & (kFromCache | kSecondEngine), kSecondEngine);

    const test::Response second = serve(page, "bob");
    EXPECT_EQ(second.body, "bob");
    EXPECT_EQ(second.cacheOffers, 0);
    EXPECT_EQ(second.featureBits & (kFromCache | kSecondEngine), kFromCache | kSecondEngine);

    EXPECT_EQ(serve("<esi:nonsense/>", "ann").cacheOffers, 0);
    // The entry stays in the host's metadata from here on, so this check comes last.
    host.metadata.emplace_back("vcx-enable-debugging-tag", "on");
    EXPECT_EQ(serve(page, "ann").cacheOffers, 0);
}

} // namespace
} // namespace pages
