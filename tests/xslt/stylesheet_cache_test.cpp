/*
 * Serves pages through one host that keeps stylesheet trees between requests, and judges the cache
 * by what a response shows: its body, the URLs it fetched and how many offers to the cache it
 * made. The requests of a test build on each other, as the first one fills the cache for those
 * after it. Settings and origin are changed on the host between requests.
 */
#include "xslt/xslt_pages.h"

namespace test {
namespace {

using Urls = std::vector<std::string>;

class StylesheetCache : public XsltTest {
protected:
    StylesheetCache()
    {
        m_host.cachesTrees = true;
        // The empty rule for text in b.xsl silences the built-in one, so a "d" of 1 gives "1" and
        // not "11". With further.xsl, its rule for d adds a "+", which makes any mixing of the two
        // trees visible.
        m_host.origin = withSheet(
            textSheet(valueOf("d") + "<xsl:apply-templates select='d'/>", importOf("a.xsl") + importOf("b.xsl")),
            {{"/a.xsl", {stylesheet("")}},
             {"/b.xsl", {stylesheet("<xsl:template match='text()'/>")}},
             {"/further.xsl", {stylesheet("<xsl:template match='d'>+</xsl:template>")}}});
    }

    Response serve(const std::string& text)
    {
        Response response = m_host.serve({.body = text, .kind = XSLT_PROCESSOR});
        EXPECT_EQ(response.fault, "");
        return response;
    }

    TestHost m_host;
};

TEST_F(StylesheetCache, AHitNeedsNoImportsAndIsNotOfferedAgain)
{
    EXPECT_EQ(serve(page("<d>1</d>")).cacheOffers, 1);

    const Response hit = serve(page("<d>2</d>"));
    EXPECT_EQ(hit.body, "2");
    EXPECT_EQ(hit.fetchedUrls(), Urls{"/s.xsl"});
    EXPECT_EQ(hit.cacheOffers, 0);
}

TEST_F(StylesheetCache, IsOfferedAtTheMemoryThatItHolds)
{
    if (!test::kHeapIsMeasured)
        GTEST_SKIP() << "The heap of a sanitizer is not measured";
    std::string rules;
    for (int n = 0; n < 300; ++n) {
        rules += "<xsl:template match='e" + std::to_string(n) + "'><xsl:value-of select='@n + " + std::to_string(n)
            + "'/><xsl:if test='@n > 3'>big</xsl:if></xsl:template>";
    }
    // One sheet with 300 rules and one with a single template, so that both a cost per rule and a
    // fixed cost would show up as a wrong record.
    m_host.origin = withSheet(stylesheet(rules), {{"/small.xsl", {textSheet(valueOf("d"))}}});
    for (const std::string sheet : {"s.xsl", "small.xsl"}) {
        const CacheFootprint footprint =
            measureCachedObjects(m_host, {.body = instruction(sheet) + "<e1 n='2'/>", .kind = XSLT_PROCESSOR});
        EXPECT_GT(footprint.held, footprint.recorded * 4 / 5) << sheet;
        EXPECT_LT(footprint.held, footprint.recorded * 5 / 4) << sheet;
    }
}

TEST_F(StylesheetCache, FurtherStylesheetsAreNeverMixedIn)
{
    const std::string withFurther = instruction("s.xsl") + instruction("further.xsl") + "<d>1</d>";
    EXPECT_EQ(serve(withFurther).cacheOffers, 0);
    EXPECT_EQ(serve(page("<d>1</d>")).body, "1");
    // The cached tree of s.xsl must not hide the further stylesheet either.
    EXPECT_EQ(serve(withFurther).body, "1+");
}

TEST_F(StylesheetCache, WhatIsNotOffered)
{
    // The settings that prevent an offer come first: once a tree is cached, a hit would give 0
    // offers too and prove nothing.
    m_host.metadata = {{"xsl-pin-limit", "95"}};
    EXPECT_EQ(serve(page()).cacheOffers, 0);
    m_host.metadata = kDebugging;
    EXPECT_EQ(serve(page()).cacheOffers, 0);
    m_host.metadata = {{"xsl-pin-limit", "96"}};
    EXPECT_EQ(serve(page()).cacheOffers, 1);

    // The changed text of s.xsl must not be answered with the tree cached just before.
    m_host.origin = withSheet(textSheet("<xsl:call-template name='gone'/>"));
    const Response failed = serve(page());
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.cacheOffers, 0);
}

TEST_F(StylesheetCache, AHitStillObeysTheBanOnDocument)
{
    m_host.origin = printing("count(document(''))");
    EXPECT_EQ(serve(page()).cacheOffers, 1);
    EXPECT_EQ(serve(page()).body, "1");
    // The ban comes after the tree was cached and used, so it has to be checked on a hit as well.
    m_host.metadata = {{"vcx-disable-xslt-document-fn", "on"}};
    EXPECT_EQ(serve(page()).status, 500);
}

} // namespace
} // namespace test
