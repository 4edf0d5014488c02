/*
 * Encodes through OpenSSL but decodes with a table of its own, which lets it skip foreign
 * characters and stop at a size. The bounded functions pass 8192 as that size, the others no
 * limit.
 */
#include "utils/text/base64.h"

#include "utils/text/ascii.h"

#include <array>
#include <cstdint>
#include <openssl/evp.h>

namespace {

constexpr std::size_t kBoundedSize = 8192;
constexpr int kGroupBytes = 3;
constexpr int kGroupDigits = 4;
constexpr int8_t kNoDigit = -1;

constexpr auto kDigitValues = [] {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::array<int8_t, 256> values{};
    values.fill(kNoDigit);
    for (std::size_t value = 0; value < alphabet.size(); ++value)
        values[alphabet[value]] = static_cast<int8_t>(value);
    // Padding counts as a digit worth six zero bits, so it fills its group; `decode` counts it
    // separately.
    values['='] = 0;
    return values;
}();

/// Stops when another group and a NUL might not fit `size` bytes.
std::string decode(std::string_view text, std::size_t size)
{
    std::string bytes;
    uint32_t group = 0;
    int digits = 0;
    int pads = 0;
    for (const char c : ascii::upToNul(text)) {
        if (bytes.size() + kGroupBytes >= size)
            break;
        const int8_t value = kDigitValues[static_cast<unsigned char>(c)];
        if (value == kNoDigit)
            continue;
        group = group << 6 | value;
        pads += c == '=';
        if (++digits < kGroupDigits)
            continue;
        // "TWE=" has one pad, so only the top two of its three bytes are taken: "Ma". With three
        // pads or more the group yields nothing.
        for (int byte = 0; byte < kGroupBytes - pads; ++byte)
            bytes += static_cast<char>(group >> (16 - 8 * byte));
        group = digits = pads = 0;
    }
    return bytes;
}

} // namespace

std::string base64_encode_wlen_ts(std::string_view data, std::size_t size)
{
    // A size of 8192 leaves 8191 characters beside the NUL, so 2047 groups, or 6141 bytes of
    // input. Zero is handled apart because `size - 1` would wrap.
    data = data.substr(0, size == 0 ? 0 : (size - 1) / kGroupDigits * kGroupBytes);
    std::string text((data.size() + kGroupBytes - 1) / kGroupBytes * kGroupDigits, '\0');
    // Also writes a NUL after the digits, which lands on the string's own terminator.
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
    return text;
}

std::string base64_decode_wlen(std::string_view text)
{
    return decode(text, std::string::npos);
}

std::string base64_encode_wlen(std::string_view data)
{
    return base64_encode_wlen_ts(data, kBoundedSize);
}

std::string base64_encode(std::string_view text)
{
    return base64_encode_wlen(ascii::upToNul(text));
}

std::string base64_decode(std::string_view text)
{
    return decode(text, kBoundedSize);
}
