#pragma once

#include "markup/builtins/builtin_services.h"
#include "pyemul/values.h"

#include <string_view>

// Each gives null at the size ceiling.
namespace markup::builtins {

/// Escapes as metadata `vcx-esi-legacy-url-coding` says. Null when that leaves nothing.
Ref<DString> urlEncode(std::string_view text);
/// The result ends at its first NUL.
Ref<DString> urlDecode(std::string_view text);

Ref<DString> htmlEncode(std::string_view text);
Ref<DString> htmlDecode(std::string_view text, bool singleByte);

Ref<DString> base64Encode(std::string_view bytes);
/// The result ends at its first NUL.
Ref<DString> base64Decode(std::string_view text);

/// The digest as a list of four signed little-endian words.
Ref<DList> md5Words(std::string_view bytes);
Ref<DString> md5Hex(std::string_view bytes);

/// The host's authentication token for `text`; `Py_None` when the host makes none.
Ref<DObject> distributionToken(std::string_view text, BuiltInServices& services);

} // namespace markup::builtins
