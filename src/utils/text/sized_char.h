#pragma once

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace VCX::Utils {

/// A text that grows by appends, in amortised constant time per byte.
class SizedChar {
public:
    explicit SizedChar(std::size_t capacity = 0) { m_text.reserve(capacity); }

    const std::string& getData() const { return m_text; }
    /// Hands the text over and leaves this one empty.
    std::string detach() { return std::exchange(m_text, {}); }

    void append(std::string_view text) { m_text += text; }
    void append(char c) { m_text += c; }

private:
    std::string m_text;
};

/// A copy of at most `length` bytes of a C text; nothing for a null text or a negative length.
inline std::optional<std::string> new_strndup(const char* text, int length)
{
    if (!text || length < 0)
        return std::nullopt;
    return std::string(text, strnlen(text, length));
}

/// A copy of a C text; nothing for a null text.
inline std::optional<std::string> new_strdup(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

} // namespace VCX::Utils
