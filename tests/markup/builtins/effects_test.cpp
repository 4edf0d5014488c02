// What the functions do to the page that calls them.

#include "markup/builtins/calling_page.h"

#include <gmock/gmock.h>

#include <ctime>
#include <set>

using markup::Dialect;
using testing::ElementsAre;

namespace {

// Each test runs once per engine with a new page, but the calls within one test build on each
// other.
class BuiltInEffects : public ValueTest, public testing::WithParamInterface<Dialect> {
protected:
    // Picks the expected value where the engines differ: byEngine(kFails, "None") says that the
    // first fails and the second returns None.
    template <class T>
    static T byEngine(T first, T second)
    {
        return GetParam() == Dialect::FirstGeneration ? first : second;
    }

    CallingPage m_page{GetParam()};
};

} // namespace

INSTANTIATE_TEST_SUITE_P(BothEngines, BuiltInEffects,
                         testing::Values(Dialect::FirstGeneration, Dialect::SecondGeneration));

TEST_P(BuiltInEffects, HeadersGoToTheRootAndStayOneLine)
{
    EXPECT_EQ(m_page.call("add_header", {"set-cookie", "a=1"}), "None");
    // The carriage return and the line feed each become a space, hence the two spaces in the one
    // header expected below. Kept as they are, they would start a second header, X-B.
    EXPECT_EQ(m_page.call("add_header", {"X-A", "1\r\nX-B: 2"}), "None");
    // The empty header is added by neither engine, as the list below shows, though only the first
    // reports a failure.
    EXPECT_EQ(m_page.call("add_header", {"X-Empty", ""}), byEngine(kFails, "None"));
    EXPECT_THAT(m_page.rootHeaders.retrieve(HeaderId::SetCookie), ElementsAre("a=1"));
    EXPECT_THAT(m_page.rootHeaders.getUnknownHeadersList(), ElementsAre("X-A: 1  X-B: 2"));

    EXPECT_EQ(m_page.call("add_cachebusting_header"), "None");
    EXPECT_EQ(m_page.record.downstreamTtl, -1);
}

TEST_P(BuiltInEffects, AnOverlongHeaderIsCutWithAWarning)
{
    // The name counts towards the limit: 3 + 65529 makes 65532, which still fits in both engines.
    m_page.call("add_header", {"X-A", std::string(65532 - 3, 'v')});
    EXPECT_EQ(m_page.messages.text(), "");
    m_page.call("add_header", {"Location", std::string(70000, 'v')});
    EXPECT_EQ(m_page.messages.text(),
              "[2037]: The maximum header value size of 65536 bytes was exceeded.  Value truncated\n");
    // Taking off the 8 characters of "Location" leaves a value of 65524 or 65525.
    EXPECT_EQ(m_page.rootHeaders.getValue(HeaderId::Location).size(), byEngine(65532U, 65533U) - 8);
}

TEST_P(BuiltInEffects, StatusBodyAndRedirect)
{
    EXPECT_EQ(m_page.call("set_response_code", {0}), byEngine(kFails, "None"));
    m_page.call("set_response_code", {"404"});
    // The first engine does not read a text as a number and sets -1.
    EXPECT_EQ(m_page.status, byEngine(-1, 404));
    EXPECT_EQ(m_page.errorOutput, std::nullopt);
    // An empty body is not the same as none: it sets the output to an empty text, where the call
    // without a body left it unset.
    m_page.call("set_response_code", {410, ""});
    EXPECT_EQ(m_page.errorOutput, "");
    m_page.call("set_response_code", {410, 7});
    EXPECT_EQ(m_page.errorOutput, byEngine("", "7"));

    EXPECT_EQ(m_page.call("set_redirect", {""}), byEngine(kFails, "None"));
    // The refused redirect leaves the first engine at the 410 set above.
    EXPECT_EQ(m_page.status, byEngine(410, 302));
    EXPECT_EQ(m_page.call("set_redirect", {std::string(70000, 'u')}), "None");
    // The target goes to the page's own headers, not the root's, and both engines cut it at 65534.
    EXPECT_EQ(m_page.ownHeaders.getValue(HeaderId::Location).size(), 65534U);
}

TEST_P(BuiltInEffects, WithoutAResponseToChange)
{
    m_page.hasResponse = false;
    EXPECT_EQ(m_page.call("add_header", {"A", "b"}), byEngine(kFails, "None"));
    EXPECT_EQ(m_page.call("add_cachebusting_header"), kFails);
    EXPECT_EQ(m_page.call("set_redirect", {"/x"}), byEngine(kFails, "None"));
    // The status changes in both engines, even in the first, where the redirect itself fails for
    // lack of headers.
    EXPECT_EQ(m_page.status, 302);
}

TEST_P(BuiltInEffects, RandomNumbersStayBelowTheirLimitAndAreRemembered)
{
    EXPECT_EQ(m_page.call("last_rand"), byEngine("None", "0"));
    std::set<std::string> drawn;
    // With three equally likely values, 200 draws practically never miss one. The set sorts them,
    // so they can be compared in order.
    for (int draw = 0; draw < 200; ++draw)
        drawn.insert(m_page.call("rand", {3}));
    EXPECT_THAT(drawn, ElementsAre("0", "1", "2"));
    // A limit of 0 gives 0 in the first engine only.
    EXPECT_EQ(m_page.call("rand", {0}) == "0", byEngine(true, false));

    const std::string number = m_page.call("rand");
    EXPECT_LT(std::stoi(number), 100'000'000);
    EXPECT_EQ(m_page.call("last_rand"), number);
    EXPECT_EQ(printed(m_page.lookupVariable("LAST_RAND")), number);
}

TEST_P(BuiltInEffects, TimeIsNow)
{
    // Reading the clock before and after allows for a second that passes during the call.
    const std::time_t before = std::time(nullptr);
    const std::time_t reported = std::stol(m_page.call("time"));
    EXPECT_TRUE(before <= reported && reported <= std::time(nullptr));
}

TEST_P(BuiltInEffects, AListLosesItsItemInPlace)
{
    // The argument refers to the same list as this value, so the deletion shows here, while the
    // call returns the removed item.
    const Value list = listOf({"a", "b"});
    EXPECT_EQ(m_page.call("list_delitem", {list, 0}), "'a'");
    EXPECT_EQ(printed(list), "['b']");
}

TEST_P(BuiltInEffects, EncodingStopsAtTheSizeCeiling)
{
    const SizeCeiling::Watch ceiling;
    // Each quote grows to the six bytes of &quot;, so one more than a sixth of the limit is too
    // much: for a limit of 600, 101 quotes would need 606 bytes.
    EXPECT_EQ(m_page.call("html_encode", {std::string(SizeCeiling::kMaxTextBytes / 6 + 1, '"')}), kFails);
    EXPECT_TRUE(ceiling.reached());
}

TEST_F(ValueTest, TheSecondEngineRecordsEvenACallThatFails)
{
    using Code = VCX::ESI::ESIFeatures::Code;
    // Called without arguments, rindex fails but is recorded all the same; the check of
    // Function_Index shows that its neighbour is not.
    CallingPage page(Dialect::SecondGeneration);
    EXPECT_EQ(page.call("rindex"), kFails);
    EXPECT_TRUE(page.features.has(Code::Function_Rindex));
    EXPECT_FALSE(page.features.has(Code::Function_Index));
}
