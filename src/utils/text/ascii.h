#pragma once

// Character classes and comparisons for ASCII only. The host process owns the locale, so <cctype> is not used.

#include "common/util/int32.h"

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ascii {

constexpr std::string_view kSpaces = " \t\n\v\f\r";

constexpr bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
constexpr bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
constexpr bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}
constexpr bool isAlpha(char c)
{
    return isUpper(c) || isLower(c);
}
constexpr bool isAlnum(char c)
{
    return isAlpha(c) || isDigit(c);
}
constexpr char toLower(char c)
{
    return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char toUpper(char c)
{
    return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool isOneOf(char c, std::string_view set)
{
    return set.find(c) != set.npos;
}

/// 0 to 15, or -1 for anything but a hexadecimal digit.
constexpr int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    const char lower = toLower(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

/// The byte that two hexadecimal digits spell; nothing unless both are such digits.
constexpr std::optional<uint8_t> hexByte(char high, char low)
{
    if (hexValue(high) < 0 || hexValue(low) < 0)
        return std::nullopt;
    return static_cast<uint8_t>(hexValue(high) * 16 + hexValue(low));
}

/// Appends two lower-case hexadecimal digits.
inline void appendHex(std::string& text, unsigned char byte)
{
    constexpr std::string_view kDigits = "0123456789abcdef";
    text += {kDigits[byte / 16], kDigits[byte % 16]};
}

inline std::string lowered(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), toLower);
    return result;
}

inline std::string uppered(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), toUpper);
    return result;
}

constexpr bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, {}, toLower, toLower);
}

template <class Words>
constexpr bool isAmongIgnoreCase(std::string_view word, const Words& words)
{
    return std::ranges::any_of(words, [word](std::string_view other) { return equalsIgnoreCase(word, other); });
}

constexpr bool startsWithIgnoreCase(std::string_view text, std::string_view prefix)
{
    return equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

constexpr bool endsWithIgnoreCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && equalsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

/// The offset of the first occurrence of `word`, or npos.
constexpr std::size_t findIgnoreCase(std::string_view text, std::string_view word)
{
    const auto sameLetter = [](char a, char b) { return toLower(a) == toLower(b); };
    const auto found = std::search(text.begin(), text.end(), word.begin(), word.end(), sameLetter);
    return found != text.end() || word.empty() ? static_cast<std::size_t>(found - text.begin()) : text.npos;
}

constexpr std::string_view trimLeft(std::string_view text, std::string_view set = kSpaces)
{
    return text.substr(std::min(text.find_first_not_of(set), text.size()));
}

constexpr std::string_view trimRight(std::string_view text, std::string_view set = kSpaces)
{
    return text.substr(0, text.find_last_not_of(set) + 1);
}

constexpr std::string_view trim(std::string_view text, std::string_view set = kSpaces)
{
    return trimLeft(trimRight(text, set), set);
}

/// What a C function would see of `text`.
constexpr std::string_view upToNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

struct ParsedInt {
    int32_t value = 0;
    std::size_t length = 0; ///< Bytes used; 0 when the text does not begin with a number.
};

/// Reads as a 32-bit `strtol` in base 10 does: white space, a sign, digits; the value saturates.
constexpr ParsedInt parseInt32(std::string_view text)
{
    std::size_t at = text.size() - trimLeft(text).size();
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (negative || text[at] == '+'))
        ++at;
    const std::size_t firstDigit = at;
    int64_t magnitude = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
        magnitude = std::min(magnitude * 10 + (text[at] - '0'), -int64_t{kInt32Min});
    if (at == firstDigit)
        return {};
    return {saturateToInt32(negative ? -magnitude : magnitude), at};
}

/// The value of a text that is nothing but digits; nothing for any other, and for one that does not fit.
template <std::unsigned_integral Number>
std::optional<Number> parseDigits(std::string_view digits, int base = 10)
{
    Number value = 0;
    const char* end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, value, base);
    return result.ec == std::errc() && result.ptr == end ? std::optional(value) : std::nullopt;
}

} // namespace ascii
