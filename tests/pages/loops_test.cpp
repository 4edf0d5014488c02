/*
 * Checks what loops write, how values that functions return behave when they change after the
 * loop, and where loops are cut off. Each test fills a table of pages and has the fixture serve it
 * with the engine under test; a second outcome in a row marks where the engines part. The tables
 * for changed values and for limits are served once, the general one also in reverse order of
 * answers.
 */
#include "pages/page_test.h"

namespace pages {
namespace {

TEST_P(Pages, Loops)
{
    // In "a0110103" the item a is followed by index 0, number 1, start 1, end 0, odd 1, even 0 and
    // size 3: the index counts from 0, and odd and even go by the number. "3211-10" is 321, then
    // 1, then -1 and 0, as the first engine takes 'a' for -1 as a bound. The range up to
    // 2147483647 must stop without stepping past the largest 32-bit integer. Dictionary items are
    // pairs of key and value, and they do not come in the order written.
    const Row rows[] = {
        {{"a list", "A" + loop("[1, 'b', [2]]", "$(item),") + "B", 200, "A1,b,[2],B"}},
        {{"the loop's variables",
          R"(<esi:foreach item="i" collection="[a, b, c]">)"
          "$(i)$(i_index)$(i_number)$(i_start)$(i_end)$(i_odd)$(i_even)$(i_sequence_size) </esi:foreach>",
          200, "a0110103 b1200013 c2301103 "}},
        {{"they outlast it", loop("[a, b]", ".") + vars("$(item)$(item_index)"), 200, "..b1"}},
        {{"ranges", loop("[3..1]", "$(item)") + loop("[1..1]", "$(item)") + loop("['a'..0]", "$(item)"), 200,
          "3211-10"},
         Outcome{200, "3211"}},
        {{"a range up to the largest integer", loop("[2147483646..2147483647]", "$(item_index)"), 200, "01"}},
        {{"a dictionary", loop("{a: 1, name: 2}", "$(item{0})=$(item{1}) $(item);"), 200,
          "name=2 ('name', 2);a=1 ('a', 1);"}},
        {{"a string", loop("'abc'", "$(item)."), 200, "a.b.c."}},
        {{"nothing to go through",
          "A" + loop("[]", "x") + loop("5", "x") + loop("$(unset)", "x") + loop("[1]", "") + "B", 200, "AB"}},
        {{"text after a lone choose", loop("[1, 2]", when("$(item) == 1", "a") + ","), 200, "a,,"}},
        {{"nested", loop("[1..2]", assign("o", "$(item)") + loop("[1..2]", "$(o)$(item) ")), 200, "11 12 21 22 "}},
        {{"break", loop("[1..5]", "$(item)" + when("$(item) == 2", "<esi:break/>") + ",") + "B", 200, "1,2B"}},
        {{"break ends the inner loop", loop("[1..2]", loop("[1..3]", "i<esi:break/>" + loop("[1]", "x")) + "o"), 200,
          "ioio"}},
        {{"includes in some iterations", loop("[1..5]", "$(item)" + when("$(item) % 3 == 0", include("/f"))), 200,
          "123F45"}},
    };
    expectRowsInAnyOrder(rows);
}

// A call writes its value as it is when the page is put together, inside a loop as outside.
TEST_P(Pages, ValuesChangedAfterTheLoop)
{
    // The function returns the list itself, so a later change to an item reaches what the call has
    // returned.
    const std::string list = assign("l", "[1, 2]") + function("f", returning("$(l)"));
    // Here the list is made by the call, but the dictionary in it is still the page's own.
    const std::string dictionary = assign("d", "{a: 1}") + function("f", returning("[$(d)]"));
    const std::string text = assign("s", "'a'") + function("f", returning("$(s)"));
    // The change comes after both calls, so whatever it alters in their output was still open at
    // that point.
    const auto insideAndOut = [](const std::string& change) { return loop("[1]", "$f()") + vars("|$f()|") + change; };
    // In the first engine "[1, 2]" shows as "[3, 2]" in both places once item 0 is assigned; the
    // second writes the value as it was at the call. Assigning s anew only gives the name another
    // value, so the string already returned stays "a".
    const Row rows[] = {
        {{"an item assigned", list + insideAndOut(assign("l{0}", "3")), 200, "[3, 2]|[3, 2]|"},
         Outcome{200, "[1, 2]|[1, 2]|"}},
        {{"an item removed", list + insideAndOut(assign("r", "$list_delitem($(l), 0)")), 200, "[2]|[2]|"},
         Outcome{200, "[1, 2]|[1, 2]|"}},
        {{"an entry added to a list's item", dictionary + insideAndOut(assign("d{b}", "2")), 200,
          "[{'a': 1, 'b': 2}]|[{'a': 1, 'b': 2}]|"},
         Outcome{200, "[{'a': 1}]|[{'a': 1}]|"}},
        {{"a string replaced", text + insideAndOut(assign("s", "'b'")), 200, "a|a|"}},
        {{"in some turns only", list + loop("[1..3]", when("$(item) == 2", "$f()", "$(item)")) + assign("l{1}", "0"),
          200, "1[1, 0]3"},
         Outcome{200, "1[1, 2]3"}},
    };
    expectRows(rows);
}

TEST_P(Pages, LoopLimits)
{
    // A request has 1000 turns in all. A loop that would exceed them writes nothing, while the
    // page goes on with status 200: after 600 turns another 600 do not fit, so only the first loop
    // shows. Turns of inner loops count too, and when they run out the outer loop's output goes as
    // well.
    const Row rows[] = {
        {{"as many as allowed", loop("[1..1000]", "x"), 200, repeated("x", 1000)}},
        {{"one more runs none", "A" + loop("[0..1000]", "x") + "B", 200, "AB"}},
        {{"the count is the request's", loop("[1..600]", "x") + loop("[1..600]", "y"), 200, repeated("x", 600)}},
        {{"inner loops use up the outer's count", "A" + loop("[1..2]", loop("[1..1000]", "x")) + "B", 200, "AB"}},
        {{"a large body", loop("[1]", repeated("x", 400000)), 200, repeated("x", 400000)}},
        {{"too large a body", "A" + loop("[1]", repeated("x", 500001)) + "B", 200, "AB"},
         Outcome{200, "A" + repeated("x", 500001) + "B"}},
        {{.name = "switched off",
          .page = "A" + loop("[1]", "x") + "B",
          .body = "AB",
          .metadata = {{"vcx-disable-esi-iteration", "1"}}}},
    };
    expectRows(rows);
}

} // namespace
} // namespace pages
