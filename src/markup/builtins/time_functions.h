#pragma once

#include "pyemul/values.h"

#include <string_view>

// Times are seconds since 1970, and dates are in GMT.
namespace markup::builtins {

Ref<DInt> currentTime();

/// The date as HTTP headers carry it.
Ref<DString> httpTime(int32_t time);

/// The C library's `strftime` in the C locale. Empty when the result would not fit 511 bytes.
Ref<DString> formatTime(int32_t time, std::string_view format);

} // namespace markup::builtins
