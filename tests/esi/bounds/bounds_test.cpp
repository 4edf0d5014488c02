// No page may exhaust the stack or the memory, or run without end: the cases beyond those of both engines.

#include "esi/second_engine_test.h"

namespace pages {
namespace {

TEST_F(SecondEngine, HugeValuesFailThePage)
{
    m_setting.metadata.emplace_back("vcx-disable-function-errors", "on");
    const std::string large = assign("s", "'x' * 40000000");
    const test::PageCase rows[] = {
        {"a built-in", large + assign("t", "$replace('xx', 'x', $(s))"), 500},
        {"printing", large + assign("l", "[$(s), $(s)]") + vars("$(l)"), 500},
        {"output that is never sent", large + function("f", "$(s)$(s)") + vars("$f()"), 500},
    };
    test::expectPages(rows, m_setting);
}

TEST_F(SecondEngine, TheListOfVariablesEndsAtTheCeiling)
{
    test::expectPage({.page = assign("a", "'x' * 40000000") + assign("b", "$(a)"),
                      .bodyHas = {"a: xxx", "!b: xxx", "[2004]"},
                      .metadata = kDebugging},
                     m_setting);
}

TEST_F(SecondEngine, EndlessWorkMeetsTheTimeLimit)
{
    m_setting.metadata.emplace_back("vcx-max-esi-time-limit", "100");
    const test::PageCase rows[] = {
        {.name = "loops",
         .page = assign("l", "[1..5000]") + loop("$(l)", loop("$(l)", loop("$(l)", assign("x", "1")))),
         .status = 500,
         .metadata = {{"vcx-max-esi-iteration-count", "2147483647"}}},
    };
    test::expectPages(rows, m_setting);
}

TEST_F(SecondEngine, DepthCostsNoStack)
{
    const std::string open = "<esi:try><esi:attempt>";
    const std::string close = "</esi:attempt></esi:try>";
    const test::PageCase rows[] = {
        {"a long chain of statements", vars(repeated("$(x)", 200000)), 200, ""},
        {"deep attempts", repeated(open, 1000) + attempt(include("/gone"), "X") + repeated(close, 1000), 200, "X"},
        {.name = "deep calls with deep operands fail the page",
         .page = function("f", returning(repeated("-", 9000) + "$f()")) + vars("$f()"),
         .status = 500,
         .metadata = {{"vcx-esi-max-userfunction-depth", "2000000000"}}},
    };
    m_setting.metadata.emplace_back("vcx-max-esi-time-limit", "600000");
    m_setting.againFromCache = true;
    test::expectPages(rows, m_setting);
}

} // namespace
} // namespace pages
