#pragma once

// The HTTP messages of a test: what client and origin send, and what the engine has written.

#include "req_manager/factory/processor_type.h"
#include "server_core/work_queue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test {

/// Header lines, each "Name: value" without its line end.
using Lines = std::vector<std::string>;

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
    /// The time to live that the host gives the document.
    int downstreamTtl = 0;
};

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

    /// The URLs of the fetches, with kPageHost left off.
    std::vector<std::string> fetchedUrls() const;
};

/// Both as they go over the wire.
std::string toText(const Answer& answer, bool withBody = true);
std::string toText(const Request& request);

} // namespace test
