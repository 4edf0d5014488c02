// What only the first engine does. The pages that both engines serve are in tests/pages.

#include "tsi/first_engine.h"

#include "processors/processors.h"
#include "req_manager/factory/processor_factory.h"
#include "support/page_case.h"
#include "support/page_markup.h"
#include "support/tree_shapes.h"
#include "tsi/nodes/func_parse_node.h"
#include "tsi/tsi_processor.h"
#include "utils/buffers/buffer_stack.h"

#include <gmock/gmock.h>

#include <regex>

namespace {

using testing::EndsWith;
using testing::HasSubstr;

// The enumerator's value is the bit's position in featureBits, so a feature with value 3 gives the
// mask 8.
uint32_t flags(Feature feature)
{
    return 1U << static_cast<unsigned>(feature);
}

class FirstEngine : public testing::Test {
protected:
    FirstEngine()
    {
        registerFirstEngine();
        registerProcessors();
        // URLs that are not in this table get the host's 404, which is how /gone fails in the
        // tests that do not add it.
        m_host.origin = {{"/f", {"F"}}, {"/500", {"origin's error", 500}}};
    }

    test::Response serveDebugged(const std::string& page)
    {
        // Replaces the whole metadata list, so settings that a test made earlier do not reach this
        // page.
        m_host.metadata = {{"vcx-debug-all-requests", "1"}};
        return m_host.serve({page});
    }

    /// The numbers of the messages in the page's own debugging block, in order.
    std::string traceOf(const std::string& page)
    {
        const std::string body = serveDebugged(page).body;
        // Cuts before the page's own output, so bracketed numbers there are not counted. Without a
        // closing tag, find gives npos and the whole body is searched.
        const std::string block = body.substr(0, body.find("</Debug>"));
        const std::regex number(R"(\[(\d{4})\]: )");
        std::string numbers;
        for (std::sregex_iterator match(block.begin(), block.end(), number), end; match != end; ++match)
            numbers += (numbers.empty() ? "" : " ") + match->str(1);
        return numbers;
    }

