#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

/// The offset of the first `word` in `text`, or npos. Unlike `std::string_view::find`, it takes linear time whatever
/// the two texts are, so a client may choose both.
inline std::size_t findLinear(std::string_view text, std::string_view word)
{
    if (text.empty() || word.empty())
        return word.empty() ? 0 : text.npos;
    const void* found = memmem(text.data(), text.size(), word.data(), word.size());
    return found ? static_cast<const char*>(found) - text.data() : text.npos;
}

inline bool containsLinear(std::string_view text, std::string_view word)
{
    return findLinear(text, word) != text.npos;
}
