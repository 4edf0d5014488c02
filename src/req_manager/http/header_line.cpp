#include "req_manager/http/header_line.h"

#include "utils/text/ascii.h"

bool isHeaderName(std::string_view name)
{
    constexpr std::string_view kPunctuation = "!#$%&'*+-.^_`|~";
    const auto isTokenByte = [&](char c) { return ascii::isAlnum(c) || ascii::isOneOf(c, kPunctuation); };
    return !name.empty() && std::ranges::all_of(name, isTokenByte);
}

std::string onOneLine(std::string_view value)
{
    const auto endsLine = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    std::string line(value);
    std::ranges::replace_if(line, endsLine, ' ');
    return line;
}

std::string onRequestLine(std::string_view target)
{
    std::string text;
    for (const char c : target) {
        if (isBlankOrControl(c))
            ascii::appendHex(text += '%', c);
        else
            text += c;
    }
    return text;
}

void appendHeaderLine(std::string& text, std::string_view name, std::string_view value)
{
    text.append(name).append(": ").append(onOneLine(value)).append("\r\n");
}
