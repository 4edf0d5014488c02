/*
 * Serves small scripted pages that include fragments, and checks output, status, messages and
 * fetches. Each PageCase holds a page's script and what is expected of it, and expectPages runs a
 * table of them against the scripted answers of an origin. The tables cover the naming and order
 * of children, broken answers, limits and what a fragment inherits. The last test works with the
 * host directly, since it looks at each fetch.
 */
#include "req_manager/requests/script_processor.h"

#include <gmock/gmock.h>

namespace {

using test::PageCase;
using Children = ScriptedTest;

// These answers are scripts too, so fetching one may lead to more fetches: /nested has a child of
// its own, and /self includes itself without end unless a limit stops it.
const test::Origin kOrigin = {
    {"/f", {"F"}},         {"/name", {"{name}"}}, {"/nested", {"[{name} {get /name}]"}}, {"/self", {"x{get /self}"}},
    {"/moved", {"", 302}},
};

std::string times(int count, const std::string& text)
{
    std::string repeated;
    // A count of zero or below gives an empty text.
    while (count-- > 0)
        repeated += text;
    return repeated;
}

// A child's name is its parent's name plus its position among the children, so /nested as the
// second child is 0.2 and its own child 0.2.1. Positions are hexadecimal: after nine fragments the
// tenth is 0.a. Synchronous children count towards the include limit as well, so with a limit of 1
// the second one is refused.
const PageCase kTrees[] = {
    {"children are named after their parents", "{name} {get /name} {get /nested}", 200, "0 0.1 [0.2 0.2.1]"},
    {"names count in hexadecimal", times(9, "{get /f}") + "{get /name}", 200, "FFFFFFFFF0.a"},
    {"a child's status is the parent's to judge", "{get /f}{get /moved}", 302},
    {.name = "201 counts as 200", .page = "{get /c}", .body = "C", .origin = {{"/c", {"C", 201}}}},
    {.name = "a parent that ends early waits for its children",
     .page = "{get /nested}{get /f}{quit}",
     .bodyHas = {"quit"}},
    {.name = "synchronous children, beside others",
     .page = "{get /s}{get /nested}{get /s}",
     .body = "FFGET[0.2 0.2.1]FFGET",
     .origin = {{"/s", {"{sync /f}{sync /f}"}}}},
    {"a synchronous child that fails", "{sync /gone}{sync /f}", 404},
    {.name = "a synchronous child that is refused",
     .page = "{sync /f}{sync /f}",
     .status = 500,
     .messages = {"[2044]"},
     .metadata = {{"vcx-esi-include-limit", "1"}}},
    {.name = "a tree stays on its assigned worker",
     .page = "{get /nested}{sync /f}",
     .body = "[0.1 0.1.1]FGET",
     .metadata = {{"vcx-assigned-thread", "9"}}},
};

TEST_F(Children, ReportInAnyOrder)
{
    test::expectPages(kTrees, {.origin = kOrigin});
    // The same results are expected when the answers arrive last to first and one byte at a time,
    // so neither the order of completion nor the cuts may show in the output.
    test::expectPages(kTrees, {.origin = kOrigin, .answersInReverse = true, .segmentSize = 1});
}

// An answer without a single byte gives 500, while one that breaks off or makes no sense gives
// 502. That includes a body shorter than its Content-Length, here three bytes of four.
const PageCase kBrokenAnswers[] = {
    {.name = "empty", .page = "{get /x}", .status = 500, .origin = {{"/x", {.raw = ""}}}},
    {.name = "no header end",
     .page = "{get /x}",
     .status = 502,
     .origin = {{"/x", {.raw = "HTTP/1.0 200 OK\r\nA: b"}}}},
    {.name = "no status", .page = "{get /x}", .status = 502, .origin = {{"/x", {.raw = "HTTP/1.0 \r\n\r\nbody"}}}},
    {.name = "a request", .page = "{get /x}", .status = 502, .origin = {{"/x", {.raw = "GET / HTTP/1.0\r\n\r\n"}}}},
    {.name = "cut short", .page = "{get /x}", .status = 502, .origin = {{"/x", {"abc", 200, {"Content-Length: 4"}}}}},
    {.name = "a host with a line break", .page = "{get a\r\nb/x}", .status = 500, .fetched = {{}}},
};

TEST_F(Children, FailOnBrokenAnswers)
{
    test::expectPages(kBrokenAnswers);
}

// Of 67 includes the first 65 are fetched and the next is refused. A configured limit of 0 means
// neither none nor the usual 65, but 50. The recursion limit counts levels below the first
// fragment, so a limit of 2 lets /self be fetched three times.
const PageCase kLimits[] = {
    {"65 includes", times(65, "{get /f}"), 200, times(65, "F")},
    {.name = "the 66th is refused",
     .page = times(67, "{get /f}"),
     .status = 500,
     .messages = {"[2044]: You are using too many includes on your page.  You are only allowed to use 65 includes.\n",
                  "!\n[2044]"},
     .fetched = std::vector<std::string>(65, "/f")},
    {.name = "a limit of 0 falls back",
     .page = times(51, "{get /f}"),
     .status = 500,
     .messages = {"use 50 includes"},
     .metadata = {{"vcx-esi-include-limit", "0"}}},
    {.name = "recursion limit n fetches n + 1 levels",
     .page = "{get /self}",
     .status = 500,
     .fetched = std::vector<std::string>(3, "/self"),
     .metadata = {{"vcx-esi-recursion-limit", "2"}}},
    {.name = "a total at its limit",
     .page = "{get /f}",
     .body = "F",
     .metadata = {{"vcx-esi-total-file-size-limit", "9"}}},
    {.name = "a total above it",
     .page = "{get /f}",
     .status = 500,
     .metadata = {{"vcx-esi-total-file-size-limit", "8"}}},
    {.name = "a page above it",
     .page = "abc",
     .status = 500,
     .messages = {"[2010]", "less than 2 bytes"},
     .metadata = {{"vcx-esi-total-file-size-limit", "2"}}},
    {.name = "an output below its limit",
     .page = "ab{get /f}",
     .body = "abF",
     .metadata = {{"vcx-max-output-size", "4"}}},
    {.name = "an output at it", .page = "ab{get /f}", .status = 500, .metadata = {{"vcx-max-output-size", "3"}}},
    {.name = "unless the page is debugged",
     .page = "ab{get /f}",
     .metadata = {{"vcx-max-output-size", "3"}, {"vcx-debug-all-requests", "on"}}},
};

TEST_F(Children, StayWithinThePagesLimits)
{
    // The size rows rely on the one-byte body of /f. The script {get /f} has 8 bytes, which makes
    // a total of 9: a limit of 9 passes and 8 fails. The output abF has 3 bytes and must stay
    // below its limit, so 4 passes and 3 fails, except on a debugged page.
    test::expectPages(kLimits, {.origin = kOrigin});
}

// When the page's query is merged, the fragment's own pairs come first and win: b=3 with x&a=1&b=2
// gives b=3&x&a=1. When it is appended, the page's b=2 is kept too. Line breaks in a client
// address set by the page become blanks, or they would add header lines to the fetch.
const PageCase kInheritance[] = {
    {.name = "a fragment has its own environment, above the page's",
     .page = "{get /v?a=1}|{var REQUEST_PATH} {var QUERY_STRING a}",
     .body = "/v 1 3 192.0.2.7|/page.html 2",
     .origin = {{"/v", {"{var REQUEST_PATH} {var QUERY_STRING a} {var QUERY_STRING b} {var REMOTE_ADDR}"}}},
     .request = {"/page.html?a=2&b=3"}},
    {.name = "and the variables and parameters of the moment",
     .page = "{set x 1}{param p 1}{get /v}{set x 2}{param p 2}{get /v}",
     .body = "1{'p': '1'}2{'p': '2'}",
     .origin = {{"/v", {"{var x}{params}"}}}},
    {.name = "its cookies reach the page, its other headers do not",
     .page = "{get /c}",
     .headers = {"Set-Cookie: a=1", "Set-Cookie: b=2", "!X-Other"},
     .origin = {{"/c", {"", 200, {"Set-Cookie: b=2", "X-Other: x"}}}},
     .pageHeaders = {"Set-Cookie: a=1"}},
    {.name = "the page's query stays behind", .page = "{get /f?b=3}", .fetched = {{"/f?b=3"}}, .request = {"/p?a=1"}},
    {.name = "or is merged",
     .page = "{get /f?b=3}{get /f}",
     .fetched = {{"/f?b=3&x&a=1", "/f?x&a=1&b=2"}},
     .request = {"/p?x&a=1&b=2"},
     .metadata = {{"vcx-pass-query-status", "on"}}},
    {.name = "empty pairs and all",
     .page = "{get /f}",
     .fetched = {{"/f?a=&&b"}},
     .request = {"/p?a=&&b"},
     .metadata = {{"vcx-pass-query-status", "on"}}},
    {.name = "or appended",
     .page = "{get /f?b=3}",
     .fetched = {{"/f?b=3&a=1&b=2"}},
     .request = {"/p?a=1&b=2"},
     .metadata = {{"vcx-pass-query-status", "on"}, {"vcx-pass-query-method", "on"}}},
    {.name = "the page may name the client",
     .page = "{set REMOTE_ADDR a\r\nb}{get /f}",
     .fetchHas = {"ClientIP: a  b\r\n"}},
    {.name = "the origin's new cookie goes to fragments",
     .page = "{get /f}",
     .fetchHas = {"Cookie: n=1"},
     .metadata = {{"vcx-set-cookie-passthrough", "on"}},
     .pageHeaders = {"Set-Cookie: n=1"}},
};

TEST_F(Children, InheritFromThePage)
{
    // A fragment sees its own path and query first and falls back to the page: for /v?a=1, a is 1
    // although the page says 2, and b is the page's 3. Variables and parameters are those at the
    // moment of the include, so changing x afterwards leaves the earlier fragment at 1.
    test::expectPages(kInheritance, {.origin = kOrigin});
}

TEST_F(Children, UseTlsWhenTheClientOrTheUrlDoes)
{
    host.origin = {{"/s", {"{get safe.org/f}{get other.org/f}"}}, {"/f", {"F"}}};
    std::vector<bool> secure;
    // The expected order is /f, then the https fragment, then that fragment's two includes. Within
    // it safe.org stays on TLS although its URL names no scheme, while other.org does not.
    for (const test::Fetch& fetch : host.serve({"{get /f}{get https://safe.org/s}"}).fetches)
        secure.push_back(fetch.secure);
    EXPECT_THAT(secure, testing::ElementsAre(false, true, true, false));
    // With a secure client, the same plain include goes over TLS.
    EXPECT_TRUE(host.serve({"{get /f}"}, {.secure = true}).fetches.at(0).secure);
}

} // namespace
