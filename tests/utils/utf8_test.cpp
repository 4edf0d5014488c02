#include "utils/text/utf8.h"

#include <gtest/gtest.h>

using namespace std::literals;
using namespace VCX::Utils;

TEST(Utf8, CountsCharactersLeniently)
{
    const std::pair<std::string_view, int> cases[] = {
        {"", 0},           {"é€😀a", 4}, {"a\xC3", 2}, {"\xE2xyz", 2}, {"\x80\xF5\xFF", 3}, {"\xE2\x82\0ab"sv, 1},
        {"a\xC0\x80z", 1},
    };
    for (const auto& [text, length] : cases)
        EXPECT_EQ(utf8_strlen(text), length) << text;
    EXPECT_TRUE(is_multibyte_string("aé"));
    EXPECT_FALSE(is_multibyte_string("a\0é"sv));
}

TEST(Utf8, IndexesAndSearchesByCharacter)
{
    EXPECT_EQ(utf8_charindex("ébc", -1), 0u);
    EXPECT_EQ(utf8_charindex("ébc", 3), 4u);
    EXPECT_EQ(utf8_charindex("ébc", 4), std::nullopt);

    EXPECT_EQ(utf8_substr("ébcd", 1, 3), "bc");
    EXPECT_EQ(utf8_substr("ébcd", -5, 99), "ébcd");
    EXPECT_EQ(utf8_substr("ébcd", 2, 1), "");
    EXPECT_EQ(utf8_substr("ébcd", 5, 6), std::nullopt);

    EXPECT_EQ(utf8_strchr("aébéc", "éx").value().index, 1);
    EXPECT_EQ(utf8_strchr("aébéc", "é").value().rest, "béc");
    EXPECT_EQ(utf8_strrchr("aébéc", "é").value().index, 3);
    EXPECT_FALSE(utf8_strchr("aé", "è"));
    EXPECT_FALSE(utf8_strrchr("aé", ""));
}

TEST(Utf8, ComparesWithTheSignReversed)
{
    EXPECT_EQ(utf8_strcmp("ab", "ac"), 1);
    EXPECT_EQ(utf8_strcmp("ab", "a"), -'b');
    EXPECT_EQ(utf8_strcmp("é", "é"), 0);
    EXPECT_EQ(utf8_strcmp("", "€"), 0x20AC);
    EXPECT_EQ(utf8_strcmp("", "\x80"), -128);
}

TEST(Utf8, StripsBlanksAndEscapes)
{
    EXPECT_EQ(utf8_lstrip("\t \u3000x "), "x ");
    EXPECT_EQ(utf8_lstrip("  "), "");
    EXPECT_EQ(utf8_rstrip(" é\u2003\n"), " é");
    EXPECT_EQ(utf8_rstrip("   "), "");
    for (const std::string_view kept : {"a\u00A0", "a \x80", "\x80\x80", ""})
        EXPECT_EQ(utf8_rstrip(kept), kept);

    EXPECT_EQ(utf8_escape_chars("a.é*", "..*é"), "a\\.é\\*");
    EXPECT_EQ(utf8_escape_chars("\xC3.", "."), "\xC3.");
}
