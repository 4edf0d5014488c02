#pragma once

#include <cstdint>
#include <string>

/// `value` in decimal, right-aligned in at least `minWidth` characters. With `isSigned` it is read as an `int32_t`.
/// A `maxDigits` from 1 to 10 keeps only that many of the lowest digits.
std::string printint(uint32_t value, int minWidth = 0, bool zeroFill = false, bool isSigned = false,
                     unsigned maxDigits = 0);

/// Appends `text`, which may be null, and returns its length.
int printstr(std::string& destination, const char* text);
