#pragma once

#include <cstddef>

/// Whether the calling thread has nearly used up its stack. Code that recurses as deep as a page tells it to asks at
/// every level and gives up on true; what is left then suffices for any call that does not recurse. It costs a
/// comparison.
bool stackIsLow();

/// How many bytes of its stack the calling thread has in use; 0 when the stack's bounds are unknown.
std::size_t stackInUse();

/// `stackIsLow` for code that calls a library which may recurse deeply before it asks again.
bool stackIsHalfUsed();