    test::TestHost m_host;
};

// Rows compare the whole sequence, so an extra, missing or reordered message fails. One failing
// include gives 2007 2006 2000 once; with a failing alt as well, the same three appear twice.
TEST_F(FirstEngine, TracesItsEvaluation)
{
    const std::pair<std::string, std::string> cases[] = {
        {"text", "2011 2004"},
        {R"(<esi:assign name="x" value="[1 + 1, 1 - 1, -1, 1 < 2, 1..101]"/>)", "2003 2002 2002 2003 2004"},
        {R"x(<esi:choose><esi:when test="$(x)"></esi:when><esi:when test="1"></esi:when></esi:choose>)x", "2004"},
        {R"(<esi:include src="/gone" alt="/500"/>)", "2007 2006 2000 2007 2006 2000 2001 2005"},
        {R"(<esi:try><esi:attempt><esi:include src="/gone"/></esi:attempt></esi:try>)", "2007 2006 2000 2004"},
        {R"x(<esi:include src="$(x)"/>)x", "2005"},
        {R"(<esi:include src="http://host" vcx="esi"/>)", "2007 2009 2005"},
        {R"(<esi:include src="/f" vcx="''"/>)", "2014 2005"},
        {"<esi:eval><esi:nosuch/></esi:eval>", "2004"},
        {"<esi:vars>$nosuch($len('a'))$len('a')</esi:vars>", "2021 2023 2005"},
    };
    for (const auto& [page, numbers] : cases)
        EXPECT_EQ(traceOf(page), numbers) << page;
}

TEST_F(FirstEngine, ShowsTheFragmentsOfAFailedAttemptWhileDebugging)
{
    m_host.origin["/gone"] = {"not shown", 404};
    const std::string page = R"(A<esi:try><esi:attempt>a<esi:include src="/f" vcx="none"/><esi:include src="/gone"/>)"
                             R"(<esi:include src="/500"/></esi:attempt><esi:except>E</esi:except></esi:try>B)";
    // A and B surround the try. E comes from the except branch, and after it come F and the 500's
    // body from the failed attempt. The attempt's own text "a" and the body of the 404 are left
    // out.
    EXPECT_THAT(serveDebugged(page).body, EndsWith("</SPAN>\n\nAEForigin's errorB"));
}

TEST_F(FirstEngine, RecordsWhatAPageUses)
{
    const std::pair<std::string, Feature> cases[] = {
        {"text", Feature::NoMarkup},
        {"<esi:nosuch/>", Feature::ParseError},
        {"<esi:vars>$(GEO)</esi:vars>", Feature::GeoUsed},
        {"<esi:eval>a</esi:eval>", Feature::EvalUsed},
        {R"(<esi:assign name="x" value="1 | 2"/>)", Feature::LegacyLogicalOperators},
    };
    m_host.metadata = {{"vcx-esi-legacy-logical-operators", "1"}};
    // The baseline holds a tag on purpose: a page of bare text would set NoMarkup, and the mask
    // below would then hide it from the first row.
    const uint32_t plain = m_host.serve({"<esi:vars>text</esi:vars>"}).featureBits;
    // Bits that the baseline also sets are removed, and so is Failed, which a row may set besides
    // its own feature. Exactly one bit must remain, so a page that records a second feature fails
    // too.
    for (const auto& [page, feature] : cases)
        EXPECT_EQ(m_host.serve({page}).featureBits & ~plain & ~flags(Feature::Failed), flags(feature)) << page;

    const std::string everything = R"x(<!--esi <esi:foreach collection="[1]"><esi:choose><esi:when test="!$len('')">)x"
                                   R"(<esi:set name="x" value="1"/><esi:include src="/f" ttl="5"/>)"
                                   "</esi:when></esi:choose></esi:foreach>-->";
    // This reads the textual feature list instead of the bits, for one page that nests a loop, a
    // choice, an assignment and an include with a ttl.
    EXPECT_THAT(m_host.serve({everything}).features, HasSubstr(";1918;18000;"));
}

TEST_F(FirstEngine, OffersATreeOnceAndNeverAFailedOne)
{
    m_host.cachesTrees = true;
    // Both requests must carry the same document, since the host finds a kept tree by it. The
    // second then reports a cached parse object and offers nothing new.
    const test::Answer page{"<esi:vars>$(QUERY_STRING)</esi:vars>"};
    EXPECT_EQ(m_host.serve(page).cacheOffers, 1);
    const test::Response again = m_host.serve(page);
    EXPECT_EQ(again.cacheOffers, 0);
    EXPECT_NE(again.featureBits & flags(Feature::CachedParseObject), 0U);
    EXPECT_EQ(m_host.serve({"<esi:nosuch/>"}).cacheOffers, 0);
}

TEST_F(FirstEngine, OffersATreeAtTheMemoryThatItHolds)
{
    if (!test::kHeapIsMeasured)
        GTEST_SKIP() << "The heap of a sanitizer is not measured";
    for (const auto& [name, page] : test::treeShapes()) {
        // The host is passed by value, so each shape is measured on a copy and m_host stays as it
        // was for the next one.
        const test::CacheFootprint footprint = test::measureCachedObjects(m_host, page);
        // The two limits allow the recorded size to be off by about a fifth: for 1000 recorded
        // bytes, between 801 and 1249 must be held.
        EXPECT_GT(footprint.held, footprint.recorded * 4 / 5) << name;
        EXPECT_LT(footprint.held, footprint.recorded * 5 / 4) << name;
    }
}

TEST_F(FirstEngine, FunctionsTravelWithTheVariables)
{
    // A function f is reached as the variable _f. That is why the second row can store $(_f) in
    // the page's dictionary, assign it to _g and call $g(), and why assigning 1 to _len in the
    // third leaves $len('a') without output.
    const test::PageCase rows[] = {
        {.name = "a fragment calls the page's",
         .page = R"(<esi:function name="f"><esi:return value="1"/></esi:function><esi:include src="/calls"/>)",
         .body = "1",
         .origin = {{"/calls", {"<esi:vars>$f()</esi:vars>"}}}},
        {.name = "one outlives the fragment that defined it",
         .page = R"(<esi:assign name="d" value="{}"/><esi:eval src="/stores"/>)"
                 R"x(<esi:assign name="_g" value="$(d{f})"/><esi:vars>$g()</esi:vars>)x",
         .body = "2",
         .origin = {{"/stores",
                     {R"(<esi:function name="f"><esi:return value="2"/></esi:function>)"
                      R"x(<esi:assign name="d{f}" value="$(_f)"/>)x"}}}},
        {"another value under that name switches the call off",
         R"(<esi:assign name="_len" value="1"/><esi:vars>[$len('a')]</esi:vars>)", 200, "[]"},
    };
    test::expectPages(rows);
}

/// The slots carved for calls so far; a pool keeps them for good, so this is the most that have lived at once.
uint32_t callSlotsMade()
{
    uint32_t slots = 0;
    // The sum covers each sub-pool, so a slot counts whichever of them carved it.
    for (unsigned pool = 0; pool < VCX::ClassPools::kSubPools; ++pool)
        slots += OldTSI::FuncParseNode::mempool().stats(pool).created;
    return slots;
}

// A turn whose text can no longer change is replaced by that text as soon as it ends.
TEST_F(FirstEngine, HoldsFewNodesOfALongLoop)
{
    if (VCX::kPoolsBypassed)
        GTEST_SKIP() << "Objects come from the global allocator";
    const auto loopOf = [](int turns) {
        using namespace pages;
        // An odd item prints itself twice before the length of 'ab', an even one only the length:
        // turn 1 gives "112," and turn 2 gives "2,".
        const std::string turn = when("$(item) % 2", vars("$(item)$str($(item))")) + vars("$len('ab'),");
        return loop("[1.." + std::to_string(turns) + "]", turn);
    };
    // Its list may still change, so what a turn that writes one keeps is the list.
    const auto listLoopOf = [](int turns) {
        using namespace pages;
        // The assignment to l{0} comes after the loop and yet shows in each turn, so three turns
        // print "[2],[2],[2],". Fixing a turn's text as it ends would print [1] instead.
        return assign("l", "[1]") + function("f", returning("$(l)"))
            + loop("[1.." + std::to_string(turns) + "]", vars("$f(),")) + assign("l{0}", "2");
    };
    // Raises the limit on turns to the 20000 that the measured loops need.
    m_host.metadata = {{"vcx-max-esi-iteration-count", "20000"}};
    ASSERT_EQ(m_host.serve({loopOf(10)}).body, "112,2,332,2,552,2,772,2,992,2,"); // gives the pools their chunks
    ASSERT_EQ(m_host.serve({listLoopOf(3)}).body, "[2],[2],[2],");
    // The unary plus turns each lambda into a plain function pointer. The two lambdas have
    // different types, and the list needs a single one.
    for (const auto& makePage : {+loopOf, +listLoopOf}) {
        const uint32_t before = callSlotsMade();
        EXPECT_EQ(m_host.serve({makePage(20000)}).status, 200);
        // Each page makes at least 20000 calls, so keeping a node for each would carve far more
        // than 1000 slots. Only the growth counts, because slots from earlier pages stay in the
        // pools.
        EXPECT_LT(callSlotsMade() - before, 1000U);
    }
}

/// Answers with how many bytes of its output lie in the template itself.
class SharingProbe : public TSIProcessor {
    void serialize() override
    {
        // The clone is taken before the base class replaces the output. It keeps the template's
        // block alive, so no new text can be placed at those addresses and be counted by mistake.
        const std::unique_ptr<BufferStack> source = output()->Clone();
        // Only the first segment is taken as the template, which fits a host that sends each
        // message in one segment, as it does by default.
        const std::string_view templateBytes = *source->segments();
        TSIProcessor::serialize();
        int shared = 0;
        for (const std::string_view segment : output()->segments()) {
            // The segments may lie in unrelated blocks. std::less_equal gives a total order for
            // such pointers, which the built-in comparison does not promise.
            if (std::less_equal()(templateBytes.begin(), segment.begin())
                && std::less_equal()(segment.end(), templateBytes.end()))
                shared += static_cast<int>(segment.size());
        }
        // The count replaces the page, so the test reads it as the response body.
        setOutput(BufferStack::NewBufferStack(std::to_string(shared)));
    }
};

// The 1000 bytes before the loop, three turns of 1000 and the 1000 after it make 5000. The digits
// that $(item) prints are not part of the template and do not count.
TEST_F(FirstEngine, SharesTextWithTheTemplate)
{
    registerProcessor<SharingProbe>(ProcessorClass::FirstEsi);
    const std::string text(1000, 'x');
    EXPECT_EQ(
        m_host.serve({text + R"(<esi:foreach collection="[1..3]">$(item))" + text + "</esi:foreach>" + text}).body,
        "5000");
}

} // namespace
