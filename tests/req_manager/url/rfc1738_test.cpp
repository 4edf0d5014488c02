/*
 * Pins down the URL escaping variants and their decoders, first with fixed strings and then by
 * comparing two-byte sequences after a percent sign with what sscanf makes of them.
 */
#include "req_manager/url/rfc1738.h"

#include "utils/text/ascii.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(UrlEscapes, EachVariantKeepsItsOwnSet)
{
    const char* text = "a /%+$~\xe9";
    EXPECT_EQ(tsi_rfc1738_escape(text), "a%20%2f%25%2b$%7e%e9");
    EXPECT_EQ(tsi_rfc1738_escape_noreserved(text), "a%20/%25%2b$%7e%e9");
    EXPECT_EQ(tsi_rfc1738_escape_unescaped(text), "a%20/%%2b$%7e%e9");
    EXPECT_EQ(tsi_rfc1738_escape_legacy(text), "a%20%2f%25+%24%7e%e9");
}

TEST(UrlEscapes, MalformedEscapesStay)
{
    // A doubled percent sign collapses to one and its digits stay text, so "%%41" gives "%41" and
    // not "A".
    const std::pair<const char*, const char*> cases[] = {
        {"a%20b+c%2B", "a b c+"}, {"%%41", "%41"}, {"%g4", "%g4"}, {"a%", "a%"}, {"a%4", "a%4"}, {"%%", "%"},
    };
    for (const auto& [text, decoded] : cases)
        EXPECT_EQ(tsi_rfc1738_unescape(text), decoded);
    EXPECT_EQ(tsi_rfc1738_unescape_noplus("a%20b+c"), "a b+c");
}

TEST(UrlEscapes, EveryPairIsReadAsSscanfReadsIt)
{
    for (int pair = 0; pair < 256 * 256; ++pair) {
        const std::string digits = {static_cast<char>(pair / 256), static_cast<char>(pair % 256)};
        // A NUL would cut the string short for sscanf, "%%" has its own rule, and "0x" is a prefix
        // without digits.
        if (digits.find_first_of({'\0', '%'}) != digits.npos || ascii::equalsIgnoreCase(digits, "0x"))
            continue;
        unsigned value = 0;
        const bool isNumber = std::sscanf(digits.c_str(), "%x", &value) == 1;
        // One valid digit is enough: "4g" gives byte 4.
        ASSERT_EQ(tsi_rfc1738_unescape_noplus('%' + digits),
                  isNumber ? std::string(1, static_cast<char>(value)) : '%' + digits);
    }
}

} // namespace
