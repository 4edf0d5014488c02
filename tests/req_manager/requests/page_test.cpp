#include "req_manager/limits/load_units.h"
#include "req_manager/requests/script_processor.h"
#include "req_manager/response/error_page.h"
#include "support/temp_file.h"

#include <gmock/gmock.h>

namespace {

using test::PageCase;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;
using Page = ScriptedTest;

TEST_F(Page, EndsOnceWhereverItsMessagesAreCut)
{
    const std::string request = test::toText(test::Request{});
    const std::string response = test::toText(test::Answer{"body"});
    for (std::size_t length = 0; length < request.size(); ++length) {
        const test::Response answer = host.serve({"body"}, {.raw = request.substr(0, length)});
        EXPECT_EQ(answer.text + answer.fault, "") << length;
    }
    host.respond = [&](const test::Fetch& fetch) {
        return test::Answer{.raw = response.substr(0, std::stoul(fetch.url.substr(fetch.url.find('?') + 1)))};
    };
    const std::size_t headLength = response.find("body");
    for (std::size_t length = 0; length < response.size(); ++length) {
        const test::Response asPage = host.serve({.raw = response.substr(0, length)});
        EXPECT_EQ(asPage.status, length < headLength ? 0 : 502) << length;
        const test::Response asFragment = host.serve({"{get /f?" + std::to_string(length) + "}"});
        EXPECT_EQ(asFragment.status, length == 0 ? 500 : 502) << length;
        EXPECT_EQ(asPage.fault + asFragment.fault, "") << length;
    }
}

TEST_F(Page, OfAKindWithoutOriginNeedsOnlyTheRequest)
{
    host.processorUrl = "/corvomon-check";
    const test::Response health = host.serve({.raw = ""});
    EXPECT_EQ(health.body, "healthy");
    EXPECT_EQ(health.header("Content-Type"), "text/html");

    host.metadata = {{"vcx-full", "esi"}};
    EXPECT_EQ(host.serve({.raw = ""}).text, "");

    host.metadata = {};
    host.processorUrl = "/corvomon-dotnet-check";
    EXPECT_EQ(host.serve({}).text, "");

    host.processorUrl = "/javap";
    EXPECT_EQ(host.serve({}).ending, tsi_work_type::ApplicationServer);
    EXPECT_EQ(host.serve({}, {.raw = ""}).ending, tsi_work_type::ApplicationServer);
}

TEST_F(Page, HasItsHeaderLinesInOrder)
{
    const test::Answer page{
        "abc", 200, {"X-Own: 1", "Cache-Control: private", "Date: then", "Server: S", "Content-Type: a/b"}};
    host.metadata = {
        {"vcx-display-processing-time", "on"}, {"vcx-per-request-overhead", "5"}, {"vcx-per-byte-overhead", "2"}};
    const test::Response response = host.serve(page);
    EXPECT_EQ(response.firstLine, "HTTP/1.0 200 OK");
    EXPECT_THAT(response.headers,
                ElementsAre("Server: S", MatchesRegex("Last-Modified: ..., .. ... 2... ..:..:.. GMT"),
                            "Content-Length: 3", "Content-Type: a/b", "Edge-Control: downstream-ttl=0",
                            MatchesRegex("ProcessingTime: [0-9]+"), "Date: " + response.header("Last-Modified").value(),
                            "X-Ombrix-TSIS-Flitload: 11", "X-Own: 1"));
}

TEST_F(Page, LivesNoLongerThanItsFragments)
{
    const std::pair<int, std::string> rows[] = {{30, "30"}, {90, "60"}, {-1, "-1"}, {-2, "60"}};
    for (const auto& [fragmentTtl, pageTtl] : rows) {
        host.origin = {{"/f", {.downstreamTtl = fragmentTtl}}};
        EXPECT_EQ(host.serve({.body = "{get /f}", .downstreamTtl = 60}).header("Edge-Control"),
                  "downstream-ttl=" + pageTtl);
    }
}

const std::string kErrorPage =
    "<HTML>\r\n<HEAD>\r\n<TITLE>Error Page</TITLE>\r\n</HEAD>\r\n<BODY>\r\nAn error (404 Not Found) "
    "has occured in response to this request.\r\n</BODY>\r\n</HTML>\r\n";

const PageCase kResponses[] = {
    {.name = "the error page is HTML",
     .page = "{status 404}",
     .status = 404,
     .body = kErrorPage,
     .headers = {"Content-Type: text/html"},
     .pageHeaders = {"Content-Type: a/b"}},
    {"a page's own body", "{own 404}gone", 404, "gone"},
    {"that it then fails to give", "{own 404}{drop}", 404, kErrorPage},
    {"no output", "{drop}", 500},
    {.name = "a status without a phrase", .page = "{status 418}", .status = 418, .bodyHas = {"(418 )"}},
    {.name = "a status too low", .page = "{status -1}", .status = 500, .bodyHas = {"(500 Internal Server Error)"}},
    {"a status too high", "{own 1000}x", 500, "x"},
    {.name = "the origin's status stays",
     .page = "x{name}",
     .status = 404,
     .body = "x0",
     .headers = {"Content-Type: a/b"},
     .pageHeaders = {"Content-Type: a/b"},
     .pageStatus = 404},
    {.name = "unless the page has one", .page = "{status 403}", .status = 403, .pageStatus = 404},
    {.name = "HEAD", .page = "abc", .body = "", .headers = {"!Content-Length"}, .request = {.method = "HEAD"}},
    {.name = "Cache-Control passes without a downstream ttl",
     .headers = {"Cache-Control: private", "!Edge-Control"},
     .metadata = {{"vcx-compute-downstream-ttl", "off"}},
     .pageHeaders = {"Cache-Control: private"}},
    {.name = "no value adds a line",
     .page = "{header n v}",
     .body = "",
     .headers = {"X: a  Y: b", "!Y"},
     .request = {"/p?n=X&v=a%0d%0aY:%20b"}},
    {.name = "nor does a name",
     .page = "{header n v}",
     .body = "",
     .headers = {"!X:", "!Y"},
     .request = {"/p?n=X:1%0d%0aY&v=a"}},
    {.name = "an origin's bad name is dropped", .headers = {"!Bad", "Good"}, .pageHeaders = {"Bad Name: 1", "Good: 1"}},
    {.name = "load units saturate",
     .page = "abc",
     .headers = {"X-Ombrix-TSIS-Flitload: 2147483647"},
     .metadata = {{"vcx-per-byte-overhead", "2147483647"}}},
};

TEST_F(Page, Responses)
{
    test::expectPages(kResponses);
}

test::Lines typed(const std::string& parameter)
{
    return {"Content-Type: text/html" + parameter};
}

const std::string kShiftJis = "\x93\xfa";
const std::string kUtf8 = "\xe6\x97\xa5";
const std::string kReplacement = "\xef\xbf\xbd";

const PageCase kCharsets[] = {
    {.name = "a page goes out in its own character set",
     .page = kShiftJis + "{get /utf8}",
     .body = kShiftJis + kShiftJis,
     .pageHeaders = typed(";CHARSET=sjis")},
    {.name = "a fragment is decoded", .page = "{get /sjis}", .body = kUtf8},
    {.name = "a single-byte one is not", .page = "{get /latin}", .body = "\xe9"},
    {.name = "ill-formed UTF-8 is mended",
     .page = "12345678\xe9 " + kUtf8,
     .body = "12345678" + kReplacement + ' ' + kUtf8,
     .pageHeaders = typed("; charset=\"utf-8\"")},
    {.name = "also on the way out",
     .page = "{get /latin}",
     .body = kReplacement,
     .pageHeaders = typed("; charset=utf-8")},
    {.name = "the parameter must begin with the word",
     .page = "\xe9",
     .body = "\xe9",
     .pageHeaders = typed("; xcharset=utf-8")},
    {.name = "metadata may name the set",
     .page = "\xe9",
     .body = kReplacement,
     .metadata = {{"vcx-content-type-charset", "utf-8"}}},
    {.name = "or turn all this off",
     .page = "{get /sjis}",
     .body = kShiftJis,
     .metadata = {{"vcx-enable-i18n-features", "off"}}},
};

TEST_F(Page, CharacterSets)
{
    const test::Origin origin = {{"/sjis", {kShiftJis, 200, typed("; charset=Shift_JIS")}},
                                 {"/utf8", {kUtf8, 200, typed("; charset=utf-8")}},
                                 {"/latin", {"\xe9", 200, typed("; charset=ISO-8859-1")}}};
    test::expectPages(kCharsets, {.origin = origin});
    test::expectPages(kCharsets, {.origin = origin, .segmentSize = 1});
}

TEST_F(Page, ListsItsVariables)
{
    const test::Request form{
        .headers = {"Content-Type: application/x-www-form-urlencoded"}, .method = "POST", .body = "a=1"};
    EXPECT_EQ(host.serve({"{set x 1}{set GEO g}{vars}"}).body, "x: 1\n");
    const std::string listing = host.serve({"{env}"}, form).body;
    EXPECT_THAT(listing, StartsWith("GEO: \nHTTP_ACCEPT: \n"));
    EXPECT_THAT(listing, testing::EndsWith("REQUEST_METHOD: POST\nREQUEST_PATH: /page.html\nPOST: a=1\n"));

    host.metadata = {{"vcx-disable-post-content", "on"}};
    EXPECT_EQ(host.serve({"{var POST}"}, form).body, "");
}

TEST_F(Page, IsLoggedOnce)
{
    const TempFile log;
    test::startEngine({}, log.path());
    host.origin = {{"/f", {"F"}}};
    host.metadata = {{"cpcode", "77"}};
    host.serve({"{get /f}", 404}, {"/p?secret"});
    const std::string text = log.contents();
    EXPECT_THAT(text, HasSubstr("REQUEST=http://www.example.com/p CODE=404 Features=-;202411;0;0;0|202411;0;0;"));
    EXPECT_THAT(text, HasSubstr(" CpCode=77 "));
    EXPECT_EQ(text.find("REQUEST="), text.rfind("REQUEST="));
}

TEST(LoadUnits, TruncateTwiceAndSaturate)
{
    EXPECT_EQ(cpuFlits(1999, 150, 3), 71);
    EXPECT_EQ(cpuFlits(1'000'000'000, 2'000'000'000, 1000), 2147483647);
}

TEST(ErrorPage, HeaderStandsAlone)
{
    const test::Message page(generateErrorPage(502)->toString());
    EXPECT_EQ(page.firstLine, "HTTP/1.0 502 Bad Gateway");
    EXPECT_THAT(page.headers,
                ElementsAre("Server: TSIS/1.0 (Red Hat/Linux)", StartsWith("Last-Modified: "),
                            "Content-Type: text/html", "Content-Length: 0", StartsWith("Date: "), "Connection: close"));
}

} // namespace
