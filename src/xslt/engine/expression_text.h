#pragma once

// What must be known of an XPath expression or match pattern that the library does not tell.

#include <string_view>

namespace xslt {

/// Throws a `Failure` for an expression so long that compiling or evaluating it could overflow the stack.
/// String literals do not count.
void refuseOverlongExpression(std::u16string_view expression);

/// Whether the expression calls the XSLT function `document()`.
bool callsDocumentFunction(std::u16string_view expression);

} // namespace xslt
