/*
 * Checks the escaping of HTML text and the decoding of references, into single bytes or UTF-8.
 */
#include "req_manager/http/html_escape.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

TEST(HtmlEscape, EscapesFourCharacters)
{
    EXPECT_EQ(tsi_html_escape("<a b=\"'&\">"), "&lt;a b=&quot;'&amp;&quot;&gt;");
}

TEST(HtmlEscape, DecodesReferences)
{
    // Numeric references above 127 stay as they are in this mode. A stray ampersand takes
    // everything up to the next semicolon with it, so the first &lt; after it is not decoded.
    const std::pair<const char*, std::string> cases[] = {
        {"&lt;&#65;&#x41;&#X041;&am;", "<AAA&"},
        {"&#128;&#256;&#0065;&#x100;&#x;&#-1;&foo;", "&#128;&#256;&#0065;&#x100;&#x;&#-1;&foo;"},
        {"&;&", "&;&"},
        {"a&amp", "a&amp"},
        {"&eacute;&eacutex&eacute", "\xe9\xe9x&eacute"},
        {"a & b&lt;&lt;", "a & b&lt;<"},
        {"&#0;", "\0"s},
    };
    for (const auto& [text, decoded] : cases)
        EXPECT_EQ(tsi_html_unescape(text), decoded) << text;
    EXPECT_EQ(tsi_html_unescape("&eacute;&#160;&lt;", true), "\xc3\xa9\xc2\xa0<");
}

} // namespace
