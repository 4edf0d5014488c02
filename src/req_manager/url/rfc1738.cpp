#include "req_manager/url/rfc1738.h"

#include "utils/text/ascii.h"

#include <array>
#include <optional>

namespace {

/// The bytes that an escape leaves alone: letters, digits and the given punctuation.
class KeptBytes {
public:
    constexpr explicit KeptBytes(std::string_view punctuation)
    {
        for (char c = 0; c < '\x7f'; ++c)
            m_kept[static_cast<unsigned char>(c)] = ascii::isAlnum(c) || ascii::isOneOf(c, punctuation);
    }

    constexpr bool contains(char c) const { return m_kept[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> m_kept{};
};

constexpr KeptBytes kSafe("!$()*,-._");
constexpr KeptBytes kSafeOrReserved("!$()*,-._&/:;=?@");
constexpr KeptBytes kSafeReservedOrPercent("!$()*,-._&/:;=?@%");
constexpr KeptBytes kLegacySafe("!*+,-._");

std::string escape(std::string_view text, const KeptBytes& kept)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : ascii::upToNul(text)) {
        if (kept.contains(c))
            escaped += c;
        else
            ascii::appendHex(escaped += '%', c);
    }
    return escaped;
}

/// Reads two bytes as `sscanf` reads "%x": white space or a sign may come first, and the first other byte ends it.
std::optional<int> readHexPair(char first, char second)
{
    const int high = ascii::hexValue(first);
    const int low = ascii::hexValue(second);
    if (high >= 0)
        return low >= 0 ? high * 16 + low : high;
    if (low >= 0 && (ascii::isSpace(first) || first == '+'))
        return low;
    if (low >= 0 && first == '-')
        return -low;
    return std::nullopt;
}

std::string unescape(std::string_view text, char plus)
{
    text = ascii::upToNul(text);
    std::string decoded;
    decoded.reserve(text.size());
    while (!text.empty()) {
        const bool mayBeEscape = text[0] == '%' && text.size() >= 3;
        if (text.starts_with("%%")) {
            decoded += '%';
            text.remove_prefix(2);
        } else if (const auto byte = mayBeEscape ? readHexPair(text[1], text[2]) : std::nullopt) {
            decoded += static_cast<char>(*byte);
            text.remove_prefix(3);
        } else {
            decoded += text[0] == '+' ? plus : text[0];
            text.remove_prefix(1);
        }
    }
    return decoded;
}

} // namespace

std::string tsi_rfc1738_escape(std::string_view text)
{
    return escape(text, kSafe);
}

std::string tsi_rfc1738_escape_noreserved(std::string_view text)
{
    return escape(text, kSafeOrReserved);
}

std::string tsi_rfc1738_escape_unescaped(std::string_view text)
{
    return escape(text, kSafeReservedOrPercent);
}

std::string tsi_rfc1738_escape_legacy(std::string_view text)
{
    return escape(text, kLegacySafe);
}

std::string tsi_rfc1738_unescape(std::string_view text)
{
    return unescape(text, ' ');
}

std::string tsi_rfc1738_unescape_noplus(std::string_view text)
{
    return unescape(text, '+');
}
