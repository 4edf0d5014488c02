/*
 * Checks the tag-filter rule parser with two tables, one of rules it accepts and one of rules it
 * refuses. An accepted text is compared with the complete filter, so fields left out of a row must
 * have their defaults. A refused text must give no filter and exactly one message on standard
 * error.
 */
#include "server_core/tag_filter.h"

#include <gmock/gmock.h>

namespace {

using enum filterMatchType;

TEST(TagFilter, ValidRules)
{
    // The first character of regex is its separator. In "#a\#b#c#" it is '#', the escaped one
    // loses its backslash and the parts are "a#b" and "c"; empty parts are skipped, so "/a//c/"
    // gives "a" and "c". Scope and type ignore case, and a type other than include yields false.
    const std::pair<std::string, ombrFilter> cases[] = {
        {R"(<r regex="/foo/bar/" tags= "a/href" type="INCLUDE"/>)", {true, "a", "href", "foo", "bar"}},
        {R"(type="other" tags="a/href" regex="/foo")", {false, "a", "href", "foo"}},
        {R"(type="include" tags="a/b/c" regex="#a\#b#c#")", {true, "a", "bc", "a#b", "c"}},
        {R"(type="include" tags="a/b" regex="/a//c/")", {true, "a", "b", "a", "c"}},
        {R"(type="include" tags="a" scope="tag" regex="/\"a//")", {true, "a", "", R"(\"a)", "", 0, Tag}},
        {R"(type="x" tags="a/b" regex="/a" scope="URLATTR" flags="gi" onmatch="Continue")",
         {false, "a", "b", "a", "", 17, Url, true}},
        {R"(note="type=" subtype="include" tags="a/b" regex="/a/b/")", {true, "a", "b", "a", "b"}},
    };
    for (const auto& [text, rule] : cases)
        EXPECT_EQ(ombrizer_filter_tag_parse(text), rule) << text;
}

TEST(TagFilter, RefusedRulesSayWhy)
{
    const std::string incomplete =
        "filterError: You are missing either one of the type tags or one of the regex tags\n";
    // Parsing stops at the first fault: the row with scope "site" also lacks tags, but only the
    // scope is reported. The length rows go just past their limits, with 102 characters of tags
    // and 1001 of regex. An include rule needs two regex parts, so "/foo/" is incomplete.
    const std::pair<std::string, std::string> cases[] = {
        {R"(type ="include" tags="a/b" regex="/a/b/")", "filterError:type property is missing\n"},
        {R"(ttype="include" tags="a/b" regex="/a/b/")", "filterError:type property is missing\n"},
        {R"(type="x" scope="site")", "filterError:  unknown scope: site\n"},
        {R"(type="x" flags="gI")", "filterError:  unknown flag: I\n"},
        {R"(type="x" tags="")", "filterError: tags property is missing\n"},
        {R"(type="x" tags="a/b" regex="/a/b/)", "filterError: regex property is missing\n"},
        {R"(type="x" regex="/a" tags="a/)" + std::string(100, 'b') + '"',
         "filterError tag length is too long (> 100)\n"},
        {R"(type="x" tags="a/b" regex="/)" + std::string(1000, 'b') + '"',
         "filterError: text length is too long (> 1000)\n"},
        {R"(type="x" tags="a/b" regex="/a/b/c")",
         "filterError: Your regex has too many separator characters '/' or you have characters after your final "
         "separator character.\n"},
        {R"(type="include" tags="a/b" regex="/foo/")", incomplete},
        {R"(type="x" tags="a" regex="/a")", incomplete},
        {R"(type="x" tags="a/b" regex="/")", incomplete},
    };
    for (const auto& [text, message] : cases) {
        // Capturing starts anew for each row, so a message cannot be credited to the next one.
        testing::internal::CaptureStderr();
        EXPECT_EQ(ombrizer_filter_tag_parse(text), std::nullopt) << text;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), message) << text;
    }
}

} // namespace
