/*
 * Decodes text leniently, one character at a time, and builds counting, indexing, searching,
 * comparing and escaping on that. `characterAt` decodes at a byte offset, and `Reader` walks
 * forward with it while keeping the byte offset and the character index in step. Reaching an index
 * therefore takes time linear in the text. Two functions go their own way: `isWellFormedUtf8`
 * checks strictly with ICU, and `utf8_rstrip` works from the back.
 */
#include "utils/text/utf8.h"

#include "utils/text/ascii.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace VCX::Utils {
namespace {

struct Character {
    int32_t codePoint = 0; ///< 0 at the end of the text.
    std::size_t length = 0;
};

int trailBytesAfter(unsigned char lead)
{
    // Stray trail bytes and leads above 0xF4 announce nothing, just like ASCII, so each is read as
    // a single byte.
    if (lead < 0xC0 || lead > 0xF4)
        return 0;
    return lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
}

Character characterAt(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return {};
    const int trailBytes = trailBytesAfter(text[at]);
    // The cast makes a stray byte negative even where `char` is unsigned: 0xFF gives -1. It thus
    // cannot be mistaken for a real code point.
    if (trailBytes == 0)
        return {static_cast<signed char>(text[at]), 1};

    // The mask keeps the payload of the lead: 0x1F, 0x0F or 0x07 for one, two or three trail
    // bytes. For C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 is 0xE9.
    Character character{text[at] & (0x3F >> trailBytes), 1};
    // A character cut short by the end of the text or a NUL keeps the bytes it has, and the NUL is
    // left to end the text.
    for (const char trail : ascii::upToNul(text.substr(at + 1, trailBytes))) {
        character.codePoint = character.codePoint << 6 | (trail & 0x3F);
        ++character.length;
    }
    return character;
}

/// Stands on one character of a text after the other.
class Reader {
public:
    explicit Reader(std::string_view text)
        : m_text(text)
        , m_character(characterAt(text, 0))
    {
    }

    bool atEnd() const { return m_character.codePoint == 0; }
    int32_t codePoint() const { return m_character.codePoint; }
    std::string_view bytes() const { return m_text.substr(m_offset, m_character.length); }
    std::size_t offset() const { return m_offset; }
    int index() const { return m_index; }

    // Call only when not `atEnd`: on a NUL this would step over it and read on.
    void advance()
    {
        m_offset += m_character.length;
        m_character = characterAt(m_text, m_offset);
        ++m_index;
    }

    /// False when the text ends before character `index`.
    bool advanceTo(int index)
    {
        // Only moves forward, so an index at or before the current one leaves the reader where it
        // is.
        while (m_index < index && !atEnd())
            advance();
        return m_index >= index;
    }

private:
    std::string_view m_text;
    Character m_character;
    std::size_t m_offset = 0;
    int m_index = 0;
};

std::optional<Utf8Hit> findCharacter(std::string_view text, std::string_view character, bool last)
{
    const int32_t wanted = characterAt(character, 0).codePoint;
    std::optional<Utf8Hit> hit;
    // The first hit ends the loop unless the last is wanted. An empty `character` gives 0 as the
    // wanted code point, which the loop never compares, so nothing is found.
    for (Reader reader(text); !reader.atEnd() && (last || !hit); reader.advance()) {
        if (reader.codePoint() == wanted)
            hit = {reader.index(), text.substr(reader.offset() + reader.bytes().size())};
    }
    return hit;
}

bool isBlank(int32_t codePoint)
{
    // 0 is not blank, so stripping loops stop at the end; negative values for stray bytes are kept
    // from ICU.
    return codePoint > 0 && u_isWhitespace(codePoint);
}

} // namespace

int utf8_strlen(std::string_view text)
{
    Reader reader(text);
    reader.advanceTo(kInt32Max);
    return reader.index();
}

std::optional<std::size_t> utf8_charindex(std::string_view text, int index)
{
    Reader reader(text);
    if (!reader.advanceTo(index))
        return std::nullopt;
    return reader.offset();
}

std::optional<std::string_view> utf8_substr(std::string_view text, int start, int end)
{
    Reader reader(text);
    if (!reader.advanceTo(start))
        return std::nullopt;
    const std::size_t first = reader.offset();
    // The same reader goes on from `start`. Its result is ignored, so an `end` beyond the text
    // means up to the end, and one before `start` gives an empty view.
    reader.advanceTo(end);
    return text.substr(first, reader.offset() - first);
}

std::optional<Utf8Hit> utf8_strchr(std::string_view text, std::string_view character)
{
    return findCharacter(text, character, /* last */ false);
}

std::optional<Utf8Hit> utf8_strrchr(std::string_view text, std::string_view character)
{
    return findCharacter(text, character, /* last */ true);
}

int utf8_strcmp(std::string_view a, std::string_view b)
{
    Reader left(a);
    Reader right(b);
    // Testing one side is enough: when the code points are equal, both texts end together.
    while (!left.atEnd() && left.codePoint() == right.codePoint()) {
        left.advance();
        right.advance();
    }
    // A text that has ended counts as 0, so "ab" against "abc" gives 99, the code of `c`.
    return right.codePoint() - left.codePoint();
}

bool is_multibyte_string(std::string_view text)
{
    return std::ranges::any_of(ascii::upToNul(text), [](char byte) { return (byte & 0x80) != 0; });
}

bool isWellFormedUtf8(std::string_view text)
{
    constexpr uint64_t kHighBits = 0x8080808080808080;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    UChar32 character = 0;
    for (std::size_t at = 0; at < text.size() && character >= 0;) {
        // With fewer than eight bytes left this value stays and sends them down the slow path.
        uint64_t word = kHighBits;
        if (text.size() - at >= sizeof word)
            std::memcpy(&word, bytes + at, sizeof word);
        // Eight ASCII bytes are skipped at once, which always lands on a character boundary.
        // Otherwise ICU decodes one character and makes it negative if it is ill-formed, ending
        // the loop.
        if ((word & kHighBits) == 0)
            at += sizeof word;
        else
            U8_NEXT(bytes, at, text.size(), character);
    }
    return character >= 0;
}

std::string_view utf8_lstrip(std::string_view text)
{
    Reader reader(text);
    while (isBlank(reader.codePoint()))
        reader.advance();
    return text.substr(reader.offset());
}

std::string_view utf8_rstrip(std::string_view text)
{
    text = ascii::upToNul(text);
    while (!text.empty()) {
        std::size_t lead = text.size() - 1;
        while (lead > 0 && isUtf8TrailByte(text[lead]))
            --lead;
        const Character last = characterAt(text, lead);
        // The decoded character must reach exactly to the end. For E3 80 80 it does and the blank
        // goes; a space followed by a stray 0x80 does not, so stripping stops.
        if (lead + last.length != text.size() || !isBlank(last.codePoint))
            break;
        text = text.substr(0, lead);
    }
    return text;
}

std::string utf8_escape_chars(std::string_view text, std::string_view characters)
{
    std::string escaped;
    for (Reader reader(text); !reader.atEnd(); reader.advance()) {
        const int32_t codePoint = reader.codePoint();
        // The range is tested before the cast, which would otherwise turn U+015C into 0x5C, a
        // backslash.
        if (codePoint > 0 && codePoint < 0x80 && ascii::isOneOf(static_cast<char>(codePoint), characters))
            escaped += '\\';
        escaped += reader.bytes();
    }
    return escaped;
}

} // namespace VCX::Utils
