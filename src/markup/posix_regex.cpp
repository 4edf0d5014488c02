#include "markup/posix_regex.h"

#include "utils/system/confined_call.h"
#include "utils/text/ascii.h"

#include <regex.h>

#include <algorithm>
#include <string_view>

namespace markup {

namespace {

using ascii::isOneOf;

constexpr std::size_t kErrorBufferSize = 256;

constexpr std::size_t kMaxPlainPattern = 64;
constexpr std::size_t kMaxPlainSubject = 160;
constexpr int kMaxPlainOperators = 8;
constexpr int kMaxPlainRepeatedGroups = 2;

/// Whether `text` begins with a back-reference, a word boundary, a repeated repetition, a counted group, or a count
/// above nine.
bool beginsCostlyItem(std::string_view text)
{
    const char next = text.size() > 1 ? text[1] : '\0';
    switch (text.front()) {
    case '\\': return isOneOf(next, "123456789bB<>`'");
    case ')': return next == '{';
    case '{': {
        const std::string_view counts = text.substr(0, text.find('}'));
        const auto bothDigits = [](char a, char b) { return ascii::isDigit(a) && ascii::isDigit(b); };
        return counts.find('\\') != counts.npos || std::ranges::adjacent_find(counts, bothDigits) != counts.end();
    }
    default: return isOneOf(text.front(), "*+?}") && isOneOf(next, "*+?{");
    }
}

/// Whether the search is sure to be short. It errs on the safe side: sets and escapes are not told from operators.
bool isPlain(std::string_view pattern, std::string_view subject)
{
    if (pattern.size() > kMaxPlainPattern || subject.size() > kMaxPlainSubject)
        return false;
    int operators = 0;
    int repeatedGroups = 0;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (beginsCostlyItem(pattern.substr(at)))
            return false;
        operators += isOneOf(pattern[at], "*+?{|^$");
        repeatedGroups += at > 0 && pattern[at - 1] == ')' && isOneOf(pattern[at], "*+?");
    }
    return operators <= kMaxPlainOperators && repeatedGroups <= kMaxPlainRepeatedGroups;
}

/// 0 for a match, else `REG_NOMATCH` or an error code.
int compileAndRun(const std::string& pattern, const std::string& subject, bool caseless)
{
    regex_t compiled;
    if (const int error = regcomp(&compiled, pattern.c_str(), REG_EXTENDED | REG_NOSUB | (caseless ? REG_ICASE : 0)))
        return error;
    const int code = regexec(&compiled, subject.c_str(), 0, nullptr, 0);
    regfree(&compiled);
    return code;
}

std::string errorText(int code)
{
    char text[kErrorBufferSize];
    regerror(code, nullptr, text, sizeof text);
    return text;
}

} // namespace

PosixSearchResult posixSearch(const std::string& pattern, const std::string& subject, bool caseless)
{
    const auto search = [&] { return compileAndRun(pattern, subject, caseless); };
    const int code = isPlain(pattern, subject) ? search() : callConfined(search).value_or(REG_ESIZE);
    if (code == 0 || code == REG_NOMATCH)
        return {.found = code == 0};
    return {.error = errorText(code)};
}

} // namespace markup
