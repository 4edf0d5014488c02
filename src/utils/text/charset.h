#pragma once

// Character sets, by any name that ICU knows. What a set cannot hold, and what is malformed in the source, is
// substituted as ICU does by default. Any thread may call anything here.

#include "utils/buffers/buffer_stack.h"

#include <optional>
#include <string>
#include <string_view>

/// A character set that has been looked up. Entries last as long as the process, one for all the names of a set.
struct EncodingList {
    std::string name;     ///< ICU's canonical name.
    std::string mimeName; ///< The canonical name when the set has none.
    int maxBytesPerChar;
    int minBytesPerChar;

    /// Null for a name that ICU does not know.
    static const EncodingList* LookupAlias(std::string_view alias);
};

/// Nothing for an unknown character set or an empty text.
std::optional<std::string> ConvertBuffer(std::string_view text, std::string_view fromCharset,
                                         std::string_view toCharset);
std::optional<std::string> BufferFromUTF8(std::string_view text, std::string_view charset);
std::optional<std::string> BufferToUTF8(std::string_view text, std::string_view charset);

/// Appends the converted `source` to `destination` and returns the whole length of `destination`.
/// Returns 0 for an empty source and -1 for an unknown character set.
int ConvertBufferStack(const BufferStack& source, BufferStack& destination, std::string_view fromCharset,
                       std::string_view toCharset);
int BufferStackFromUTF8(const BufferStack& source, BufferStack& destination, std::string_view charset);
int BufferStackToUTF8(const BufferStack& source, BufferStack& destination, std::string_view charset);
