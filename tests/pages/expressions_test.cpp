/*
 * Evaluates expressions by wrapping each in a small page and comparing what the page writes. One
 * page maker prints the value, the other turns it into true or false, and a shared function builds
 * the rows with a fixed query string. Separate tables cover oversized lists and pattern matching,
 * which need settings, headers or captures of their own. A second text stands where the runs
 * differ.
 */
#include "pages/page_test.h"

namespace pages {
namespace {

struct ExpressionCase {
    std::string expression;
    std::string text;
    // Left empty when the same text is expected of both outcomes.
    std::optional<std::string> second;
};

using PageMaker = std::string (*)(const std::string& expression);

// Goes through a variable, so the text is that of the stored value. An expression without a value
// writes nothing.
std::string valueOf(const std::string& expression)
{
    return assign("r", expression) + vars("$(r)");
}

// Makes truth visible even for values whose text would not show it, such as None or an empty list.
std::string truthOf(const std::string& expression)
{
    return when(expression, "true", "false");
}

// Names each row after its expression, so a failure points at the case. The query string provides
// n as 5 and s as abc, which some expressions read.
std::vector<Row> rowsOf(PageMaker page, std::initializer_list<ExpressionCase> cases)
{
    std::vector<Row> rows;
    for (const ExpressionCase& given : cases) {
        rows.push_back({{.name = given.expression,
                         .page = page(given.expression),
                         .body = given.text,
                         .request = {.target = "/page.html?n=5&s=abc"}}});
        if (given.second)
            rows.back().second = Outcome{.body = given.second};
    }
    return rows;
}

TEST_P(Pages, Values)
{
    // The first outcome has no precedence: 1 + 2 * 3 is (1 + 2) * 3 = 9, against 7 in the second.
    // Integers are 32 bits wide and wrap: 4294967298 becomes 2, and a shift by 33 acts as a shift
    // by 1. Division truncates toward zero, and dividing by zero gives no value instead of
    // failing. In a range 'a' counts as -1. A repeated key keeps its later value, and dictionaries
    // do not print in the order written. A backslash escapes a quote in single quotes, but stays
    // as text in triple ones.
    expectRows(rowsOf(valueOf,
                      {
                          {"1 + 2 * 3", "9", "7"},
                          {"1 + (2 * 3) - 10", "-3"},
                          {"$str((1 + 2) * 3)", "9"},
                          {"[7 / 2, -7 / 2, -7 % 2, 5 / 0, 5 % 0]", "[3, -3, -1, None, None]", "[3, -3, -1]"},
                          {"[6 & 3, 6 | 3, 6 ^ 3, 1 << 33, -8 >> 1, ~0]", "[2, 7, 5, 2, -4, -1]"},
                          {"[2147483647 + 1, 4294967298, 007]", "[-2147483648, 2, 7]"},
                          {"[(-2147483647 - 1) / -1, (-2147483647 - 1) % -1]", "[-2147483648, 0]"},
                          {"[1 + '2', '2' + 1, 'a' + [1], 'a' + $(unset)]", "['12', '21', 'a[1]', 'aNone']"},
                          {"$(QUERY_STRING{n}) + 1", "51"},
                          {"'?' + $(QUERY_STRING)", "?n=5&s=abc"},
                          {"1 + $(QUERY_STRING)", ""},
                          {"$(unset) + 1", "1"},
                          {"[1] + ['a']", "[1, 'a']"},
                          {"['ab' * 3, 2 * 'c', 'd' * -1]", "['ababab', 'cc', '']"},
                          {"['a' - 1, -'a', ~'a', 'a' * 'b']", "[None, None, None, None]", "[]"},
                          {"[1 < 2, !1, 'a' has 'a', 2 && 3]", "[1, 0, 1, 1]"},
                          {"[0, 1..3, 9]", "[0, 1, 2, 3, 9]"},
                          {"[3..1, 5..5, 'a'..0]", "[3, 2, 1, 5, -1, 0]", "[3, 2, 1, 5]"},
                          {"[2147483646..2147483647]", "[2147483646, 2147483647]"},
                          {"$len([1..100])", "100"},
                          {"$exists([1..101])", "0", "1"},
                          {"{a: 1, b: 2, c: 3, id: 4, name: 5, a: 6}", "{'name': 5, 'a': 6, 'id': 4, 'c': 3, 'b': 2}"},
                          {"[[], {}]", "[[], {}]"},
                          {R"(word + 'it\'s' + '''a\'b''')", R"(wordit'sa\'b)"},
                      }));
}

// A range longer than vcx-esi-max-list-size has no value, and neither has a list that holds one; its other items
// still run.
TEST_P(Pages, ListsWithoutAValue)
{
    // The range has three items against a limit of two. Losing the list must not skip the items
    // behind it: the header is still added, and an unknown function still fails the page.
    const Row rows[] = {
        {{"its value", valueOf("[1..3, 2]") + vars("$exists([0, 1..3])"), 200, "0"}, Outcome{200, "[1, 2, 3, 2]1"}},
        {{.name = "a later item adds its header",
          .page = valueOf("[1..3, $add_header('X-A', '1')]"),
          .body = "",
          .headers = {"X-A: 1"}},
         Outcome{.body = "[1, 2, 3, '']", .headers = {"X-A: 1"}}},
        {{"a later item fails the page", valueOf("[1..3, $nosuch()]"), 500}},
    };
    expectRows(rows, {.metadata = {{"vcx-esi-max-list-size", "2"}}});
}

TEST_P(Pages, Conditions)
{
    // Numbers compare as numbers, but a string on either side makes it a comparison of text, so
    // '10' is below '9' and not above 9. Two lists are not equal to each other, yet a list equals
    // its text. The string '0' is true, the number 0 is not. A single & works on bits, so 4 & 1 is
    // 0 and false. Both has and matches bind looser than +, so a pattern can be joined from parts.
    expectRows(rowsOf(truthOf,
                      {
                          {"3 < 5 && 5 <= 5 && 5 >= 5 && 6 > 5 && 5 != 6", "true"},
                          {"10 < 9 || 'b' < 'a'", "false"},
                          {"'10' < '9'", "true"},
                          {"'10' > 9", "false"},
                          {"1 == '1'", "true"},
                          {"2147483647 > -1", "true"},
                          {"[1] == [1]", "false"},
                          {"[1] == '[1]'", "true"},
                          {"$(unset) == '' || $(unset) == 0", "false"},
                          {"$(unset) == 'None' && $(unset) == $(other)", "true"},
                          {"$(unset) < 0 && 0 < $(unset)", "true"},
                          {"'0'", "true"},
                          {"0 || '' || [] || {} || $(unset) || 5 / 0", "false"},
                          {"!$(unset)", "true"},
                          {"4 & 1", "false"},
                          {"1 == 1 | 1 == 2", "true"},
                          {"'abc' has 'b' && 'abc' has ''", "true"},
                          {"'aBc' has 'b'", "false"},
                          {"'aBc' has_i 'b' && 'a.c' has_i '.'", "true"},
                          {"'abc' has_i '.'", "false"},
                          {"[12, 3] has '2, 3'", "true"},
                          {"$(unset) has 'None'", "false", "true"},
                          {"$bin_int(65) + 'b' has 'b'", "false", "true"},
                          {"'abc' matches 'b' && 'ABC' matches_i '^a.c'", "true"},
                          {"'ABC' matches 'b'", "false"},
                          {"'xabc' matches '^' + $(QUERY_STRING{s})", "false"},
                          {"'a' + 'bc' matches '^' + $(QUERY_STRING{s})", "true"},
                      }));
}

TEST_P(Pages, Matches)
{
    // The optional group takes no part in the match and must give an empty text without shifting
    // the next one: group 2 is still b, under the chosen name and under MATCHES.
    const std::string named = R"(<esi:choose><esi:when test="'abc' matches 'a(x)?(b)'" matchname="m">)"
                              R"($(m{0}),$(m{1}),$(m{2}),$(MATCHES{2})</esi:when></esi:choose>)";
    const test::Settings legacy = {{"vcx-legacy-regex-engine", "1"}};
    const test::Lines utf8 = {"Content-Type: text/html; charset=utf-8"};
    // A capture after 1 || shows that the right side runs although the left already decides. Forty
    // a's before a b make the nested repetition try an exponential number of splits, so the budget
    // must end it as false. The two bytes of the accented letter match a single dot only if read
    // as UTF-8; a stray byte ff makes the match false even though the a before it would fit.
    const Row rows[] = {
        {{"captures", named, 200, "ab,,b,b"}},
        {{"MATCHES as a whole", when("'abc' matches 'a(b)'", "$(MATCHES)"), 200, "{0: 'ab', 1: 'b'}"},
         Outcome{200, "['ab', 'b']"}},
        {{"a failed match removes them", when("'a' matches 'a' && 'a' has_i 'b'", "", "[$(MATCHES{0})]"), 200, "[]"},
         Outcome{200, "[a]"}},
        {{"both sides are evaluated", when("1 || 'a' matches 'a'", "$(MATCHES{0})"), 200, "a"}},
        {{"too many groups to store", when("'a' matches '" + repeated("()", 10) + "a'", "[$(MATCHES{0})]"), 200, "[]"}},
        {{"a bad pattern", "\n\n" + truthOf("'a' matches '('"), 200, "\n\nfalse", {"[2012]: Line 3."}}},
        {{"the step budget", truthOf("'" + repeated("a", 40) + "b' matches '^(a+)+\\$'"), 200, "false"}},
        {{.name = "a dot is a character in UTF-8",
          .page = truthOf("'\xc3\xa9' matches '^.\\$'"),
          .body = "true",
          .pageHeaders = utf8}},
        {{.name = "invalid UTF-8 from the client",
          .page = truthOf("$(QUERY_STRING{q}) matches '.'"),
          .body = "false",
          .request = {.target = "/page.html?q=a%ff"},
          .pageHeaders = utf8}},
        {{.name = "the legacy engine captures nothing",
          .page = when("'abc' matches '(b)'", "[$(MATCHES{1})]"),
          .body = "[]",
          .metadata = legacy}},
        {{.name = "the legacy engine refuses a UTF-8 page",
          .page = truthOf("'a' matches 'a'"),
          .status = 500,
          .messages = {"[2024]"},
          .metadata = legacy,
          .pageHeaders = utf8},
         Outcome{200, "true"}},
        {{.name = "legacy logical operators",
          .page = truthOf("4 & 1"),
          .body = "true",
          .metadata = {{"vcx-esi-legacy-logical-operators", "1"}}}},
    };
    expectRows(rows);
}

} // namespace
} // namespace pages
