#pragma once

// Every header line that the engine writes, in a fetch or in a response, passes here: no text can end its line early.

#include <string>
#include <string_view>

/// What may stand around the parts of a line.
constexpr std::string_view kLineBlanks = " \t";

/// Whether `name` is an HTTP token, as a header's name must be.
bool isHeaderName(std::string_view name);

/// `value` with blanks for CR, LF and NUL.
std::string onOneLine(std::string_view value);

/// The bytes that must not stand in a request's target or host.
constexpr bool isBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= ' ' || c == '\x7f';
}

/// A path or query with those bytes percent-encoded.
std::string onRequestLine(std::string_view target);

/// Appends "name: value", on one line, and CRLF. `name` must be a header name.
void appendHeaderLine(std::string& text, std::string_view name, std::string_view value);
