#pragma once

#include "pyemul/dstring.h"

class BufferStack;

/// A string value of the bytes of `buffer` from `offset`, which may be its end: `length` of them, or all the rest when
/// `length` is -1 or too large. Null at the size ceiling.
Ref<DString> pystring(const BufferStack& buffer, int offset = 0, int length = -1);
