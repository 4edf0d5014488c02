// Calls, and the functions that a page defines. The built-in functions themselves have tests of their own.

#include "pages/page_test.h"

namespace pages {
namespace {

// Each call adds 1 to the result of the next, down to 1, so the page prints the number it started
// from and reaches exactly that many calls deep. A return ends the call, so the last one runs only
// when the test is false.
std::string countdown(int from)
{
    return function("f", when("$(ARGS{0}) > 1", returning("$f($(ARGS{0}) - 1) + 1")) + returning("1"))
        + vars("$f(" + std::to_string(from) + ")");
}

// Bodies run when called, not where they are defined, so a call may precede its definition. Their
// output is discarded and only the return value reaches the page.
TEST_P(Pages, UserFunctions)
{
    // With x at 1 the function computes 2 in its own variables and returns it, and the page's x is
    // still 1, hence 21. Ten nested calls fit and the eleventh fails the page. A loop around the
    // definition does not make a break in the body valid. An include in a body is fetched for each
    // call, twice here, and its failure passes through an attempt around the call.
    const Row rows[] = {
        {{"called above its definition", vars("$f(1, 'a')") + function("f", returning("$(ARGS)")), 200, "[1, 'a']"}},
        {{"it hides a built-in", function("len", returning("'mine'")) + vars("$len('a')"), 200, "mine"}},
        {{"the later definition counts", function("f", returning("1")) + function("f", returning("2")) + vars("$f()"),
          200, "2"}},
        {{"the body writes nothing, but its last text shows at the definition",
          function("f", "a" + returning("1") + "b") + vars("$f()$f()"), 200, "b11"},
         Outcome{200, "11"}},
        {{"an empty body", "A" + function("f", "") + vars("$f()") + "B", 200, "AB"}},
        {{"no return, no value", function("f", when("$(ARGS{0})", returning("'r'"))) + vars("$f(1),$f(0)"), 200, "r,"}},
        {{"a return from a loop",
          function("f", loop("[1..5]", when("$(item) == 3", returning("$(item)")))) + vars("$f()"), 200, "3"}},
        {{"a return from an attempt", function("f", attempt(assign("x", "4") + returning("$(x)"))) + vars("$f()"), 200,
          "4"}},
        {{"it sees the caller's variables and cannot set them",
          function("f", assign("x", "$(x) + 1") + returning("$(x)")) + assign("x", "1") + vars("$f()$(x)"), 200, "21"}},
        {{"ten calls deep", countdown(10), 200, "10"}},
        {{"eleven", countdown(11), 500, {}, {"[2042]: Maximum depth of user defined functions exceeded ( 10 >= 10 )"}},
         Outcome{500}},
        {{"a break cannot leave it", loop("[1]", function("f", "<esi:break/>") + "$f()"), 500, {}, {"[2041]"}}},
        {{"a definition has no text", function("f", "") + vars("[$(_f)]"), 200, "[]"}},
        {{.name = "an include in the body is fetched and not shown",
          .page = function("f", include("/x") + returning("1")) + loop("[1, 2]", "$f()"),
          .body = "11",
          .fetched = std::vector<std::string>{"/x", "/x"}}},
        {{"its failure is the page's", function("f", include("/gone")) + attempt("$f()", "E"), 404}},
    };
    expectRowsInAnyOrder(rows);
}

// Covers errors in calls and the functions that change the response itself: its status, redirect
// target and headers.
TEST_P(Pages, BuiltInCalls)
{
    const Row rows[] = {
        {{"an unknown name", vars("\n$nosuch()"), 500, {}, {"[2021]: Line 2. Unknown function name 'nosuch'."}}},
        {{"a failure", vars("$url_encode('')"), 500, {}, {"[2020]: Line 1. Function 'url_encode' fails."}},
         Outcome{200, ""}},
        {{.name = "failures switched off",
          .page = vars("A$nosuch()B"),
          .body = "AB",
          .messages = {"[2021]"},
          .metadata = {{"vcx-disable-function-errors", "1"}}}},
        {{"a status", vars("text$set_response_code(404)"), 404, {}, {}, {}, {"An error (404 Not Found)"}}},
        {{"a status with a body", vars("text$set_response_code(404, 'gone')"), 404, "gone"}},
        {{"a status that is none", vars("$set_response_code(99)"), 500}},
        {{"200 does not undo a failure", vars("$nosuch()$set_response_code(200)"), 500}},
        {{"a redirect", vars("$set_redirect('/there')"), 302, {}, {}, {"Location: /there"}}},
        {{"the last redirect, and one Location",
          vars("$set_redirect('/a')$set_redirect('/b')$add_header('Location', '/c')"),
          302,
          {},
          {},
          {"Location: /b", "!Location: /a", "!Location: /c"}}},
        {{.name = "a fragment adds a header to the page",
          .page = include("/adds"),
          .headers = {"X-A: 1"},
          .origin = {{"/adds", {vars("$add_header('X-A', '1')")}}}}},
        {{.name = "the client cannot add a line",
          .page = vars("$add_header('X-A', $(QUERY_STRING{q}))$set_redirect($(QUERY_STRING{q}))"),
          .status = 302,
          .headers = {"X-A: a  Evil: 1", "!Evil"},
          .request = {.target = "/page.html?q=a%0d%0aEvil:+1"}}},
    };
    expectRows(rows, {.againFromCache = true});
}

} // namespace
} // namespace pages
