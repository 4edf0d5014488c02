/*
 * Checks eval, which runs a fetched source as part of the page, unlike an include, which only
 * yields its text. The shared origin serves sources that set variables, define functions, include,
 * fail or eval further; the first table uses them in plain pages, loops and branches, the second
 * inside try blocks, where a result may arrive after the attempt has already failed.
 */
#include "pages/page_test.h"

namespace pages {
namespace {

// The source for /item reads a variable it never sets, so its text shows whose variables it ran
// with. The one for /self never ends by itself and must be stopped with a message.
const test::Origin kSources = {
    {"/sets", {assign("x", "'set'") + "S"}},
    {"/defines", {function("f", returning("'defined'"))}},
    {"/includes", {"i" + include("/f")}},
    {"/fails", {"i" + include("/gone")}},
    {"/evals", {"e" + eval("/sets")}},
    {"/item", {vars("$(item)")}},
    {"/broken", {"<esi:nosuch/>"}},
    {"/empty", {""}},
    {"/self", {eval("/self")}},
};

TEST_P(Pages, Eval)
{
    // In the first row /sets writes S and sets x, which both the page and a later fragment then
    // see. Without the helper's attributes the source runs apart: S is written, but x stays unset.
    // Results keep page order although sources fetch more themselves: G, iF, G, eS. A source that
    // does not parse writes nothing, while one that is missing fails the page.
    const Row rows[] = {
        {{"it sets the page's variables", "A" + eval("/sets") + vars("$(x)") + include("/x"), 200, "ASset(set)"}},
        {{"the source is processed first by default", R"(<esi:eval src="/sets"/>)" + vars("[$(x)]"), 200, "S[]"}},
        {{"it defines functions", eval("/defines") + vars("$f()"), 200, "defined"}},
        {{"among includes", include("/g") + eval("/includes") + include("/g") + eval("/evals"), 200, "GiFGeS"}},
        {{"in a loop", loop("[1..3]", "(" + eval("/item") + ")"), 200, "(1)(2)(3)"}},
        {{"in a branch", when("1", "a" + eval("/sets") + "b") + when("0", "", "c" + eval("/sets") + "d"), 200,
          "aSbcSd"}},
        {{"the block form", "A<esi:eval>" + assign("x", "1") + "b</esi:eval>" + vars("$(x)"), 200, "Ab1"},
         Outcome{200, "A"}},
        {{"a source that does not parse", "A" + eval("/broken") + "B", 200, "AB"}},
        {{"an empty source", "A" + eval("/empty") + "B", 200, "AB"}},
        {{"a missing source", "A" + eval("/gone") + "B", 404}, Outcome{500}},
        {{"alt has no effect", R"(<esi:eval src="/gone" alt="/f" onerror="continue"/>)", 404}, Outcome{500}},
        {{"a failed include in the source", eval("/fails"), 404}},
        {{"a failure beside it", include("/500") + eval("/sets") + include("/f"), 500}},
        {{"a source that evals itself", eval("/self"), 500, {}, {"[2044]"}}},
        {{.name = "switched off",
          .page = eval("/sets"),
          .status = 500,
          .messages = {"esi:eval is not enabled in metadata"},
          .metadata = {{"vcx-esi-enable-eval", "0"}}},
         Outcome{500}},
    };
    expectRowsInAnyOrder(rows, {.origin = kSources});
}

TEST_P(Pages, EvalInTry)
{
    const std::string gone = include("/gone");
    // A failed attempt loses all its text, including what an eval after the failure would write.
    // Each late except must keep the variables of its own iteration, as eS1eS2eS3 shows. In the
    // row with both branches, item is unset, so /item adds nothing after iF.
    const Row rows[] = {
        {{"a missing source", "A" + attempt("a" + eval("/gone") + "b", "E") + "B", 200, "AEB"}},
        {{"a failed include in the source", "A" + attempt(eval("/fails"), "E") + "B", 200, "AEB"}},
        {{"the branch keeps its variables", attempt(assign("y", "1") + eval("/sets") + "$(y)", "E"), 200, "S1"}},
        {{"a failure while the attempt waits", "A" + attempt(gone + eval("/sets") + "a", "E") + "B", 200, "AEB"}},
        {{"in a late except", "A" + attempt(gone, "E" + eval("/includes") + "e") + "B", 200, "AEiFeB"}},
        {{"in both branches", attempt(gone + eval("/sets"), eval("/includes") + eval("/item")) + "B", 200, "iFB"}},
        {{"in several late excepts", loop("[1..3]", attempt(gone, eval("/evals") + "$(item)")), 200, "eS1eS2eS3"}},
        {{"failing in except", "A" + attempt(eval("/500"), eval("/gone")) + "B", 404}, Outcome{500}},
        {{"failing in a late except, inside another attempt", attempt(attempt(gone, eval("/gone")), "O") + "B", 200,
          "OB"}},
    };
    expectRowsInAnyOrder(rows, {.origin = kSources});
}

} // namespace
} // namespace pages
