#pragma once

#include "pyemul/values.h"

#include <string_view>

// Positions and lengths count bytes in a single-byte page, else UTF-8 characters.
namespace markup::builtins {

enum class Occurrence { First, Last };

/// The position of `character`, or -1. In a single-byte page `character` must be one byte; else its first counts.
Ref<DInt> indexOf(std::string_view text, std::string_view character, Occurrence which, bool singleByte);

enum class Ends { Left, Right, Both };

/// `text` without the white space at those ends.
Ref<DString> strip(std::string_view text, Ends ends, bool singleByte);

/// A negative `start` counts from the end. A `length` of 0 takes all the rest; a negative one leaves that many off the
/// end. A single-byte page may also slice a list, whose size counts as 0 in these sums. Null for any other value.
Ref<DObject> substring(DObject* value, int32_t start, int32_t length, bool singleByte);

} // namespace markup::builtins
