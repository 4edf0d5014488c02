#include "utils/text/regex.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kBudget = 50000;

bool matches(std::string_view pattern, std::string_view subject, uint32_t budget = kBudget, RegexOptions options = {})
{
    const Regex regex(pattern, options);
    EXPECT_TRUE(regex) << pattern << ": " << regex.error();
    return static_cast<bool>(om_pcre_exec(regex, subject, 0, budget));
}

} // namespace

TEST(Regex, CapturesUpToNineGroups)
{
    const std::string_view subject = "--ACdefghijkl";
    const RegexMatch match = om_pcre_exec(Regex("(a)(b)?(c)(x)?", {.caseless = true}), subject, 0, kBudget);
    EXPECT_EQ(match.count, 4);
    EXPECT_EQ(om_pcre_substring(subject, match, 0), "AC");
    EXPECT_EQ(om_pcre_substring(subject, match, 2), "");
    EXPECT_EQ(om_pcre_substring(subject, match, 3), "C");
    EXPECT_EQ(om_pcre_substring(subject, match, 4), std::nullopt);

    const RegexMatch many = om_pcre_exec(Regex("(.)(.)(.)(.)(.)(.)(.)(.)(.)(.)"), subject, 2, kBudget);
    EXPECT_TRUE(many);
    EXPECT_EQ(many.count, 0);
    EXPECT_EQ(many.groups[9].in(subject), "j");
}

TEST(Regex, AcceptsOldPatternsAndExplainsBadOnes)
{
    EXPECT_TRUE(matches(R"(^\y$)", "y"));
    EXPECT_TRUE(matches(R"(^[\w-.]+[+-\d][[:alpha:]-_][a-c]\d-\\w-$)", R"(a-.--b1-\w-)"));
    EXPECT_FALSE(matches(R"([+-\d])", ","));

    const Regex bad("(a");
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.error(), "missing closing parenthesis");
    EXPECT_FALSE(om_pcre_exec(bad, "(a", 0, kBudget));
}

TEST(Regex, TheBudgetBoundsTheWholeSearch)
{
    EXPECT_TRUE(matches("", ""));
    EXPECT_FALSE(matches("", "", 0));

    // Each place takes a few steps only.
    const std::string manyPlaces = std::string(100000, 'a') + "1";
    EXPECT_FALSE(matches(R"(a\d)", manyPlaces));
    EXPECT_TRUE(matches(R"(a\d)", manyPlaces, kUnlimitedRegexBudget));

    EXPECT_FALSE(matches(R"((a+)+\d)", std::string(42000, 'a') + "-a1"));
    EXPECT_FALSE(matches(R"(a*+\d|-)", std::string(1000000, 'a') + "-", 10000));
    EXPECT_TRUE(matches(R"(a*\d)", std::string(1000000, 'a') + "1", 100));
}

TEST(Regex, AVeryLongPatternStillHasABudget)
{
    const std::string literal(12000, 'x');
    EXPECT_TRUE(matches(literal, literal));
    EXPECT_FALSE(matches("(a+)+\\d|" + literal, std::string(100, 'a') + literal));
}

TEST(Regex, TheBudgetBoundsTheMemoryForBacktracking)
{
    std::string manyGroups;
    for (int group = 0; group < 1500; ++group)
        manyGroups += "()";
    EXPECT_TRUE(matches(manyGroups + "(?:a|b)*1", "ab1"));
    EXPECT_FALSE(matches(manyGroups + "(?:a|b)*1", std::string(5000, 'a') + "1"));
    EXPECT_TRUE(matches("(a|b)*1", std::string(5000, 'a') + "1"));
}

TEST(Regex, Utf8SubjectsMustBeWellFormed)
{
    EXPECT_TRUE(matches("^.$", "é", kBudget, {.utf8 = true}));
    EXPECT_FALSE(matches("^.$", "é"));

    const Regex any(".", {.utf8 = true});
    RegexSearch malformed(any, "ab\xFF");
    EXPECT_FALSE(malformed.find(0, kBudget));
    EXPECT_FALSE(malformed.find(1, kBudget));

    RegexSearch wellFormed(any, "éè");
    EXPECT_TRUE(wellFormed.find(0, kBudget));
    EXPECT_FALSE(wellFormed.find(1, kBudget));
    EXPECT_EQ(wellFormed.find(2, kBudget).groups[0].end, 4);
}
