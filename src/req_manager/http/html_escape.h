#pragma once

// HTML character references. Both functions read their text up to the first NUL.

#include <string>
#include <string_view>

/// Replaces '<', '>', '&' and the double quote. The apostrophe stays.
std::string tsi_html_escape(std::string_view text);

/// Decodes named and numbered references to the codes 0 to 126 and 160 to 255; any other stays as written.
/// Codes from 160 on are single bytes or, with `asUtf8`, their UTF-8 form.
std::string tsi_html_unescape(std::string_view text, bool asUtf8 = false);
