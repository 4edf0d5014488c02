// XML fragments in ESI pages, and XSLT along a chain, with either engine.

#include "esi/second_engine.h"
#include "tsi/first_engine.h"
#include "xslt/xslt_pages.h"

namespace test {
namespace {

class EsiFragment : public XsltTest, public testing::WithParamInterface<bool> {
protected:
    EsiFragment()
    {
        registerFirstEngine();
        registerSecondEngine();
    }

    static bool isFirstEngine() { return GetParam(); }

    static PageSetting esiPages(Origin origin)
    {
        origin.insert({"/f/d.xml", {page("<d>D</d>")}});
        return {.origin = std::move(origin),
                .metadata = {{"vcx-disable-new-esi-proc", isFirstEngine() ? "on" : "off"}}};
    }
};

INSTANTIATE_TEST_SUITE_P(Engines, EsiFragment, testing::Bool());

std::string include(const std::string& attributes, const std::string& params = "")
{
    return R"(<esi:include src="/f/d.xml" )" + attributes + ">" + params + "</esi:include>";
}

std::string param(const std::string& name, const std::string& value)
{
    return R"(<esi:param name=")" + name + R"(" value=")" + value + R"("/>)";
}

TEST_P(EsiFragment, Stylesheets)
{
    const std::string fromOtherHost = include(R"(stylesheet="http://other.test/s.xsl")");
    const PageCase cases[] = {
        {"the fragment's own", "[" + include("") + "]", 200, "[own D]"},
        {"the include's wins, relative to the page", include(R"(stylesheet="s.xsl")"), 200, "page's D"},
        {"from another host", fromOtherHost, 500, {}, {"[3000]", "'www.example.com'", "'other.test'"}},
        {.name = "unless that is allowed",
         .page = fromOtherHost,
         .body = "page's D",
         .metadata = {{"vcx-strict-stylesheet-domain-checking", "off"}}},
        {"a failure is the include's", "[" + include(R"(stylesheet="gone.xsl" onerror="continue")") + "]", 200, "[]"},
        {.name = "its media type is the page's",
         .page = include(""),
         .headers = {"Content-Type: text/plain"},
         .origin = {{"/f/s.xsl", {stylesheet("<xsl:output media-type='text/plain'/>")}}}},
        {.name = "ESI, then XSLT",
         .page = page("<d><esi:vars>$(REQUEST_METHOD)</esi:vars></d>"),
         .body = "page's GET",
         .pageHeaders = {"Edge-Control: vcx=esi->xslt"}},
        {.name = "XSLT, then ESI",
         .page = include(R"(vcx="'xslt->esi'")"),
         .body = "2",
         .origin = {{"/f/s.xsl", {textSheet("&lt;esi:vars>$len('ab')&lt;/esi:vars>")}}}},
    };
    expectPages(cases,
                esiPages({{"/s.xsl", {textSheet("page's " + valueOf("d"))}},
                          {"/f/s.xsl", {textSheet("own " + valueOf("d"))}}}));
}

TEST_P(EsiFragment, Parameters)
{
    const auto withQuery = [](const std::string& name, const std::string& value, const std::string& body) {
        return PageCase{.name = name,
                        .page = include("", param("a", "$url_decode($(QUERY_STRING{v}))")),
                        .body = body,
                        .request = {"/page.html?v=" + value}};
    };
    const PageCase cases[] = {
        {"each include has its own, and earlier names stay",
         include("", param("a", "'1'") + param("b", "2")) + include("", param("a", "'3'")), 200, "(1,2)(3,2)"},
        withQuery("an apostrophe", "it%27s", "(it's,-)"),
        withQuery("quotation marks", "%22x%22", "(\"x\",-)"),
        withQuery("both kinds are skipped", "%27%22", "(-,-)"),
    };
    expectPages(cases,
                esiPages({{"/f/s.xsl",
                           {textSheet(valueOf("concat('(', $a, ',', $b, ')')"),
                                      "<xsl:param name='a'>-</xsl:param><xsl:param name='b'>-</xsl:param>")}}}));
}

TEST_P(EsiFragment, WhoseVariablesTheFunctionsRead)
{
    const std::string withOwnQuery = R"(<esi:include src="/f/d.xml?v=own"/>)";
    const PageCase cases[] = {
        {.name = "the page's", .page = withOwnQuery, .body = "page", .request = {"/page.html?v=page"}},
        {.name = "the fragment's, on request and in the second engine",
         .page = withOwnQuery,
         .body = isFirstEngine() ? "page" : "own",
         .request = {"/page.html?v=page"},
         .metadata = {{"rollback-xslt-use-root-env-namespace", "off"}}},
    };
    expectPages(cases, esiPages({{"/f/s.xsl", {textSheet(valueOf("o:query-string('v')"))}}}));
}

// More transformations than synchronous workers, on one cached stylesheet, while ESI siblings use the same variables.
TEST_P(EsiFragment, TransformationsRunBesideTheirSiblings)
{
    constexpr int kFragments = 24;
    const std::string sheet = stylesheet(
        "<xsl:output method='text' media-type='text/plain'/><xsl:param name='a'/><xsl:key name='k' match='w' use='1'/>"
        + rootTemplate(
            "<xsl:for-each select='document(\"/words.xml\")'><xsl:for-each select='key(\"k\", 1)'><xsl:sort/>"
            "<xsl:number/>"
            + valueOf("concat(., o:query-string('v'), format-number($a, '00'))") + "</xsl:for-each></xsl:for-each>"));
    PageSetting setting = esiPages({{"/f/s.xsl", {sheet}},
                                    {"/words.xml", {"<d><w>b</w><w>a</w></d>"}},
                                    {"/sibling.html", {"<esi:vars>$(QUERY_STRING{v})</esi:vars>"}}});
    setting.againFromCache = true;
    expectPage({.name = "siblings",
                .page = repeated(include("", param("a", "7")) + R"(<esi:include src="/sibling.html"/>)", kFragments),
                .body = repeated("2aq071bq07q", kFragments),
                .request = {"/page.html?v=q"},
                .metadata = {{"vcx-xslt-include-limit", "200"}, {"vcx-esi-include-limit", "200"}}},
               setting);
}

} // namespace
} // namespace test
