#pragma once

#include "markup/builtins/builtin_services.h"
#include "markup/syntax/dialect.h"

#include <string_view>

// Each gives false when the request lacks the headers or the record that it would change.
namespace markup::builtins {

/// Adds a header to the client's response. An overlong value is cut, with message [2037].
bool addHeader(std::string_view name, std::string_view value, Dialect dialect, BuiltInServices& services);

/// Sets status 302 in any case, and the calling document's Location.
bool setRedirect(std::string_view url, BuiltInServices& services);

/// Marks the client's response as one that must not be kept.
bool addCacheBustingHeader(BuiltInServices& services);

} // namespace markup::builtins
