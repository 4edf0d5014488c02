#pragma once

// Percent escapes. Every function reads its text up to the first NUL; escapes are written in lower case.

#include <string>
#include <string_view>

/// Escapes unsafe bytes, '%' and the reserved characters "&/:;=?@".
std::string tsi_rfc1738_escape(std::string_view text);

/// Escapes unsafe bytes and '%'.
std::string tsi_rfc1738_escape_noreserved(std::string_view text);

/// Escapes unsafe bytes only: for text that already holds escapes.
std::string tsi_rfc1738_escape_unescaped(std::string_view text);

/// Escapes everything but letters, digits and "!*+,-._".
std::string tsi_rfc1738_escape_legacy(std::string_view text);

/// Decodes escapes, "%%" and '+'. A malformed escape stays as written. "%00" puts a NUL into the result.
std::string tsi_rfc1738_unescape(std::string_view text);

/// The same, but '+' stays.
std::string tsi_rfc1738_unescape_noplus(std::string_view text);
