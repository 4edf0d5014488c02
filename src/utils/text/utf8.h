#pragma once

// Text as UTF-8 characters, read leniently: a lead byte takes the trail bytes it announces, whatever they are, and any
// other byte above 0x7F is a character of its own with a negative code point. A text ends at its first NUL.
// Returned views point into the text. A blank is what ICU calls white space.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace VCX::Utils {

/// The number of characters.
int utf8_strlen(std::string_view text);

/// The byte offset of character `index`: 0 for an index below 1, the end when the text has just that many characters,
/// nothing when it has fewer.
std::optional<std::size_t> utf8_charindex(std::string_view text, int index);

/// The characters from `start` (0 when negative) up to `end`; nothing when `start` lies beyond the end of the text.
std::optional<std::string_view> utf8_substr(std::string_view text, int start, int end);

struct Utf8Hit {
    int index;             ///< Counted in characters.
    std::string_view rest; ///< What follows the hit.
};

/// The first, or the last, occurrence of the character with which `character` begins.
std::optional<Utf8Hit> utf8_strchr(std::string_view text, std::string_view character);
std::optional<Utf8Hit> utf8_strrchr(std::string_view text, std::string_view character);

/// At the first difference, the code point of `b` less that of `a`: the opposite sign of `strcmp`.
int utf8_strcmp(std::string_view a, std::string_view b);

/// Whether any byte is above 0x7F.
bool is_multibyte_string(std::string_view text);

/// Strictly, and over all bytes: whether a converter would leave the text as it is.
bool isWellFormedUtf8(std::string_view text);

/// The text without its leading blanks. Unlike the others, this keeps a NUL and what follows it.
std::string_view utf8_lstrip(std::string_view text);
/// The text without its trailing blanks.
std::string_view utf8_rstrip(std::string_view text);

/// The text with a backslash before every ASCII character that occurs in `characters`.
std::string utf8_escape_chars(std::string_view text, std::string_view characters);

constexpr bool isUtf8TrailByte(char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace VCX::Utils
