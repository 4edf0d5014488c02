/*
 * Runs pages with debugging switched on, either for all requests by metadata or by an element in
 * the page, and looks for pieces of the report: numbered source, variables, trace messages and
 * errors. Most rows search the body for fragments instead of comparing it whole, since the report
 * surrounds the page's own output.
 */
#include "pages/page_test.h"

namespace pages {
namespace {

TEST_P(Pages, DebuggingBlock)
{
    const Row rows[] = {
        {{.name = "source, variables and the trace",
          .page = assign("x", "$len('abc')") + "\n\n" + when("$(x) == 3", include("/gone", R"(alt="/f")")),
          .bodyHas = {"Debugging Section", "//3    <esi:choose>", "x: 3\n", "REQUEST_METHOD: GET\n",
                      "[2023]: Line 1. Function len returns value: 3. \n", "[2002]: Line 3.",
                      "[2007]: Line 3. Including fragment \"/gone\".", "Warning: [2006]: Line 3.", "[2004]"}},
         Outcome{.bodyHas = {"Debugging Section", "//3    <esi:choose>", "x: 3\n", "REQUEST_METHOD: GET\n",
                             "[2023]: Line 1. Function len returns value: 3. \n", "[2002]: Line 3.",
                             "[2007]: Line 3. Including fragment \"http://www.example.com/gone\".",
                             "Warning: [2006]: Line 3.", "[2000]: Line 3.", "[2004]"}}},
        {{.name = "a function is a variable without a text",
          .page = function("f", "") + assign("a", "1") + assign("b", "2") + assign("z", "3"),
          .bodyHas = {"_f: \n", "a: 1\n", "b: 2\n", "z: 3\n"}},
         Outcome{.bodyHas = {"a: 1\n", "b: 2\n", "z: 3\n"}}},
        {{.name = "a failed page is shown",
          .page = "before" + include("/gone") + "after",
          .bodyHas = {"Error: [2005]", "</SPAN>\n\nbeforeafter"}}},
        {{.name = "a syntax error", .page = "<esi:nosuch/>", .bodyHas = {"<SyntaxErrors>\nError: [1001]: Line 1."}}},
        {{.name = "a redirect passes",
          .page = vars("$set_redirect('/there')"),
          .status = 302,
          .bodyHas = {"Debugging Section"},
          .metadata = {{"vcx-esid-overrides-redirect", "0"}}}},
        {{.name = "or is overridden",
          .page = vars("$set_redirect('/there')"),
          .metadata = {{"vcx-esid-overrides-redirect", "1"}}}},
    };
    // Applies to all rows; the redirect rows add a setting of their own that decides whether the
    // 302 or the report wins.
    expectRows(rows, {.metadata = {{"vcx-debug-all-requests", "1"}}});
}

TEST_P(Pages, DebugElement)
{
    // The call precedes the element because its trace message is what the allowed row looks for.
    // Without permission only the length, 1, is written.
    const std::string page = vars("$len('a')") + "<esi:debug/>";
    const test::Settings allowed = {{"vcx-enable-debugging-tag", "1"}};
    const Row rows[] = {
        {{"not allowed", page, 200, "1"}},
        {{.name = "allowed, with what came before it", .page = page, .bodyHas = {"[2023]"}, .metadata = allowed}},
        {{.name = "not reached", .page = loop("[1]", "a<esi:break/><esi:debug/>"), .body = "a", .metadata = allowed}},
    };
    expectRows(rows);
}

} // namespace
} // namespace pages
