/*
 * Checks what a page's expressions, texts and assignments come to, by serving whole pages and
 * comparing the response. The first test wraps each expression in show and hands it to expectPage;
 * the others give their rows to the fixture's expectPages, which runs them in both include orders.
 */
#include "esi/second_engine_test.h"

namespace pages {
namespace {

TEST_F(SecondEngine, Operators)
{
    // A dash means that the expression has no value. Operand order matters: 7 & '3' reads the text
    // as a number, while '7' & 3 has no value. A failing list item drops out instead of spoiling
    // its list.
    const std::pair<const char*, const char*> cases[] = {
        {"7 & 0", "0"},
        {"7 << 0", "7"},
        {"7 & '3'", "3"},
        {"'7' & 3", "-"},
        {"7 / '1'", "-"},
        {"7 - '2'", "5"},
        {"1 + [2]", "-"},
        {"[1] + 2", "[1, 2]"},
        {"[1] + 'a'", "[1]a"},
        {"{} + 1", "-"},
        {"-'5'", "-5"},
        {"~'x'", "-"},
        {"![]", "1"},
        {"1/0 || 1", "-"},
        {"[3..1, '4'..4, 'a'..2, 1/0]", "[3, 2, 1, 4]"},
        {"$len([1..500])", "500"},
        {"{'a': 1/0, 'b': 2}", "{'b': 2}"},
        {"2 < '10'", "0"},
        {"['abc' matches '^(a)(x)?(b)', $(MATCHES)]", "[1, ['ab', 'a', '', 'b']]"},
        {"['a' matches 'a', 'a' matches 'b', $(MATCHES)]", "[1, 0, None]"},
        {"['aB' has_i 'b', 'a' has_i 'x', $(MATCHES)]", "[1, 0, ['B']]"},
    };
    for (const auto& [expression, value] : cases)
        test::expectPage({expression, show(expression), 200, value}, m_setting);
}

TEST_F(SecondEngine, TextsAndAssignments)
{
    // In the first row \$ stays a plain dollar, so with v = 'st' the URL ends in "$st" and
    // "po$(v)" becomes POST. In the last one the first pass deletes index 1, so the second finds
    // None, which the default 'missing' does not replace.
    const test::PageCase rows[] = {
        {.name = "every text attribute may mix text and references",
         .page = assign("v", "'st'") + R"x(<esi:include src="/a?\$$(v)" method="po$(v)" entity="x=$(v)&y=$(v)")x"
             + R"x( setheader="X-Set: $(v)$(v)."/>)x",
         .fetchHas = {"POST /a?$st ", "X-Set: stst.\r\n", "\r\n\r\nx=st&y=st"}},
        {"a missing value makes an item None", assign("l", "[1,2]") + assign("l{0}", "1/0") + vars("$(l)"), 200,
         "[None, 2]"},
        {"an item that a loop has deleted is None",
         assign("l", "[1,2]") + loop("$(l)", assign("x", "$list_delitem($(l), 1)") + "$str($(item|'missing'))"), 200,
         "1None"},
    };
    expectPages(rows);
}

TEST_F(SecondEngine, IncludesKeepTheirPort)
{
    // The relative "../a" resolves against /dir/page.html and keeps port 8080 of the request's
    // Host; the absolute URL brings its own port, 81.
    const test::PageCase rows[] = {
        {.name = "the port of the page and of an absolute URL",
         .page = include("../a") + include("http://other.example:81/b"),
         .body = "AB",
         .fetchHas = {"Host: shop.example:8080\r\n", "Host: other.example:81\r\n"},
         .request = {"/dir/page.html", {"Host: shop.example:8080"}}},
    };
    expectPages(rows);
}

} // namespace
} // namespace pages
