/*
 * Formats integers and appends C strings in the manner of `printf`, but into `std::string`.
 */
#include "utils/text/print_int.h"

#include <string_view>

std::string printint(uint32_t value, int minWidth, bool zeroFill, bool isSigned, unsigned maxDigits)
{
    const bool negative = isSigned && static_cast<int32_t>(value) < 0;
    // Negating as unsigned gives the right magnitude even for the lowest value, 2147483648.
    std::string text = std::to_string(negative ? -value : value);
    if (maxDigits > 0 && text.size() > maxDigits)
        text.erase(0, text.size() - maxDigits);
    if (negative)
        text.insert(0, 1, '-');
    // Zeros go behind the sign, spaces before it: -5 in width 4 becomes "-005" or "  -5".
    if (std::ssize(text) < minWidth)
        text.insert(zeroFill && negative ? 1 : 0, minWidth - text.size(), zeroFill ? '0' : ' ');
    return text;
}

int printstr(std::string& destination, const char* text)
{
    const std::string_view added = text ? text : "";
    destination += added;
    return static_cast<int>(added.size());
}
