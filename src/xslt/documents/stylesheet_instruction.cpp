/*
 * Splits the data of the instruction into names and quoted values and collects the value of each
 * `href`. As `=` is a separator, `href="a.xsl"` gives `href` and then `"a.xsl"`.
 */
#include "xslt/documents/stylesheet_instruction.h"

#include "utils/text/ascii.h"

namespace xslt {
namespace {

constexpr std::string_view kSeparators = " \t\r\n=";

/// The next name, or value with its quotes; empty at the end.
std::string_view takeToken(std::string_view& data)
{
    data = ascii::trimLeft(data, kSeparators);
    const bool quoted = data.starts_with('"') || data.starts_with('\'');
    const std::size_t closingQuote = quoted ? data.find(data.front(), 1) : data.npos;
    // A value may contain separators up to its closing quote; without one, the token ends at the
    // next separator.
    const std::size_t length = closingQuote != data.npos ? closingQuote + 1 : data.find_first_of(kSeparators);
    const std::string_view token = data.substr(0, length);
    data.remove_prefix(token.size());
    return token;
}

std::string_view takeValue(std::string_view& data)
{
    const std::string_view token = takeToken(data);
    return token.size() < 2 ? "" : token.substr(1, token.size() - 2);
}

} // namespace

std::vector<std::string> stylesheetHrefs(std::string_view data)
{
    std::vector<std::string> hrefs;
    while (!data.empty()) {
        const std::string_view name = takeToken(data);
        // The value is taken only after a matching name. A wrong type also discards hrefs found
        // before it.
        if (name == "type" && takeValue(data) != "text/xsl")
            return {};
        if (name == "href")
            hrefs.emplace_back(ascii::trim(takeValue(data)));
    }
    return hrefs;
}

} // namespace xslt
