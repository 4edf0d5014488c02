#pragma once

// The engine's host for tests, benchmarks and fuzzers: it hands pages to the real workers and serves their work queue
// from a table. It needs no test framework.

#include "req_manager/factory/processor_type.h"
#include "server_core/work_queue.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

/// Header lines, each "Name: value" without its line end.
using Lines = std::vector<std::string>;
/// Metadata names with their values.
using Settings = std::vector<std::pair<std::string, std::string>>;

/// What the origin says to one request.
struct Answer {
    std::string body;
    int status = 200;
    /// "Content-Type: text/html" and the body's Content-Length are added unless they are given here.
    Lines headers;
    /// Replaces all of the above: the response, byte for byte.
    std::optional<std::string> raw;
    /// The host's choice of processor. Unless it is given, the host chooses as the module does: by Edge-Control, a
    /// fragment's XML type, and the path (".xml", ".noop", "/vqs" and so on); a page is ESI otherwise.
    std::optional<processorType> kind;
    /// Tag-filter rules that the host gives a fragment.
    std::vector<std::string> rules;
};

/// Answers by URL. A fetch looks for "host/path?query", "host/path", "/path?query" and "/path", and else gets a 404.
using Origin = std::map<std::string, Answer>;

constexpr std::string_view kPageHost = "www.example.com";
constexpr std::string_view kClientAddress = "192.0.2.7";

/// What the client sends.
struct Request {
    std::string target = "/page.html";
    /// "Host: www.example.com" is added unless one is given here.
    Lines headers;
    std::string method = "GET";
    std::string body;
    /// Replaces all of the above: the request, byte for byte.
    std::optional<std::string> raw;
    std::optional<std::string> geo;
    bool secure = false;
};

/// A request or a response, taken apart.
struct Message {
    explicit Message(std::string whole = {});

    /// The values of a header in order, whatever the case of its name.
    std::vector<std::string> values(std::string_view name) const;
    /// The first of them.
    std::optional<std::string> header(std::string_view name) const;

    std::string text;
    std::string firstLine;
    Lines headers;
    std::string body;
};

struct Fetch : Message {
    using Message::Message;

    std::string url; ///< Host, path and query.
    int maxwait = -1;
    bool secure = false;
};

/// How a page ended. The message is the engine's response, with the lines that are meant for the host still in it.
struct Response : Message {
    using Message::Message;

    int status = 0; ///< 0 when the engine ended the page without a response.
    tsi_work_type ending = tsi_work_type::Response;
    std::string messages; ///< The root's errors and warnings.
    std::string features; ///< As in the request log line.
    uint32_t featureBits = 0;
    std::vector<Fetch> fetches; ///< In the order in which they were asked for.
    int cacheOffers = 0;
    /// Anything wrong with how the engine ended the page, such as a second answer or a request left alive; or empty.
    std::string fault;

    std::vector<std::string> fetchedUrls() const;
};

/// Starts the runtime on first use, for the life of the process. Register the processors first; serve one page at a
/// time.
class TestHost {
public:
    /// Runs a page to its end. One that has not ended after a minute ends the process.
    Response serve(const Answer& page, const Request& request = {});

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
    struct CachedTree {
        TreeCacheTicket ticket;
        CacheRef entry;
    };

    void handIn(const Answer& page, const Request& request, gs& connection);
    void runUntilAnswered(Response& response);
    void answerFetch(ThreadState* job, const Fetch& fetch);
    Answer findAnswer(const Fetch& fetch) const;
    std::unique_ptr<icapInfo> makeRecord(const std::string& url, const std::string& response) const;

    std::map<std::string, CachedTree> m_cache;
};

} // namespace test
