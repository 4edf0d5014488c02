#pragma once

#include "xslt/engine/transform_host.h"

#include <span>
#include <string>
#include <string_view>

namespace xslt {

using Arguments = std::span<const std::u16string_view>;

/// An XPath extension function from the string values of its arguments to a string. The body keeps no state: it runs
/// on every transforming thread.
struct StringFunction {
    std::u16string_view name;
    std::size_t minArguments;
    std::size_t maxArguments;
    std::u16string (*body)(Arguments arguments, TransformHost& host);
    std::u16string_view usage; ///< The error that ends a transformation which passes another number of arguments.
};

/// For start-up: makes the functions known to all stylesheets, in the namespace "http://HOST/xslt/1.0".
void installStringFunctions(std::string_view namespaceHost, std::span<const StringFunction> functions);

/// geo, http, query-string, cookie and user-agent: the variables of the request.
std::span<const StringFunction> requestFunctions();

/// encode-uri, strftime, format-date and current-time.
std::span<const StringFunction> quorbFunctions();

} // namespace xslt
