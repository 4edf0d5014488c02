#include "markup/posix_regex.h"

#include "utils/ascii.h"
#include "utils/confined_call.h"

#include <regex.h>

#include <algorithm>
#include <string_view>

namespace markup {

namespace {

constexpr std::size_t kErrorBufferSize = 256;

constexpr std::size_t kMaxPlainPattern = 64;
constexpr std::size_t kMaxPlainSubject = 256;
constexpr int kMaxPlainOperators = 8;

bool isOneOf(char c, std::string_view set)
{
    return set.find(c) != set.npos;
}

/// Of neighbours in a pattern: a count, a back-reference, a word boundary, or the repetition of more than one item.
bool mayBeCostly(char first, char second)
{
    return second == '{' || (first == '\\' && (ascii::isAlnum(second) || isOneOf(second, "<>`'")))
        || (isOneOf(first, ")*+?") && isOneOf(second, "*+?"));
}

/// Whether the search is sure to be short. It errs on the safe side: sets and escapes are not told from operators.
bool isPlain(std::string_view pattern, std::string_view subject)
{
    return pattern.size() <= kMaxPlainPattern && subject.size() <= kMaxPlainSubject
        && std::ranges::count_if(pattern, [](char c) { return isOneOf(c, "*+?|^$"); }) <= kMaxPlainOperators
        && std::ranges::adjacent_find(pattern, mayBeCostly) == pattern.end();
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
