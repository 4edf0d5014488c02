/*
 * Runs string_replace, string_join and string_split over tables of values and compares the printed
 * form of each result with the expected text. A row that expects kFails is a call that must not
 * succeed. One further test compares object identity and the UTF-8 flag, which the printed form
 * would not show.
 */
#include "pyemul/string_functions.h"
#include "support/value_literals.h"

using namespace VCX::ESI::Functions;

using StringFunctions = ValueTest;

TEST_F(StringFunctions, Replace)
{
    // Matches are taken from left to right without overlap: "aaaaa" holds "aa" twice, so two b's
    // and the last a remain. A count of -1 sets no limit and 0 replaces nothing, while an empty
    // search text fails.
    const struct {
        Value text, old, replacement;
        int count;
        const char* result;
    } cases[] = {
        {"aaaaa", "aa", "b", -1, "'bba'"}, {"aaaa", "aa", "xyz", 1, "'xyzaa'"}, {"aaaa", "aa", "b", 0, "'aaaa'"},
        {"abc", "abc", "", -1, "''"},      {"a", "ab", "c", -1, "'a'"},         {"a", "", "b", -1, kFails},
        {1, "1", "b", -1, kFails},         {"1", "1", 2, -1, kFails},
    };
    for (const auto& row : cases)
        EXPECT_EQ(printed(string_replace(row.text.get(), row.old.get(), row.replacement.get(), row.count)), row.result)
            << printed(row.text);
}

TEST_F(StringFunctions, OnlyTheSharedReplaceHandsAnUnchangedTextBack)
{
    const Ref<DString> text = DString::newDString("é", true);
    const Ref<DString> absent = DString::newDString("x");
    // Comparing pointers shows that the very same object comes back when nothing matches.
    // DString::replace builds a new one instead, with equal bytes but without the UTF-8 flag.
    EXPECT_EQ(string_replace(text.get(), absent.get(), absent.get(), -1).get(), text.get());
    const Ref<DString> copy = text->replace(absent.get(), absent.get(), -1);
    EXPECT_EQ(copy->view(), "é");
    EXPECT_FALSE(copy->isUtf8());
}

TEST_F(StringFunctions, Join)
{
    // A string counts as a sequence of its characters, and a separator that is no string acts as
    // an empty one. A single element is returned as it is, so 7 stays a number, but beside another
    // element it makes the join fail.
    const struct {
        Value separator, sequence;
        const char* result;
    } cases[] = {
        {"-", listOf({"a", "", "c"}), "'a--c'"},
        {"--", "abc", "'a--b--c'"},
        {5, listOf({"a", "b"}), "'ab'"},
        {"-", listOf({}), "''"},
        {"-", listOf({7}), "7"},
        {"-", listOf({"a", 7}), kFails},
        {"-", DList::newDList(2), kFails},
        {"-", 7, kFails},
    };
    for (const auto& row : cases)
        EXPECT_EQ(printed(string_join(row.separator.get(), row.sequence.get())), row.result) << printed(row.sequence);
}

TEST_F(StringFunctions, Split)
{
    // A null separator selects splitting at runs of white space, which yields no empty pieces.
    // Once maxSplit is used up, the rest keeps its trailing blanks, as in 'b  c '.
    const Value atSpaces = Ref<DObject>();
    const struct {
        Value text, separator;
        int maxSplit;
        const char* result;
    } cases[] = {
        {"a,,b,", ",", -1, "['a', '', 'b', '']"},
        {"a::b::c", "::", 1, "['a', 'b::c']"},
        {"", ",", -1, "['']"},
        {5, ",", -1, "['']"},
        {"a", "", -1, kFails},
        {"a", 1, -1, kFails},
        {" a \t b\n", atSpaces, -1, "['a', 'b']"},
        {"a b  c ", atSpaces, 1, "['a', 'b  c ']"},
        {" a b", atSpaces, 0, "['a b']"},
        {"a ", atSpaces, 1, "['a']"},
        {5, atSpaces, -1, "[]"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(printed(string_split(row.text.get(), row.separator.get(), row.maxSplit)), row.result)
            << printed(row.text);
}
