#pragma once

// Xalan prints numbers into a buffer of 100 bytes, and aborts the process from 1e89 on: a number that any query string
// can hold. The conversion is no virtual call, so the two functions are wrapped where the dynamic linker binds them.
// A shared object that holds this code must therefore export them.

namespace xslt {

/// For start-up, before any number is printed: finds the library's own functions, which print all smaller numbers.
void wrapNumberPrinting();

} // namespace xslt
