// No page may exhaust the stack or the memory, or run without end.

#include "esi/second_engine.h"

namespace {

TEST_F(SecondEngine, HugeValuesFailThePage)
{
    m_setting.metadata.emplace_back("vcx-disable-function-errors", "on");
    const std::string large = assign("s", "'x' * 40000000");
    const test::PageCase rows[] = {
        {"a range", attempt(show("[0..2147483647]")), 500},
        {"a repetition", show("'ab' * 2147483647"), 500},
        {"doubling", assign("s", "'x'") + foreach ("[1..40]", assign("s", "$(s) + $(s)")), 500},
        {"a text", large + R"(<esi:set name="t">$(s)$(s)</esi:set>)", 500},
        {"a built-in", large + assign("t", "$replace('xx', 'x', $(s))"), 500},
        {"printing", large + assign("l", "[$(s), $(s)]") + vars("$(l)"), 500},
        {"output that is never sent", large + function("f", "$(s)$(s)") + vars("$f()"), 500},
    };
    test::expectPages(rows, m_setting);
}

TEST_F(SecondEngine, EndlessWorkMeetsTheTimeLimit)
{
    m_setting.metadata.emplace_back("vcx-max-esi-time-limit", "100");
    const std::string fanOut = R"x(<esi:choose><esi:when test="$(ARGS{0})">)x" + repeated("$f($(ARGS{0}) - 1)", 40)
        + "</esi:when></esi:choose>";
    const test::PageCase rows[] = {
        {"calls that fan out", function("f", fanOut) + vars("$f(9)"), 500},
        {.name = "loops",
         .page = assign("l", "[1..5000]") + foreach ("$(l)", foreach ("$(l)", foreach ("$(l)", assign("x", "1")))),
         .status = 500,
         .metadata = {{"vcx-max-esi-iteration-count", "2147483647"}}},
        {"neither", assign("s", "'x' * 9000000") + repeated(assign("t", "$(s) + $(s)"), 20000), 500},
    };
    test::expectPages(rows, m_setting);
}

TEST_F(SecondEngine, DepthCostsNoStack)
{
    const std::string open = "<esi:try><esi:attempt>";
    const std::string close = "</esi:attempt></esi:try>";
    const test::PageCase rows[] = {
        {"a long chain of operators", show("1" + repeated("+1", 300000)), 200, "300001"},
        {"a long chain of statements", vars(repeated("$(x)", 200000)), 200, ""},
        {"deep brackets", show("$len(" + repeated("[", 4000) + repeated("]", 4000) + ")"), 200, "1"},
        {"deep attempts", repeated(open, 1000) + attempt(include("/gone"), "X") + repeated(close, 1000), 200, "X"},
        {.name = "deep calls with deep operands fail the page",
         .page = function("f", returns(repeated("-", 9000) + "$f()")) + vars("$f()"),
         .status = 500,
         .metadata = {{"vcx-esi-max-userfunction-depth", "2000000000"}}},
    };
    m_setting.metadata.emplace_back("vcx-max-esi-time-limit", "600000");
    m_setting.againFromCache = true;
    test::expectPages(rows, m_setting);
}

} // namespace
