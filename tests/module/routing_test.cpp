/*
 * Checks how a request path finds its upstream, how target URLs and redirect locations are brought
 * to one canonical text, and how patterns, configured entries and headers choose a processor. The
 * tests are tables of input and expected result, compared through small helpers that turn a parsed
 * URL into text and header lines into a table.
 */
#include "module/proxy/header_table.h"
#include "module/routing/processing_decision.h"
#include "module/routing/proxy_routes.h"
#include "module/routing/target_url.h"

#include <gmock/gmock.h>

namespace {

std::string textOf(const std::optional<TargetUrl>& url)
{
    return url ? url->text() : "";
}

// Adds the lines one by one, so a name may occur twice, which the Edge-Control cases need.
HeaderTable headersOf(std::initializer_list<std::string_view> lines)
{
    HeaderTable headers;
    for (const std::string_view line : lines)
        headers.addLine(line);
    return headers;
}

TEST(Routing, PrefixesMatchWholeSegments)
{
    // The last route has an empty prefix and must not act as a catch-all: paths that fit neither
    // of the others find nothing.
    const ProxyPass routes[] = {{"/app", "http://a/base"}, {"/dir//", "http://d"}, {"", "http://never"}};
    // Runs of slashes count as one, and a prefix ending in a slash needs that slash in the path.
    // The slash before @evil must survive the join, or d would read as user info and evil as the
    // host.
    const std::pair<const char*, const char*> cases[] = {{"/app", "http://a/base"},
                                                         {"//app/x", "http://a/base/x"},
                                                         {"/apple", ""},
                                                         {"/dir", ""},
                                                         {"/dir///@evil/", "http://d/@evil/"}};
    for (const auto& [uri, url] : cases)
        EXPECT_EQ(findProxyPass(routes, uri).value_or(""), url) << uri;
}

TEST(Routing, TargetUrls)
{
    // A port is dropped only when it is the default of its own scheme, so 80 stays with https.
    // User info goes, but an @ after the question mark belongs to the query. 65536 is one above
    // the largest port.
    const std::pair<const char*, const char*> cases[] = {
        {"HTTP://Host:80", "http://host/"},
        {"https://u:p@h:443?q=@x", "https://h/?q=@x"},
        {"https://h:80/a:b", "https://h:80/a:b"},
        {"http://[::1]:8080/", "http://[::1]:8080/"},
        {"http://h:/", "http://h/"},
        {"http://h:65536/", ""},
        {"http://h:8x/", ""},
        {"http://a b/", ""},
        {"http:///x", ""},
        {"http:/x", ""},
        {"ftp://h/", ""},
    };
    for (const auto& [text, canonical] : cases)
        EXPECT_EQ(textOf(splitTargetUrl(text)), canonical) << text;
}

TEST(Routing, LocationsResolveAgainstTheCurrentUrl)
{
    // With /a/b?old as the current target, c replaces the last segment and gives /a/c, while ?new
    // keeps the path and replaces the query. A location that names a host keeps the scheme at
    // most, not port 8443.
    const TargetUrl current{true, "h", 8443, "/a/b?old"};
    const std::pair<const char*, const char*> cases[] = {
        {"c#top", "https://h:8443/a/c"},
        {"../c?u=http://x/", "https://h:8443/c?u=http://x/"},
        {"/a b\r", "https://h:8443/a%20b%0d"},
        {"?new", "https://h:8443/a/b?new"},
        {"//other/c", "https://other/c"},
        {"http://other", "http://other/"},
        {"mailto:x", ""},
        {"file:///etc/passwd", ""},
        {"", ""},
    };
    for (const auto& [location, url] : cases)
        EXPECT_EQ(textOf(resolveLocation(current, location)), url) << location;
}

TEST(ProcessingDecision, Patterns)
{
    // A pattern must cover the whole path, and its pieces must occur in order: /ab has no a after
    // its b. Spaces after a comma are not trimmed, so the item for /b in the last row does not
    // match it.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"*.xml", "/x/y.xml", true},
        {"*.xml", "/x/y.xmlz", false},
        {"/cat/*/item*", "/cat/1/item7", true},
        {"/cat/*/item*", "/cat/item7", false},
        {"**", "/", true},
        {"/a", "/ab", false},
        {"/News/*", "/news/a", false},
        {"*b*a*", "/ab", false},
        {",/a, /b", "/a", true},
        {",/a, /b", "/b", false},
    };
    for (const auto& [list, uri, matches] : cases)
        EXPECT_EQ(includeurls_handle_t(list, "").includeurls_test(uri) == UrlVerdict::Included, matches)
            << list << ' ' << uri;
    EXPECT_TRUE(aregex_t("/News/*B*", aregex_t::Case::Ignored).is_string_match("/NEWS/abc"));
}

TEST(ProcessingDecision, Precedence)
{
    // Order matters between entries, and an exclusion holds for its processor across entries. For
    // /a/b/y the first entry includes XSLT, the third excludes it, and the fourth then yields VQS;
    // for /a/x.noop the first entry wins.
    const VcxProcessingEntry entries[] = {
        {XSLT_PROCESSOR, {"/a/*", ""}},
        {NOOP_PROCESSOR, {"", "/a/*"}},
        {XSLT_PROCESSOR, {"", "/a/b/*"}},
        {VQS_PROCESSOR, {"/a/*", ""}},
    };
    const struct {
        const char* path;
        HeaderTable headers;
        processorType forTemplate;
        // Holds no value where nothing decides for a fragment; a template in the same position
        // falls back to ESI.
        std::optional<processorType> forFragment;
    } cases[] = {
        {"/ZPS/x", {}, ESI_PROCESSOR, std::nullopt},
        {"/zps/x", {}, ZPS_PROCESSOR, std::nullopt},
        {"/noodles.xsl", {}, XSLT_PROCESSOR, XSLT_PROCESSOR},
        {"/a/x.noop", {}, XSLT_PROCESSOR, XSLT_PROCESSOR},
        {"/a/b/y", {}, VQS_PROCESSOR, VQS_PROCESSOR},
        {"/ombrizer", headersOf({"Content-Type: TEXT/xml"}), OMBRIZER_PROCESSOR, XSLT_PROCESSOR},
        {"/a/x", headersOf({"Edge-Control: vcx=noop,  VCX=TSIP, vcx=java"}), ESI_PROCESSOR, ESI_PROCESSOR},
        {"/x", headersOf({"Edge-Control: vcx=noop", "Edge-Control: max-age=1"}), ESI_PROCESSOR, std::nullopt},
    };
    for (const auto& row : cases) {
        const std::vector<std::string_view> edgeControl = row.headers.getAll("Edge-Control");
        const std::string_view type = row.headers.get("Content-Type").value_or("");
        EXPECT_EQ(chooseForTemplate(edgeControl, entries, row.path).kind, row.forTemplate) << row.path;
        EXPECT_EQ(chooseForFragment(edgeControl, type, entries, row.path).kind, row.forFragment) << row.path;
    }
    // The chain comes from the first line, past the unrelated max-age, and the later vcx does not
    // replace it. The temporary table lives until the end of the full expression, so views into it
    // would still be valid during the parse.
    EXPECT_EQ(
        parseEdgeControl(
            headersOf({"Edge-Control: max-age=60, vcx=noop->esi", "Edge-Control: vcx=xslt"}).getAll("Edge-Control"))
            .chain,
        "noop->esi");
}

} // namespace
