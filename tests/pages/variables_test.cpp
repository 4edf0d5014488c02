/*
 * Checks how variables get their values, how long these last and what the request supplies. Pages
 * assign, then write the variables out, so that the body shows the stored value and its type. The
 * first table covers single variables and containers, the second the undoing of changes when an
 * attempt ends, and the third the variables of the streaming processor.
 */
#include "pages/page_test.h"

namespace pages {
namespace {

TEST_P(Pages, Variables)
{
    // A lone reference as the body of set passes on the list, so x{1} is 2; the second engine
    // stores the text "[1, 2]", whose character 1 is "1". Assigning to an index past the end of a
    // list does nothing. Assignment shares a container: after m is set to l, a change to m{0}
    // shows in l, but not in what vars has already written, hence "[1][2]". The raw query keeps
    // "1+%41", while its key a gives the decoded "1 A".
    const Row rows[] = {
        {{"defaults", vars("[$(x)][$(x|'none')][$(x|0)][$(REQUEST_METHOD|no)][$(x|$(y|2))]"), 200,
          "[][none][0][GET][2]"}},
        {{"a false default gives nothing", vars("[$(x|1 == 2)]"), 200, "[]"}, Outcome{200, "[0]"}},
        {{"the empty form of vars", assign("x", "5") + R"(<esi:vars name="x"/>)", 200, "5"}},
        {{"keys",
          assign("d", "{a: 1}") + assign("l", "[7, 8]") + assign("s", "'abc'") + assign("n", "5")
              + vars("$(d{a}),$(l{0 + 1}),$(s{2}),$(d{b}|no),$(l{2}|no)"),
          200, "1,8,c,no,no"}},
        {{"the value attribute of set is raw", R"x(<esi:set name="x" type="expr" value="1+$(y)"/>)x" + vars("$(x)"),
          200, "1+$(y)"}},
        {{"the body of set", assign("n", "1") + R"(<esi:set name="x">Hi $(n), $len('ab')!</esi:set>)" + vars("$(x)"),
          200, "Hi 1, 2!"}},
        {{"a lone reference keeps its type",
          assign("l", "[1, 2]") + R"(<esi:set name="x">$(l)</esi:set>)" + vars("$(x{1})"), 200, "2"},
         Outcome{200, "1"}},
        {{"the body of assign", "<esi:assign name=\"x\">\n [1,\n 2] </esi:assign>" + vars("$(x)"), 200, "[1, 2]"}},
        {{"the attribute wins over the body", R"(<esi:set name="x" value="a">$(y)b</esi:set>)" + vars("$(x)"), 200,
          "a"}},
        {{"a key makes a missing variable a dictionary", assign("d{k}", "1") + vars("$(d)"), 200, "{'k': 1}"},
         Outcome{200, ""}},
        {{"items of a list", assign("l", "[1, 2]") + assign("l{1}", "5") + assign("l{2}", "6") + vars("$(l)"), 200,
          "[1, 5]"}},
        {{"a list as a key", assign("d", "{}") + assign("d{$(l|[1])}", "2") + vars("$(d)"), 200, "{'[1]': 2}"},
         Outcome{200, "{[1]: 2}"}},
        {{"a container shows as it was, and is shared",
          assign("l", "[1]") + assign("m", "$(l)") + vars("$(l)") + assign("m{0}", "2") + vars("$(l)"), 200, "[1][2]"}},
        {{"a list that holds itself", assign("l", "[1]") + assign("l{0}", "$(l)") + vars("$(l)"), 200, "[[...]]"}},
        {{"a variable hides the request's", assign("HTTP_HOST", "'mine'") + vars("$(HTTP_HOST)"), 200, "mine"}},
        {{.name = "what the request brings",
          .page = vars("$(REQUEST_PATH) $(QUERY_STRING) $(QUERY_STRING{a}) $(HTTP_COOKIE{c}) $(GEO{city}) $(POST{p})"),
          .body = "/dir/page.html a=1+%41 1 A 2 OSLO 3",
          .request = {.target = "/dir/page.html?a=1+%41",
                      .headers = {"Cookie: b=1; c=2", "Content-Type: application/x-www-form-urlencoded",
                                  "Content-Length: 3"},
                      .method = "POST",
                      .body = "p=3",
                      .geo = "country_code=NO,city=OSLO"}}},
    };
    expectRows(rows, {.againFromCache = true});
}

TEST_P(Pages, ScopesOfManyVariables)
{
    // A hundred assignments to v0 through v99, all of the same value, so that a scope opened
    // afterwards has many variables to keep.
    const auto setAll = [](const std::string& value) {
        std::string page;
        for (int number = 0; number < 100; ++number)
            page += assign("v" + std::to_string(number), value);
        return page;
    };
    // Shows the first and the last variable set.
    const std::string show = vars("$(v0)$(v99) ");
    // Assignments in an attempt are undone when it ends, even if nothing failed. From "11" the
    // inner attempt shows "23"; after it v99 is 1 again, giving "21", and after the outer one
    // "11". In the second row the handler writes "11" although all variables are set to 2 further
    // down. In the third the failed match takes away the MATCHES that the first had set, and this
    // too must work inside a scope.
    const Row rows[] = {
        {{"a few changes", setAll("1") + attempt(assign("v0", "2") + attempt(assign("v99", "3") + show) + show) + show,
          200, "23 21 11 "}},
        {{"many changes", setAll("1") + attempt(include("/gone"), show) + setAll("2") + show, 200, "11 22 "}},
        {{"a removal", setAll("1") + attempt(when("'a' matches 'a' && 'a' matches 'b'", "", "[$(MATCHES)]")), 200,
          "[]"}},
    };
    expectRows(rows);
}

TEST_P(Pages, StreamingMedia)
{
    const std::string page = vars("$(stream_cpcode)|$(stream_content)|$(stream_obj)|$(stream_bitr)");
    // The path gives the code and, after "flv", the content; the query's bitr is split at commas
    // into a list of strings. With nothing after "flv" all four variables are empty, not only the
    // content, and just the three bars remain.
    const Row rows[] = {
        {{.name = "a stream",
          .page = page,
          .body = "1234|dir/file.flv|v0001|['300', '700']",
          .request = {.target = "/1234/flv/dir/file.flv?bitr=300,700"}}},
        {{.name = "too short a path", .page = page, .body = "|||", .request = {.target = "/1234/flv"}}},
    };
    expectRows(rows, {.metadata = {{"vcx-allow-vqs", "1"}}, .kind = VQS_PROCESSOR});
}

} // namespace
} // namespace pages
