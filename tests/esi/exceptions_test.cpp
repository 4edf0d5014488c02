#include "esi/second_engine_test.h"

namespace pages {
namespace {

const std::string kThrow = "<esi:throw/>";
const std::string kGone = include("/gone");

TEST_F(SecondEngine, Throw)
{
    const test::PageCase rows[] = {
        {"the except branch replaces the attempt", "1" + attempt("2" + kThrow + "3", "4") + "5", 200, "145"},
        {"without an except branch it is swallowed", "1" + attempt("2" + kThrow) + "3", 200, "13"},
        {"uncaught it fails the page", "1" + kThrow + "2", 500, {}, {"[2005]"}},
        {"it leaves loops", attempt(loop("[1,2]", "$(item)" + kThrow), "X") + "Y", 200, "XY"},
        {"from an except branch it goes outwards", attempt("1" + attempt(kThrow, "2" + kThrow), "3") + "4", 200, "34"},
        {"the try after one that threw starts afresh", attempt(kThrow, "1") + attempt("2", "3"), 200, "12"},
        {"a body that comes after the throw is dropped", attempt(include("/a") + kThrow, "X"), 200, "X"},
        {"a failure that comes after the throw shows nothing more", attempt(kGone + kThrow, "X"), 200, "X"},
        {"an include without a usable URL throws", attempt(include("mailto:x"), "X") + attempt(include(""), "Y"), 200,
         "XY"},
        {"an empty attempt succeeds", "1" + attempt("", "X") + attempt(R"(<esi:comment text="c"/>)") + "2", 200, "12"},
        {"variables of both branches vanish",
         assign("v", "1") + attempt(assign("v", "2") + kThrow, "$(v)" + assign("v", "3") + "$(v)") + vars("$(v)"), 200,
         "131"},
        {.name = "debugging keeps the attempt and tells the story",
         .page = attempt(attempt("1" + kThrow, "2\n\n" + kThrow), "3"),
         .bodyHas = {"</SPAN>\n\n12\n\n3", "[2000]: Line 3.", "[2001]: Line 3.", "[2004]"},
         .metadata = kDebugging},
        {.name = "a branch that opens with a call is announced with the line of its $",
         .page = attempt(kThrow, "$str(\n1\n)"),
         .bodyHas = {"[2000]: Line 1.", "[2023]: Line 3."},
         .metadata = kDebugging},
    };
    expectPages(rows);
}

TEST_F(SecondEngine, LateFailuresEnterTheirAttempt)
{
    const test::PageCase rows[] = {
        {.name = "each failure runs the except branch, and the first one shows",
         .page = "1" + attempt(kGone + kGone, "X" + include("/a")) + "2",
         .body = "1XA2",
         .fetched = {{"/gone", "/gone", "/a", "/a"}}},
        {"the branch sees the values as of the include, and changes none",
         assign("v", "1") + attempt(kGone, "$(v)" + assign("v", "9") + include("/echo")) + assign("v", "2")
             + vars("$(v)"),
         200, "192"},
        {"it sees the variables and functions of all scopes around it",
         function("f", returning("'F'")) + attempt(assign("v", "'V'") + attempt(kGone, "$(v)$f()")), 200, "VF"},
        {"a rethrow reaches the outer branch, and what follows runs once",
         loop("[1,2]", attempt("a" + attempt(kGone, kThrow), "<$(item)>") + ",") + "end", 200, "<1>,<2>,end"},
        {"a rethrow without an outer attempt fails the page", attempt(kGone, kThrow), 500},
        {.name = "only an include that stands directly in the attempt says that its failure is handled",
         .page = attempt(loop("[1]", include("/a"))),
         .fetchHas = {"!fail-action"}},
        {.name = "with debugging every run of the branch shows",
         .page = attempt("1" + kGone + kGone, "X") + "2",
         .bodyHas = {"</SPAN>\n\n1XX2"},
         .metadata = kDebugging},
    };
    expectPages(rows);
}

TEST_F(SecondEngine, UserFunctions)
{
    const std::string call = vars("$f()");
    const test::PageCase rows[] = {
        {"a throw that leaves one fails the page", function("f", kThrow) + attempt(call, "X"), 500},
        {"an attempt inside one catches, every time",
         function("f", attempt(kThrow) + attempt(kThrow, returning("'caught'"))) + call, 200, "caught"},
        {"a throw after such an attempt is uncaught", function("f", attempt(kThrow) + kThrow) + call, 500},
        {"text is dropped, and no return gives no value", function("f", "text" + assign("v", "1")) + show("$f()"), 200,
         "-"},
        {"it sees its caller's variables and keeps its own",
         function("f", assign("v", "2") + returning("$g()")) + function("g", returning("$(v)")) + assign("v", "1")
             + vars("$f()$(v)"),
         200, "21"},
        {.name = "its includes report after it has returned",
         .page = function("f", include("/a") + attempt(kGone, include("/b") + returning("2")) + returning("1")) + call,
         .body = "1",
         .fetched = {{"/a", "/gone", "/b"}}},
    };
    expectPages(rows);
}

TEST_F(SecondEngine, Eval)
{
    m_setting.origin.insert({
        {"/sets", {assign("v", "'set'") + function("f", returning("'F'")) + "E"}},
        {"/nested", {"(" + eval("/sets") + ")"}},
        {"/throws", {attempt(kGone, "late") + kThrow}},
        {"/fails", {"E" + kGone}},
        {"/faulty", {"E<esi:nonsense/>"}},
        {"/moved", {"", 302, {"Location: /a"}}},
    });
    const test::PageCase rows[] = {
        {"the run goes on where it stopped",
         include("/a") + loop("[1,2]", "$(item)" + eval("/nested")) + include("/b") + vars("$(v)$f()"), 200,
         "A1(E)2(E)BsetF"},
        {"its variables are the page's, even inside an attempt",
         attempt(assign("v", "'inner'") + eval("/sets") + "$(v)") + vars("$(v)"), 200, "Einnerset"},
        {"its attributes see no variable of the page", assign("v", "'x'") + eval("/a$(v)"), 200, "A"},
        {"any status but 200 throws", attempt(eval("/gone"), "X") + attempt(eval("/moved"), "Y"), 200, "XY"},
        {"a source that does not parse gives nothing", "1" + eval("/faulty") + "2", 200, "12", {"[1001]"}},
        {"its tree outlives a throw", attempt(eval("/throws"), "X"), 200, "X"},
        {"failures wait while the run is suspended", attempt(kGone, "X") + eval("/a") + attempt(kGone, "Y"), 200,
         "XAY"},
        {"it suspends a late except branch",
         attempt(kGone, "1" + eval("/nested") + "$(v)") + attempt(kGone, "2" + eval("/b")) + "3", 200, "1(E)set2B3"},
        {"its child may outlive a failed run", R"x(<esi:eval src="/a" method="$nosuch()"/>)x", 500, {}, {"[2021]"}},
        {.name = "metadata forbids it beyond catching",
         .page = attempt("<esi:eval></esi:eval>", "X"),
         .status = 500,
         .metadata = {{"vcx-esi-enable-eval", "off"}}},
    };
    expectPages(rows);
}

} // namespace
} // namespace pages
