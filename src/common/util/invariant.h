#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void invariantFailed(const char* file, int line, const char* function, const char* condition)
{
    std::fprintf(stderr, "%s:%d: %s: Assertion `%s' failed.\n", file, line, function, condition);
    std::abort();
}

/// Ends the process when one of our own invariants does not hold, in every build.
/// Nothing that a client, an origin or a page sends may reach one.
#define FRAG_ASSERT(condition)                                                                                         \
    ((condition) ? static_cast<void>(0) : invariantFailed(__FILE__, __LINE__, __func__, #condition))
