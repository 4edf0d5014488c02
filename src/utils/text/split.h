#pragma once

// Cutting a text at a separator. The pieces are views of the text.

#include "utils/text/ascii.h"

#include <iterator>
#include <optional>
#include <string_view>

struct SplitText {
    std::string_view before;               ///< The whole text when it has no separator.
    std::optional<std::string_view> after; ///< Nothing when it has no separator.
};

constexpr SplitText splitAtFirst(std::string_view text, char separator)
{
    const std::size_t at = text.find(separator);
    if (at == text.npos)
        return {text, std::nullopt};
    return {text.substr(0, at), text.substr(at + 1)};
}

/// Takes `c` off the front of `text`; false when it does not stand there.
constexpr bool takeChar(std::string_view& text, char c)
{
    const bool found = text.starts_with(c);
    text.remove_prefix(found ? 1 : 0);
    return found;
}

/// Takes what stands before the first of `stops` off the front of `text`.
constexpr std::string_view takeUntil(std::string_view& text, std::string_view stops)
{
    const std::string_view taken = text.substr(0, text.find_first_of(stops));
    text.remove_prefix(taken.size());
    return taken;
}

/// The same, after skipping any leading `separators`. Empty when no word is left.
constexpr std::string_view takeWord(std::string_view& text, std::string_view separators)
{
    text = ascii::trimLeft(text, separators);
    return takeUntil(text, separators);
}

/// `for (std::string_view piece : Pieces(text, ';'))`: n separators give n + 1 pieces, empty ones included.
class Pieces {
public:
    constexpr Pieces(std::string_view text, char separator)
        : m_current(splitAtFirst(text, separator))
        , m_separator(separator)
    {
    }

    constexpr Pieces begin() const { return *this; }
    constexpr std::default_sentinel_t end() const { return {}; }
    constexpr std::string_view operator*() const { return m_current.before; }
    constexpr bool operator==(std::default_sentinel_t) const { return m_done; }

    constexpr Pieces& operator++()
    {
        if (m_current.after)
            m_current = splitAtFirst(*m_current.after, m_separator);
        else
            m_done = true;
        return *this;
    }

private:
    SplitText m_current;
    char m_separator;
    bool m_done = false;
};
