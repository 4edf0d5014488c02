/*
 * Runs regExCompare over small subjects and patterns and folds match, captures and warnings into
 * one string, so that comparing with a bare "no" or "yes" also proves that nothing was reported.
 * Server metadata published at the start of a test sets the loop budget or switches to the legacy
 * engine. The last test feeds that engine costly patterns and looks at the processor time used.
 */
#include "markup/regex_compare.h"
#include "req_manager/diagnostics/tsi_debug.h"
#include "support/server_metadata.h"
#include "utils/system/confined_call.h"

#include <gmock/gmock.h>

using namespace markup;
using namespace std::string_view_literals;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

/// "no", "refused", or "yes" with each capture in brackets; then the messages.
std::string outcomeOf(const RegexTest& test, Dialect dialect = Dialect::FirstGeneration)
{
    TsiDebug debug(nullptr);
    const RegexResult result = regExCompare(test, dialect, debug);
    std::string text = result.matched() ? "yes" : result.outcome == RegexResult::Outcome::Refused ? "refused" : "no";
    for (const Ref<DString>& capture : result.captures)
        text.append("(").append(capture->view()).append(")");
    return text + debug.text();
}

} // namespace

TEST(RegexCompare, MatchesAndCaptures)
{
    // The whole match comes first, then the groups: an unset (x)? shows as (), an unset last group
    // is left out, and ten groups give no captures at all. The sv suffix carries a zero byte into
    // the comparison, where subject and pattern end at it.
    const std::pair<RegexTest, const char*> cases[] = {
        {{"xabc", "a(x)?(b)(y)?"}, "yes(ab)()(b)"},
        {{"ABC", "b"}, "no"},
        {{.subject = "ABC", .pattern = "b", .caseless = true}, "yes(B)"},
        {{"abcdefghij", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)"}, "yes"},
        {{"a\0b"sv, "b"}, "no"},
        {{"a", "a\0b"sv}, "yes(a)"},
        {{"é", "^.$"}, "no"},
        {{.subject = "é", .pattern = "^.$", .utf8 = true}, "yes(é)"},
        {{.subject = "a\xFF", .pattern = "a", .utf8 = true}, "no"},
        {{.subject = "x^.[$()|*+?{\\]}", .pattern = "^.[$()|*+?{\\]}", .literal = true}, "yes(^.[$()|*+?{\\]})"},
        {{.subject = "ÉxÉ.", .pattern = "é.", .caseless = true, .literal = true, .utf8 = true}, "yes(É.)"},
    };
    for (const auto& [test, outcome] : cases)
        EXPECT_EQ(outcomeOf(test), outcome) << test.pattern;
}

TEST(RegexCompare, ABadPatternWarnsEveryTime)
{
    // The second pass shows that a pattern that failed once is reported again.
    for (int time = 0; time < 2; ++time)
        EXPECT_THAT(outcomeOf({.subject = "a", .pattern = "(", .line = 7}),
                    StartsWith("no[2012]: Line 7. Bad regular expression \"(\", "));
}

TEST(RegexCompare, MorePatternsThanTheCacheHoldsStillMatch)
{
    for (int number = 0; number < 1000; ++number) {
        const std::string digits = std::to_string(number);
        ASSERT_EQ(outcomeOf({digits, digits}), "yes(" + digits + ")");
    }
}

TEST(RegexCompare, ASpentBudgetIsNoMatch)
{
    useServerMetadata({{"vcx-max-regex-loops", "0"}});
    EXPECT_EQ(outcomeOf({"a", "a"}), "no");
}

TEST(RegexCompare, TheLegacyEngineCapturesNothingAndRefusesMultibyteText)
{
    useServerMetadata({{"vcx-legacy-regex-engine", "on"}});
    const char* refusal = "refused[2024]: Line 0, Multibyte characters cannot be evaluated in a regular expression\n";

    EXPECT_EQ(outcomeOf({.subject = "ABé", .pattern = "a(b|c){1,200}[]{[:alpha:]9999]?", .caseless = true}), "yes");
    EXPECT_EQ(outcomeOf({"1", "\\d"}), "no");
    EXPECT_THAT(outcomeOf({"a", "("}), StartsWith("no[2012]: "));
    // The first dialect refuses a utf8 subject even if it is plain ASCII; the second refuses only
    // when multibyte text is really there.
    EXPECT_EQ(outcomeOf({.subject = "a", .pattern = "a", .utf8 = true}), refusal);
    EXPECT_EQ(outcomeOf({.subject = "a", .pattern = "a", .utf8 = true}, Dialect::SecondGeneration), "yes");
    EXPECT_EQ(outcomeOf({.subject = "aé", .pattern = "a", .utf8 = true}, Dialect::SecondGeneration), refusal);
}

TEST(RegexCompare, TheLegacyEngineTakesAnyPatternAndGivesUpOnThoseThatWouldExhaustIt)
{
    useServerMetadata({{"vcx-legacy-regex-engine", "on"}});
    // With 8000 letters and no b, (a+)+b can split the run in a vast number of ways before the
    // other branch, a$, matches.
    const std::string longText(8000, 'a');
    EXPECT_EQ(outcomeOf({"abbbcd", R"((.)\1+(cd)*)"}), "yes");
    EXPECT_EQ(outcomeOf({longText, "(a+)+b|a$"}), "yes");
    EXPECT_EQ(outcomeOf({longText, "b"}), "no");
    EXPECT_THAT(outcomeOf({longText, "a{2,1}"}), HasSubstr("Invalid content of \\{\\}"));

    // Each asks for too much in its own way, the third for 999 * 999 * 999, nearly a billion,
    // repeats of b. The loop accepts any message after "no"; only the first pattern's is looked at
    // below.
    const std::string exhausting[] = {R"((a*)*(a*)*\1\2b)", R"((|)(\1\1)*)", "((b{999}){999}){999}",
                                      "b" + std::string(64, '+'), std::string(500'000, '(')};
    for (const std::string& pattern : exhausting)
        EXPECT_THAT(outcomeOf({longText, pattern}), StartsWith("no")) << pattern.substr(0, 80);
    EXPECT_THAT(outcomeOf({longText, exhausting[0]}), HasSubstr("too big"));
    EXPECT_GE(confinedCpuMilliseconds(), 900);
}
