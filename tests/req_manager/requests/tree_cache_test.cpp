/*
 * Checks when a scripted page is served from cached objects, and on which thread such an object
 * dies. The first two tests serve scripts through the shared fixture host; the last drives the
 * engine and the reference-counted cache entry directly.
 */
#include "req_manager/cache/cache_entry.h"
#include "req_manager/requests/script_processor.h"
#include "scheduler/job_factories.h"

#include <future>
#include <thread>

namespace {

using TreeCache = ScriptedTest;

constexpr uint32_t kHit = 0x40000;

TEST_F(TreeCache, ServesEachDocumentItsOwnObject)
{
    host.cachesTrees = true;
    host.origin = {{"/f", {"F"}}};
    host.metadata = {{"vcx-full", "esi->xslt"}};
    const test::Response first = host.serve({"P{get /f}"});
    EXPECT_EQ(first.cacheOffers, 2);
    EXPECT_EQ(first.featureBits & kHit, 0U);

    const test::Response second = host.serve({"P{get /f}"});
    EXPECT_EQ(second.cacheOffers, 0);
    EXPECT_EQ(second.featureBits & kHit, kHit);
    EXPECT_EQ(second.body, "xslt(PF)");

    // The origin and script stay the same here, so the debug header alone turns the hit into a
    // miss.
    const test::Request debugged{.headers = {"X-Ombrix-Debug: Xwyswi-ZvpplDcirg=On"}};
    EXPECT_EQ(host.serve({"P{get /f}"}, debugged).featureBits & kHit, 0U);
}

TEST_F(TreeCache, DoesNotServeADecodedObjectForUndecodedText)
{
    host.cachesTrees = true;
    // The two bytes are one Shift_JIS character. Plain inclusion yields its three UTF-8 bytes,
    // while the second script must get the raw pair, so the object cached first cannot answer it.
    host.origin = {{"/f", {"\x93\xfa", 200, {"Content-Type: text/html; charset=Shift_JIS"}}}};
    EXPECT_EQ(host.serve({"{get /f}"}).body, "\xe6\x97\xa5");
    EXPECT_EQ(host.serve({"{get /f xslt}"}).body, "xslt(\x93\xfa)");
}

TEST_F(TreeCache, DeletesAnObjectOnItsWorkerAfterItsLastHolder)
{
    struct Watched : VCX::CorvoCacheObject {
        using CorvoCacheObject::CorvoCacheObject;
        ~Watched() override { deleter.set_value(std::this_thread::get_id()); }
        std::promise<std::thread::id> deleter;
    };
    test::startEngine();
    auto object = std::make_unique<Watched>(0);
    std::future<std::thread::id> deleter = object->deleter.get_future();

    auto witness = std::make_unique<Watched>(0);
    std::future<std::thread::id> firstWorker = witness->deleter.get_future();
    // The witness goes straight to worker 0 to learn that worker's thread id, which the cached
    // object's deleting thread must match.
    deleteOnWorker(std::move(witness), 0);

    CacheRef first = makeCacheEntry({.object = std::move(object), .worker = 0});
    CacheRef second = first;
    first.reset();
    EXPECT_NE(second->as<Watched>(), nullptr);
    second.reset();
    EXPECT_EQ(deleter.get(), firstWorker.get());
}

} // namespace
