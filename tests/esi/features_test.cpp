/*
 * Checks the feature statistics as the text that they are printed to. The counts live in one
 * shared instance, and the test begins by expecting none, so a page served earlier in the same
 * process would make it fail.
 */
#include "esi/features/esi_features_cmgr.h"
#include "esi/second_engine_test.h"
#include "utils/buffers/buffer_stack.h"

#include <regex>

namespace pages {
namespace {

std::string report()
{
    BufferStack text;
    VCX::ESI::ESIFeaturesCmgr::instance()->printStats(text);
    return text.toString();
}

std::vector<std::string> namesMarked(const std::string& mark)
{
    // The text and the pattern are named locals because the token iterator refers to both while
    // the vector is filled. Submatch 1 is the feature's name.
    const std::string text = report();
    const std::regex row("<tr><td>(\\w+)</td><td>" + mark + "</td></tr>\n");
    return {std::sregex_token_iterator(text.begin(), text.end(), row, 1), {}};
}

TEST_F(SecondEngine, ReportsTheFeaturesOfAllPages)
{
    EXPECT_TRUE(report().starts_with("</pre>\nFeatures used:\n<table border=\"1\">\n</table>\n"
                                     "<br><br>Features unused:\n<table border=\"1\">\n<tr><td>Esi</td><td>0</td>"));
    EXPECT_TRUE(report().ends_with("<td>Function_Base64_Decode</td><td>0</td></tr>\n</table>\n<pre>\n"));

    // Of an eval's source only the calls count; of a faulty page, what came before the fault.
    m_setting.origin["/source"] = {"<esi:debug/>" + vars("$dollar()")};
    const test::PageCase rows[] = {
        {"first", attempt("<esi:throw/>$time()") + eval("/source")},
        {"second", "<esi:remove>x</esi:remove><esi:nonsense/>", 500},
    };
    test::expectPages(rows, m_setting);

    const std::vector<std::string> used{"Esi",  "Remove",        "Try_Throw",   "Try_Attempt",    "Keep_Func",
                                        "Eval", "Atomic_String", "Include_Vcx", "Function_Dollar"};
    EXPECT_EQ(namesMarked("1"), used);
    // The nine names above leave 111 of 120 rows at 0. A feature counted twice would match neither
    // mark, and a new feature changes the 120.
    EXPECT_EQ(namesMarked("0").size(), 120 - used.size());
}

} // namespace
} // namespace pages
