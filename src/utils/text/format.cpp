/*
 * Formats into a stack buffer first and allocates to measure only when the result proves longer.
 */
#include "utils/text/format.h"

#include <cstdio>

std::string formatText(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatTextV(format, arguments);
    va_end(arguments);
    return text;
}

std::string formatTextV(const char* format, va_list arguments)
{
    char buffer[512];
    va_list firstTry;
    // `vsnprintf` uses up its argument list, and a second run may need it.
    va_copy(firstTry, arguments);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, firstTry);
    va_end(firstTry);
    if (length < 0)
        return {};
    // `length` excludes the NUL, so 511 characters fit and 512 do not.
    if (static_cast<std::size_t>(length) < sizeof buffer)
        return std::string(buffer, length);

    std::string text(length, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}
