/*
 * Checks a processor that puts an XML description of a download in place of a marker in the page.
 * The url parameter of the request names the target, which is asked for its length by a HEAD
 * request. The tests share one set of origin answers and look at the finished description, at odd
 * targets and at requests that must fail before anything is fetched.
 */
#include "processors/processor_test.h"

using test::PageCase;

namespace {

using Parcel = ProcessorTest;

// The big length does not fit into 32 bits. The redirect carries a length of its own, 7, which
// must not end up as the size of the target.
const test::PageSetting kParcelPages = {
    .origin = {{"files/big.zip", {.headers = {"Content-Length: 5000000000"}}},
               {"files/unsized", {.raw = "HTTP/1.0 200 OK\r\n\r\n"}},
               {"files/moved", {.status = 302, .headers = {"Content-Length: 7"}}}},
    .metadata = {{"vcx-allow-zps", "on"}},
    .kind = ZPS_PROCESSOR,
};

// Takes the url as it appears in the output, already decoded and then escaped for XML.
PageCase describes(const std::string& name, const std::string& query, const std::string& url, const std::string& size)
{
    return {.name = name,
            .page = "<tsi:zps/>",
            .bodyHas = {"<download url=\"" + url + "\" size=\"" + size + "\"/>"},
            .request = {"/p?" + query}};
}

// The empty list of fetches is a demand of its own: the request has to fail without the target
// being asked.
PageCase refuses(const std::string& name, const std::string& target, int status, const std::string& page = "<tsi:zps/>")
{
    return {.name = name, .page = page, .status = status, .fetched = std::vector<std::string>(), .request = {target}};
}

} // namespace

TEST_F(Parcel, ReplacesTheLastMarker)
{
    // The first marker stays, and the extra ">" behind the second belongs to the page. The %3F is
    // decoded, so the target is fetched with a query of its own.
    const PageCase page{.page = "<tsi:zps/>A<tsi:zps/>>B",
                        .fetchHas = {"HEAD ", "/big.zip?v=1 "},
                        .request = {"/p?url=files/big.zip%3Fv=1"}};
    test::PageSetting inSegments = kParcelPages;
    // At three bytes a segment the ten-byte marker always arrives split.
    inSegments.segmentSize = 3;
    // The digits in the id are matched by pattern only, as their value is not fixed here.
    EXPECT_THAT(test::expectPage(page, inSegments).body,
                testing::MatchesRegex(
                    "<tsi:zps/>A<parcel xmlns=\"localhost/zonal_parcel_service\" id =\"\\{0100007f[0-9]{13}\\}\">\n"
                    "\t<download url=\"http://files/big.zip\\?v=1\" size=\"5000000000\"/>\n</parcel>>B"));
}

TEST_F(Parcel, DescribesTheTargetWhateverItAnswers)
{
    // A target without a usable length gets size 0 instead of an error. Parameter names are
    // decoded before they are compared, so u%72l counts as url and comes before the later one. The
    // marker setting is percent-decoded too, and while debugging the id is all zeros.
    const PageCase rows[] = {
        describes("no length", "url=files/unsized", "http://files/unsized", "0"),
        describes("a redirect", "url=files/moved", "http://files/moved", "0"),
        describes("missing, and escaped", "url=files/a+%26%3C%3E%22'", "http://files/a+&amp;&lt;&gt;&quot;&apos;", "0"),
        describes("the first of several", "a=b&u%72l=files/big.zip&url=x/y", "http://files/big.zip", "5000000000"),
        {.name = "another marker, while debugging",
         .page = "<parcel-here/>",
         .bodyHas = {"id =\"{00000000000000000000}\"", "!parcel-here"},
         .request = {"/p?url=files/big.zip"},
         .metadata = {{"vcx-zpstag", "%3cparcel-here%2f%3e"}, {"vcx-debug-all-requests", "on"}}},
    };
    test::expectPages(rows, kParcelPages);
}

TEST_F(Parcel, FailsWithoutAFetch)
{
    PageCase cutShort = refuses("a page that was cut short", "/p?url=files/big.zip", 502);
    cutShort.pageHeaders = {"Content-Length: 99"};
    // A missing parameter or a forbidden character in its value gives 400, and the name is
    // case-sensitive. A target without host or path gives 500, as does a page without the exact
    // marker, where one blank is enough to miss it.
    const PageCase rows[] = {
        refuses("no query", "/p", 400),
        refuses("no url", "/p?URL=files/big.zip", 400),
        refuses("a line end", "/p?url=files/a%0D%0AX:y", 400),
        refuses("a blank", "/p?url=files/a%20b", 400),
        refuses("no host", "/p?url=", 500),
        refuses("no path", "/p?url=files", 500),
        refuses("no marker", "/p?url=files/big.zip", 500, "<tsi:zps />"),
        cutShort,
    };
    test::expectPages(rows, kParcelPages);
}
