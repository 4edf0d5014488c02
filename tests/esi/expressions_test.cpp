#include "esi/second_engine.h"

namespace {

TEST_F(SecondEngine, Operators)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1 + 2 * 3", "7"},
        {"7 & 0", "0"},
        {"7 << 0", "7"},
        {"1==1 | 1==2", "1"},
        {"7 & '3'", "3"},
        {"'7' & 3", "-"},
        {"1 << 33", "2"},
        {"-8 >> 1", "-4"},
        {"-7 % 2", "-1"},
        {"7 / 0", "-"},
        {"7 / '1'", "-"},
        {"7 - '2'", "5"},
        {"-2147483648 / -1", "-2147483648"},
        {"4294967297", "1"},
        {"1 + '2'", "12"},
        {"1 + [2]", "-"},
        {"[1] + 2", "[1, 2]"},
        {"[1] + [2]", "[1, 2]"},
        {"[1] + 'a'", "[1]a"},
        {"{} + 1", "-"},
        {"'a' + $(unset)", "aNone"},
        {"3 * 'ab'", "ababab"},
        {"-'5'", "-5"},
        {"~'x'", "-"},
        {"![]", "1"},
        {"1/0 || 1", "-"},
        {"[3..1, '4'..4, 'a'..2, 1/0]", "[3, 2, 1, 4]"},
        {"[2147483646..2147483647]", "[2147483646, 2147483647]"},
        {"$len([1..500])", "500"},
        {"{'a': 1/0, 'b': 2}", "{'b': 2}"},
        {"1 == '1'", "1"},
        {"2 < '10'", "0"},
        {"[1] == [1]", "0"},
        {"$(unset) == ''", "0"},
        {"$(unset) == 0", "0"},
        {"'abc' has_i '.'", "0"},
        {"['abc' matches '^(a)(x)?(b)', $(MATCHES)]", "[1, ['ab', 'a', '', 'b']]"},
        {"['a' matches 'a', 'a' matches 'b', $(MATCHES)]", "[1, 0, None]"},
        {"['aB' has_i 'b', 'a' has_i 'x', $(MATCHES)]", "[1, 0, ['B']]"},
    };
    for (const auto& [expression, value] : cases)
        test::expectPage({expression, show(expression), 200, value}, m_setting);
}

TEST_F(SecondEngine, TextsAndAssignments)
{
    const test::PageCase rows[] = {
        {"a set body keeps the text before a reference",
         assign("n", "'you'") + R"(<esi:set name="g">Hi $(n), $(unset)$upper('a')!</esi:set>)" + vars("$(g)"), 200,
         "Hi you, A!"},
        {.name = "every text attribute may mix text and references",
         .page = assign("v", "'st'") + R"x(<esi:include src="/a?\$$(v)" method="po$(v)" entity="x=$(v)&y=$(v)")x"
             + R"x( setheader="X-Set: $(v)$(v)."/>)x",
         .fetchHas = {"POST /a?$st ", "X-Set: stst.\r\n", "\r\n\r\nx=st&y=st"}},
        {"a missing value makes an item None", assign("l", "[1,2]") + assign("l{0}", "1/0") + vars("$(l)"), 200,
         "[None, 2]"},
        {"a key on a missing variable does nothing", assign("d{'k'}", "1") + vars("$(d|'unset')"), 200, "unset"},
        {"a list may hold itself", assign("l", "[1]") + assign("l{0}", "$(l)") + vars("$(l)"), 200, "[[...]]"},
        {"an item that a loop has deleted is None",
         assign("l", "[1,2]") + foreach ("$(l)", assign("x", "$list_delitem($(l), 1)") + "$str($(item|'missing'))"),
         200, "1None"},
        {.name = "metadata makes & and | logical",
         .page = show("1 & 2") + show("'a' | 0"),
         .body = "11",
         .metadata = {{"vcx-esi-legacy-logical-operators", "on"}}},
    };
    expectPages(rows);
}

TEST_F(SecondEngine, IncludesKeepTheirPortAndTheirLines)
{
    const test::Request injecting{"/page.html?q=x%0d%0aEvil:%201"};
    const test::PageCase rows[] = {
        {.name = "the port of the page and of an absolute URL",
         .page = include("../a") + include("http://other.example:81/b"),
         .body = "AB",
         .fetchHas = {"Host: shop.example:8080\r\n", "Host: other.example:81\r\n"},
         .request = {"/dir/page.html", {"Host: shop.example:8080"}}},
        {.name = "client text adds no line to a fetch",
         .page = R"x(<esi:include src="/a?$(QUERY_STRING{q})" appendheader="X-A: $(QUERY_STRING{q})"/>)x",
         .fetchHas = {"X-A: x", "!\nEvil"},
         .request = injecting},
        {.name = "nor to the response",
         .page = vars("$add_header('X-A', $(QUERY_STRING{q}))$set_redirect($(QUERY_STRING{q}))"),
         .status = 302,
         .headers = {"X-A: x", "Location: x", "!Evil"},
         .request = injecting},
    };
    expectPages(rows);
}

} // namespace
