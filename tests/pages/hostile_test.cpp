// Pages that ask for unbounded time, memory or stack.

#include "pages/page_test.h"

namespace pages {
namespace {

// Repeats open and close equally often around a single inner text, so the depth is the number of
// blocks around it.
std::string nested(std::string_view open, std::string_view inner, std::string_view close, int depth)
{
    return repeated(open, depth).append(inner) + repeated(close, depth);
}

TEST_P(Pages, SizeCeiling)
{
    // Thirty million characters fit by themselves; the rows fail through what they build from it.
    const std::string large = assign("s", "'x' * 30000000");
    // Forty doublings would end at 2 to the power of 40 items, so a ceiling has to stop them on
    // the way. An attempt does not catch this failure: the first row ends with 500, not E. In the
    // last row the ranges have no value in the first outcome, so the loop runs no iteration and
    // only A is left; the lowest integer is spelled as a subtraction.
    const Row rows[] = {
        {{"repetition", attempt(assign("s", "'ab' * 2000000000"), "E"), 500}},
        {{"doubling a string", assign("s", "'x'") + loop("[1..40]", assign("s", "$(s) + $(s)")), 500}},
        {{"doubling a text", assign("s", "'x'") + loop("[1..40]", R"(<esi:set name="s">$(s)$(s)</esi:set>)"), 500}},
        {{"doubling a list", assign("l", "[1]") + loop("[1..40]", assign("l", "$(l) + $(l)")), 500}},
        {{"writing a large value again and again", large + loop("[1..1000]", "$(s)"), 500}, Outcome{200, ""}},
        {{"the widest ranges", "A" + assign("l", "[0..2147483647]") + loop("[-2147483647 - 1..2147483647]", "x"), 200,
          "A"},
         Outcome{500}},
    };
    expectRows(rows);
}

TEST_P(Pages, Memory)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "The heap of a sanitizer is not measured";
#endif
    const std::string large = assign("s", "'x' * 30000000") + assign("d", "{}");
    // Fifty kept copies come to about 1.5 GB. The fragments hold four strings each, since every
    // new t contains the old one, so twelve reach about 1.4 GB only if counted together. In the
    // last row each assignment releases the previous copy, so thirty rounds must pass.
    const Row rows[] = {
        {{"many large values", large + loop("[1..50]", assign("d{$(item)}", "$(s) + 'y'")), 500}},
        {{.name = "fragments count together",
          .page = large + loop("[1..12]", include("/holds", R"(onerror="continue")")),
          .status = 500,
          .origin = {{"/holds", {repeated(assign("t", "[$(t), $(s) + 'y']"), 4) + include("/f")}}}}},
        {{"what has been given back does not count", large + loop("[1..30]", assign("t", "$(s) + 'y'")), 200, ""}},
    };
    // A generous time limit, so that memory and not time ends the failing rows.
    expectRows(rows, {.metadata = {{"vcx-max-esi-time-limit", "1000000"}}});
}

TEST_P(Pages, TimeLimit)
{
    // Calls nest only ten deep, which the depth limit allows, but each makes twenty more: the
    // ninth level alone would hold 20 to the power of 9, about 512 billion.
    const std::string fanOut = function("f", when("$(ARGS{0}) < 9", repeated("$f($(ARGS{0}) + 1)", 20)));
    // The rows spend their time in different places: many cheap calls, one loop whose iteration
    // limit is raised out of the way, many costly steps, and just two pattern tests that backtrack
    // heavily. The last shows that checking the clock only every so many steps would not be
    // enough.
    const Row rows[] = {
        {{"calls that fan out", fanOut + vars("$f(0)"), 500}},
        {{"calls that fan out and fail", function("f", repeated("$f()", 20)) + vars("$f()"), 500}},
        {{.name = "a long loop",
          .page = loop("[1..2000000000]", assign("x", "1")),
          .status = 500,
          .metadata = {{"vcx-max-esi-iteration-count", "2147483647"}}}},
        {{"costly steps in a row", assign("s", "'x' * 30000000") + repeated(assign("t", "$upper($(s))"), 20000), 500}},
        {{.name = "a few costly tests of the legacy pattern engine",
          .page = assign("s", "'a' * 8000") + repeated(assign("t", R"($(s) matches '''(a*)*(a*)*\1\2b''')"), 2),
          .status = 500,
          .metadata = {{"vcx-legacy-regex-engine", "on"}}}},
    };
    expectRows(rows, {.metadata = {{"vcx-max-esi-time-limit", "200"}}});
}

TEST_P(Pages, Depth)
{
#ifdef __SANITIZE_THREAD__
    GTEST_SKIP() << "ThreadSanitizer follows at most 65536 nested calls";
#endif
    // One call passes through 2000 blocks and 3000 minus signs before it calls itself, so stack
    // use grows far faster than the number of calls.
    const std::string deepCall = nested("<esi:vars>a", returning(repeated("-", 3000) + "$f()"), "</esi:vars>", 2000);
    // Block nesting is accepted at 3000 and refused at 4000. The sum has 5000 ones before the
    // last, hence 5001. The two closing rows raise the limits on call depth and total source size,
    // so those cannot be what ends the recursion; the page must still answer with 500 instead of
    // exhausting the stack.
    const Row rows[] = {
        {{"nested blocks", nested("<esi:vars>a", "", "</esi:vars>", 3000), 200, repeated("a", 3000)}},
        {{"more than the parser takes", nested("<esi:vars>", "", "</esi:vars>", 4000), 500}},
        {{"nested lists", vars("$len(" + nested("[", "", "]", 5000) + ")"), 200, "1"}},
        {{"a long sum", vars("$str(" + repeated("1+", 5000) + "1)"), 200, "5001"}},
        {{"an endless sum", vars("$str(" + repeated("1+", 200000) + "1)"), 500}, Outcome{200, "200001"}},
        {{.name = "deep bodies that call each other",
          .page = function("f", deepCall) + vars("$f()"),
          .status = 500,
          .metadata = {{"vcx-esi-max-userfunction-depth", "1000000"}}}},
        {{.name = "deep sources that eval each other",
          .page = eval("/deep"),
          .status = 500,
          .origin = {{"/deep", {nested("<esi:vars>a", attempt(include("/gone"), eval("/deep")), "</esi:vars>", 3000)}}},
          .metadata = {{"vcx-esi-total-file-size-limit", "100000000"}}}},
    };
    expectRows(rows);
}

} // namespace
} // namespace pages
