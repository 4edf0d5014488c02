#pragma once

// The engine's host for tests, benchmarks and fuzzers: it hands pages to the real workers and serves their work queue
// from a table. It needs no test framework.

#include "support/messages.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test {

/// Metadata names with their values.
using Settings = std::vector<std::pair<std::string, std::string>>;

/// Answers by URL. A fetch looks for "host/path?query", "host/path", "/path?query" and "/path", and else gets a 404.
using Origin = std::map<std::string, Answer>;

/// Starts the runtime for the rest of the process, unless it runs already. `serve` does so with the defaults.
void startEngine(const std::string& configPath = {}, const std::string& debugLogPath = "/dev/null");

/// Register the processors first; serve one page at a time.
class TestHost {
public:
    /// Runs a page to its end. One that has not ended after a minute ends the process.
    Response serve(const Answer& page, const Request& request = {});

    /// The sizes that the kept parse objects were offered with.
    int64_t cachedBytes() const;
    /// Drops the kept parse objects, and returns once their workers have deleted them.
    void forgetCachedObjects();

    Origin origin;
    /// Asked before the table.
    std::function<std::optional<Answer>(const Fetch&)> respond;
    Settings metadata;
    /// Keeps offered parse objects, and hands them back with the same document.
    bool cachesTrees = false;
    /// Waits until the engine is idle, then answers the latest fetch first.
    bool answersInReverse = false;
    /// Cuts every message into segments of this many bytes; 0 for one segment.
    std::size_t segmentSize = 0;
    /// Replaces the processor URL of the page's kind.
    std::optional<std::string> processorUrl;

private:
    std::unique_ptr<icapInfo> makeRecord(const std::string& url, const std::string& response) const;
    std::unique_ptr<icapInfo> makePageRecord(const std::string& page, const Request& request, processorType kind) const;
    Response runUntilAnswered();
    void answerFetch(ThreadState* job, const Fetch& fetch) const;
    Answer findAnswer(const Fetch& fetch) const;

    std::map<std::string, CacheRef> m_cache;
};

struct CacheFootprint {
    int64_t recorded; ///< The sizes that the objects were offered with.
    int64_t held;     ///< The heap that they hold, with the pages' blocks that they keep.
};

/// Whether the heap can be read: a sanitizer's allocator is not malloc's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kHeapIsMeasured = false;
#else
inline constexpr bool kHeapIsMeasured = true;
#endif

/// Serves `page` with a cache of its own, and measures what the cache then holds. Only where kHeapIsMeasured.
CacheFootprint measureCachedObjects(TestHost host, const Answer& page);

} // namespace test
