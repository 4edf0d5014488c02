/*
 * Runs pages with choose and try blocks through the parameterized fixture and compares status and
 * text. The tables pin down which branch runs, what text survives, and how variables, failures and
 * breaks cross the edge of a branch. Some rows carry a second Outcome for runs where the result
 * differs.
 */
#include "pages/page_test.h"

namespace pages {
namespace {

TEST_P(Pages, Choose)
{
    // Puts distinct text before, between and after the branches, so that any of it leaking into
    // the result can be seen. With both tests false, the first outcome keeps the c before
    // otherwise, but none of a, b or d.
    const auto page = [](const std::string& first, const std::string& second) {
        return "A<esi:choose> a <esi:when test=\"" + first + "\">1</esi:when> b <esi:when test=\"" + second
            + "\">2</esi:when> c <esi:otherwise>3</esi:otherwise> d </esi:choose>B";
    };
    // A call of $nosuch fails a page, so status 200 in the first row shows that tests after the
    // first true one are not evaluated.
    const Row rows[] = {
        {{"the first true test ends it", page("1", "$nosuch()"), 200, "A1B"}},
        {{"the second", page("0", "1"), 200, "A2B"}},
        {{"the text before otherwise", page("0", "0"), 200, "A c 3B"}, Outcome{200, "A3B"}},
        {{"none", "A" + when("0", "1") + "B", 200, "AB"}},
        {{"empty branches", "A" + when("1", "", "2") + when("0", "1", "") + "B", 200, "AB"}},
        {{"a branch sets the page's variables", when("1", assign("x", "1")) + vars("$(x)"), 200, "1"}},
        {{.name = "nothing of another branch runs", .page = when("0", include("/f"), "2"), .fetched = kNoFetch}},
    };
    expectRows(rows, {.againFromCache = true});
}

TEST_P(Pages, Try)
{
    const std::string gone = include("/gone");
    // An attempt works on its own copy of the variables: x is 2 inside and 1 again after it, hence
    // 21. Its except starts from the values at the try, even if a later assignment has changed
    // them. A break beside a failure still ends the loop, giving one E; a break in the except cuts
    // only the rest of that except, so both iterations write E.
    const Row rows[] = {
        {{"success", "A" + attempt("a" + include("/f"), "E") + "B", 200, "AaFB"}},
        {{"a failure drops the whole attempt", "A" + attempt("a" + include("/f") + gone, "E") + "B", 200, "AEB"}},
        {{"without except", "A" + attempt("a" + gone) + "B", 200, "AB"}},
        {{"two failures", attempt(gone + include("/500"), "E" + include("/f")), 200, "EF"}},
        {{"from deep inside", attempt(loop("[1, 2]", when("$(item) == 2", gone)), "E"), 200, "E"}},
        {{"the nearest attempt takes it", attempt("a" + attempt(gone, "I"), "O"), 200, "aI"}},
        {{"a failing except", attempt("a" + attempt(gone, "I" + gone), "O"), 200, "O"}},
        {{"the page takes the last status", attempt(gone, include("/500")), 500}},
        {{"alt comes first", attempt(include("/gone", R"(alt="/f")"), "E"), 200, "F"}},
        {{"an empty attempt", "A" + attempt("", "E") + attempt("\n", "E") + "B", 200, "AB"}},
        {{"an empty except", "A" + attempt(gone, "") + attempt(gone, "\n") + "B", 200, "AB"}},
        {{"text around the branches",
          "<esi:try> a <esi:attempt>1</esi:attempt> b <esi:except>2</esi:except> c </esi:try>", 200, "1"}},
        {{"variables set inside are lost", assign("x", "1") + attempt(assign("x", "2") + "$(x)") + vars("$(x)"), 200,
          "21"}},
        {{"except sees the variables as they were",
          assign("x", "1") + attempt(assign("x", "2") + gone, "$(x)") + assign("x", "3"), 200, "1"}},
        {{"a failing function is not caught", attempt("$nosuch()", "E"), 500}},
        {{"a loop as the whole attempt", attempt(loop("[1, 2]", "$(item)"), "E"), 200, "12"}},
        {{"each iteration for itself", loop("[f, gone, g]", attempt(include("/$(item)"), "[$(item)]")), 200,
          "F[gone]G"}},
        {{"a failure after a break", loop("[1, 2]", attempt(gone + "<esi:break/>", "E")), 200, "E"}},
        {{"a break in a late except", loop("[1, 2]", attempt(gone, "E<esi:break/>e")), 200, "EE"}},
    };
    expectRowsInAnyOrder(rows);
}

} // namespace
} // namespace pages
