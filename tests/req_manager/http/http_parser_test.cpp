/*
 * Feeds whole messages to HttpParser and reads the results back from the headers and the body. A
 * parser takes over a buffer, parse has to succeed before takeHeaders is used, and takeBody hands
 * out what follows the first empty line. Most tests use parsedMessage for this; those about cut or
 * broken messages drive the parser themselves.
 */
#include "req_manager/http/parsed_message.h"

#include <gmock/gmock.h>

using namespace std::string_literals;
using testing::ElementsAre;

namespace {

std::unique_ptr<BufferStack> inSegmentsOf(std::size_t size, const std::string& text)
{
    // A size of 0 would never reach the end of the text. The last segment may be shorter, since
    // substr stops at the end.
    auto buffer = std::make_unique<BufferStack>();
    for (std::size_t at = 0; at < text.size(); at += size)
        buffer->insert(std::string_view(text).substr(at, size), BufferStack::kEnd);
    return buffer;
}

TEST(HttpParser, ReadsRequestLines)
{
    // A line without a version counts as 0.9 and one with an unknown protocol as 1.1. An absolute
    // URL is reduced to its path, with / if it has none, but a path that starts with two slashes
    // is left whole.
    const struct {
        const char* line;
        HttpMethod method;
        const char* path;
        const char* query;
        float version;
    } cases[] = {
        {"GET /a/b?x=1&y=?2 HTTP/1.1", HttpMethod::Get, "/a/b", "x=1&y=?2", 1.1F},
        {"post\t/ HTTP/1.0", HttpMethod::Post, "/", "", 1.0F},
        {"GET /x", HttpMethod::Get, "/x", "", 0.9F},
        {"PATCH /x? FOO/2.0", HttpMethod::Unknown, "/x", "", 1.1F},
        {"GET http://h:81/d/p?q HTTP/1.0", HttpMethod::Get, "/d/p", "q", 1.0F},
        {"GET http://h?q=/ HTTP/1.0", HttpMethod::Get, "/", "q=/", 1.0F},
        {"GET http://h HTTP/1.0", HttpMethod::Get, "/", "", 1.0F},
        {"GET //h/p HTTP/1.0", HttpMethod::Get, "//h/p", "", 1.0F},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        const auto request = parsedMessage(row.line + "\r\nHost: www"s);
        EXPECT_EQ(request->getMethod(), row.method);
        EXPECT_EQ(request->getPath(), row.path);
        EXPECT_EQ(request->getQueryString(), row.query);
        EXPECT_FLOAT_EQ(request->getVersion(), row.version);
        EXPECT_EQ(request->getUri(), "http://www"s + row.path);
    }
    EXPECT_EQ(parsedMessage("GET /p\r\nHost: h", {.httpsUri = true})->getUri(), "https://h/p");
    EXPECT_EQ(parsedMessage("GET /p")->getUri(), "");
}

TEST(HttpParser, ReadsStatusLines)
{
    // Only the first three digits form the code, so 50399999999999 gives 503. An unreadable status
    // line gives 0, yet parsing succeeds and the headers after it are read.
    const std::pair<const char*, int> cases[] = {
        {"HTTP/1.0 404 Not Found", 404},
        {"http/1.1 \t 200", 200},
        {"HTTP/1.0 200 200", 200},
        {"HTTP/1.0 50399999999999", 503},
        {"HTTP/1 200 OK", 0},
        {"HTTP/1.0 OK", 0},
        {"HTTP/1.0", 0},
    };
    for (const auto& [line, code] : cases) {
        const auto response = parsedMessage(line + "\r\nServer: s"s);
        EXPECT_EQ(response->getCode(), code) << line;
        EXPECT_EQ(response->getMethod(), HttpMethod::None) << line;
        EXPECT_EQ(response->getValue(HeaderId::Server), "s") << line;
    }
}

TEST(HttpParser, ToleratesOddHeaderLines)
{
    // Lines may end in a bare LF. A CR inside a line ends the value, and the b after it is lost. A
    // header without a value is not stored, and a folded line becomes a header of its own instead
    // of continuing the previous one. It is listed last because X-A was placed right behind Date.
    const auto message = parsedMessage("GET /\nhOST : h1 \nReferer:\r\nServer: a\rb\nDate\r\n folded\r\nX-A: 1\0 2"s);
    EXPECT_EQ(message->getValue(HeaderId::Host), "h1 ");
    EXPECT_FALSE(message->has(HeaderId::Referer));
    EXPECT_EQ(message->getValue(HeaderId::Server), "a");
    EXPECT_THAT(message->getUnknownHeadersList(), ElementsAre("Date", "X-A: 1  2", " folded"));
}

TEST(HttpParser, ReadsContentLength)
{
    // 4294967301 is 2^32 + 5 and would wrap to 5 in 32 bits; it is clamped to the largest value
    // instead. Of two lengths the first usable one counts.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"X: 1", std::nullopt},
        {"Content-Length: 12", 12},
        {"Content-Length:", 0},
        {"Content-Length: +5", 0},
        {"Content-Length: 4294967301", 2147483647},
        {"Content-Length: 5\r\nContent-Length: 7", 5},
        {"Content-Length: abc\r\nContent-Length: 7", 7},
    };
    for (const auto& [lines, length] : cases)
        EXPECT_EQ(parsedMessage("HTTP/1.0 200 OK\r\n"s + lines)->getContentLength(), length) << lines;
}

TEST(HttpParser, ParsesAlikeHoweverTheMessageIsCut)
{
    // Segments of each size from one byte up put their borders inside line ends, names and values
    // alike. The second empty line already belongs to the body.
    const std::string text = "POST /p?a=1 HTTP/1.1\r\nHost: h\r\nAccept: a\nX-B: b\r\n\r\n\r\nbo\0dy"s;
    for (std::size_t size = 1; size <= text.size(); ++size) {
        HttpParser parser(inSegmentsOf(size, text), {});
        // ASSERT leaves the test here, because the headers below are dereferenced.
        ASSERT_TRUE(parser.parse()) << size;
        const auto request = parser.takeHeaders();
        EXPECT_EQ(request->getUri() + request->getQueryString(), "http://h/pa=1");
        EXPECT_EQ(request->cloneHeaders(false), "Accept: a\r\nX-B: b\r\n\r\n");
        EXPECT_EQ(parser.takeBody()->toString(), "\r\nbo\0dy"s);
    }
}

TEST(HttpParser, FailsOnAnyTruncationAndOnARequestWithoutPath)
{
    // Even a missing last LF has to fail. takeBody is dereferenced after the failure, so it must
    // still return a buffer.
    const std::string text = "HTTP/1.0 200 OK\r\nServer: s\r\n\r\n";
    for (std::size_t length = 0; length < text.size(); ++length) {
        HttpParser parser(BufferStack::NewBufferStack(text.substr(0, length)), {});
        EXPECT_FALSE(parser.parse()) << length;
        EXPECT_TRUE(parser.takeBody()->empty());
    }
    EXPECT_FALSE(HttpParser(nullptr, {}).parse());
    EXPECT_FALSE(HttpParser(BufferStack::NewBufferStack("GET x\nHost: h/\n\n"), {}).parse());
}

} // namespace
